// CFicherosRecientes: the scenarios opened or saved last, newest first, kept in the program's
// settings from one run to the next.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class CFicherosRecientes : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaximo = 8;

    // Reads the list from the settings of the organisation and application names in force
    // (QSettings' defaults).
    explicit CFicherosRecientes(QObject* parent = nullptr);

    const QStringList& Lista() const { return lista_; }

    // `ruta` first, once (the same file by another spelling of its path counts as the same);
    // beyond kMaximo the oldest goes. Written to the settings at once.
    void Anadir(const QString& ruta);
    void Quitar(const QString& ruta);

signals:
    void Cambiada();

private:
    void Guardar();

    QStringList lista_;
};
