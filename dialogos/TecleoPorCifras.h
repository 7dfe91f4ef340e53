// CTecleoPorCifras: a date or time field that takes digits as people type them, section after
// section, whatever section the cursor stands in.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

class QDateTimeEdit;

// Watches one date or time edit. From the moment the field takes the focus (or the user clicks
// in it, or presses any key that is not a digit), digits typed in a row fill its numeric
// sections in display order, two digits each and four for the year: "21062026" in "dd/MM/yyyy"
// is 21/06/2026, "153000" in "HH:mm:ss" is 15:30:00. The part not yet typed keeps the value the
// field had when the typing began; a section typed out of range shows its nearest valid value.
// A digit beyond the last section begins again from the first.
class CTecleoPorCifras : public QObject {
    Q_OBJECT

public:
    // Owned by `campo`, whose display format should come from FormatoDeAnchoFijo.
    explicit CTecleoPorCifras(QDateTimeEdit* campo);

    // The format with every day, month, hour, minute and second written with two digits and the
    // year with four, so that each digit typed has its fixed place.
    static QString FormatoDeAnchoFijo(const QString& formato);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Teclear(QChar cifra);

    QDateTimeEdit* campo_;
    QString cifras_;    // typed since the typing began
    QDateTime partida_; // the value when it began
};
