// Digits typed into a date or time edit fill its sections in turn.
#include "dialogos/TecleoPorCifras.h"

#include <QDateTimeEdit>
#include <QKeyEvent>

#include <algorithm>
#include <vector>

namespace {

// A run of one letter of a display format, or a piece of quoted text.
struct Trozo {
    QString texto;
    bool literal;
};

// Cuts the format without losing a character, so joining the pieces gives it back, as
// FormatoDeAnchoFijo needs. "dd/MM" gives "dd", "/" and "MM". Inside quotes the runs are not
// gathered: each character is a literal piece, and so are the quote marks.
std::vector<Trozo> Trozos(const QString& formato) {
    std::vector<Trozo> trozos;
    bool citado = false;
    for (qsizetype i = 0; i < formato.size();) {
        const QChar c = formato[i];
        qsizetype fin = i + 1;
        if (c == QLatin1Char('\'')) {
            citado = !citado;
        } else if (!citado) {
            while (fin < formato.size() && formato[fin] == c) {
                ++fin;
            }
        }
        trozos.push_back({formato.mid(i, fin - i), citado || c == QLatin1Char('\'')});
        i = fin;
    }
    return trozos;
}

// One numeric section of a display format.
struct Seccion {
    QChar letra; // d, M, y, H, h, m, s
    int cifras;
};

// The numeric sections of `formato` in display order; a day or month written as a name takes
// no digits.
std::vector<Seccion> Secciones(const QString& formato) {
    std::vector<Seccion> secciones;
    for (const Trozo& t : Trozos(formato)) {
        const QChar letra = t.texto[0];
        // Three or more d or M stand for a name and are left out. The length of a run of y does
        // not matter.
        if (!t.literal && QStringLiteral("dMyHhms").contains(letra) &&
            (letra == QLatin1Char('y') || t.texto.size() <= 2)) {
            // The width is fixed and does not follow the run: "dd/MM/yyyy" gives 2, 2 and 4, eight
            // digits in all.
            secciones.push_back({letra, letra == QLatin1Char('y') ? 4 : 2});
        }
    }
    return secciones;
}

} // namespace

CTecleoPorCifras::CTecleoPorCifras(QDateTimeEdit* campo) : QObject(campo), campo_(campo) {
    // The filter sees the field's events before the field does.
    campo_->installEventFilter(this);
}

QString CTecleoPorCifras::FormatoDeAnchoFijo(const QString& formato) {
    QString resultado;
    for (const Trozo& t : Trozos(formato)) {
        const QChar letra = t.texto[0];
        // "d/M/yy" becomes "dd/MM/yyyy". Names, separators and quoted text pass unchanged.
        if (!t.literal && t.texto.size() == 1 && QStringLiteral("dMHhms").contains(letra)) {
            resultado += QString(2, letra);
        } else if (!t.literal && t.texto == QStringLiteral("yy")) {
            resultado += QStringLiteral("yyyy");
        } else {
            resultado += t.texto;
        }
    }
    return resultado;
}

bool CTecleoPorCifras::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto != campo_) {
        return false;
    }
    switch (evento->type()) {
    case QEvent::FocusIn:
    case QEvent::MouseButtonPress:
        // Ends the run, so that the next digit takes the field's value of that moment as its base.
        // The event still reaches the field.
        cifras_.clear();
        break;
    case QEvent::KeyPress: {
        const auto* tecla = static_cast<const QKeyEvent*>(evento);
        const QString texto = tecla->text();
        // With Ctrl, Alt or Meta held a digit may be a shortcut and is let through. Shift is not
        // in the mask, so a digit typed with it counts.
        const bool soloCifra =
            texto.size() == 1 && texto[0].isDigit() &&
            !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (soloCifra && !campo_->isReadOnly()) {
            Teclear(texto[0]);
            // Consumed, or the edit would also put the digit in the section under the cursor.
            return true;
        }
        // A modifier alone does not end the typing.
        if (tecla->key() != Qt::Key_Shift && tecla->key() != Qt::Key_Control &&
            tecla->key() != Qt::Key_Alt && tecla->key() != Qt::Key_Meta) {
            cifras_.clear();
        }
        break;
    }
    default:
        break;
    }
    return false;
}

// Rebuilds the whole value from partida_ and cifras_ at each digit, not from what the field shows,
// so a limit applied halfway leaves no trace. With month 06 at the start, "1" gives 16, shown as
// 12, and a "0" after it gives 10.
void CTecleoPorCifras::Teclear(QChar cifra) {
    const std::vector<Seccion> secciones = Secciones(campo_->displayFormat());
    int total = 0;
    for (const Seccion& s : secciones) {
        total += s.cifras;
    }
    if (total == 0) {
        return;
    }
    // In "dd/MM/yyyy" the ninth digit finds eight in place: it opens a new run whose base is the
    // value just typed.
    if (cifras_.isEmpty() || cifras_.size() >= total) {
        cifras_.clear();
        partida_ = campo_->dateTime();
    }
    cifras_ += cifra;

    const QDate dia = partida_.date();
    const QTime momento = partida_.time();
    int anio = dia.year(), mes = dia.month(), diaMes = dia.day();
    int hora = momento.hour(), minuto = momento.minute(), segundo = momento.second();
    qsizetype posicion = 0;
    for (const Seccion& s : secciones) {
        // Past the end mid() gives an empty string, and as sections fill in order, the first empty
        // one ends the loop.
        const QString tecleado = cifras_.mid(posicion, s.cifras);
        posicion += s.cifras;
        if (tecleado.isEmpty()) {
            break;
        }
        const auto valor = [&](int antes) {
            // The digits typed, then those of the value at the start for the rest.
            const QString previo = QStringLiteral("%1").arg(antes, s.cifras, 10, QLatin1Char('0'));
            // Minute 47 with "3" typed gives "3" and "7", that is 37.
            return (tecleado + previo.mid(tecleado.size())).toInt();
        };
        switch (s.letra.unicode()) {
        case 'd':
            diaMes = valor(diaMes);
            break;
        case 'M':
            mes = valor(mes);
            break;
        case 'y':
            anio = valor(anio);
            break;
        case 'H':
        case 'h':
            hora = valor(hora);
            break;
        case 'm':
            minuto = valor(minuto);
            break;
        case 's':
            segundo = valor(segundo);
            break;
        default:
            break;
        }
    }
    anio = std::clamp(anio, 1, 9999);
    mes = std::clamp(mes, 1, 12);
    // The day comes last because its limit depends on the year and month already held: 31 over a
    // June date shows 30, and is 31 again once month 07 is typed.
    diaMes = std::clamp(diaMes, 1, QDate(anio, mes, 1).daysInMonth());
    // Starting from a copy keeps the time zone of the value.
    QDateTime nuevo = partida_;
    nuevo.setDate(QDate(anio, mes, diaMes));
    nuevo.setTime(
        QTime(std::clamp(hora, 0, 23), std::clamp(minuto, 0, 59), std::clamp(segundo, 0, 59)));
    // The edit keeps the value within its own range.
    campo_->setDateTime(nuevo);
}
