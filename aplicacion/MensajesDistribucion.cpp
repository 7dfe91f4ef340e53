// Texts about the panel layout for the editing commands' message boxes.
#include "aplicacion/MensajesDistribucion.h"

#include "dialogos/CampoNumerico.h"

#include <QStringList>

#include <cmath>

namespace {

// Two decimals at most, without noise: "5.11", "20", "0.2".
QString Medida(double valor) {
    // Rounds to hundredths before formatting, so 5.114 goes through 511.4 and 511 to 5.11, and a
    // floating-point tail such as 0.30000000000000004 arrives at FormatearNumero as 0.3.
    return FormatearNumero(std::round(valor * 100.0) / 100.0);
}

} // namespace

QString TextoDistribucionRechazada(modelo::ResultadoDistribucion resultado) {
    return QStringLiteral("No se pueden colocar los paneles.\n%1\nEl escenario queda como estaba.")
        .arg(QString::fromUtf8(modelo::DescribirResultado(resultado)));
}

QString TextoVertientesSinPaneles(const modelo::CEscenario& escenario,
                                  const std::array<bool, 2>& distribuidas) {
    const double largo = escenario.nave.largo;
    const double ancho = escenario.nave.LongitudVertiente();
    // Both slopes share these dimensions, so the text is built once, outside the loop.
    const QString superficie = QStringLiteral("%1 × %2 m").arg(Medida(largo), Medida(ancho));
    QStringList lineas;
    for (std::size_t i = 0; i < distribuidas.size(); ++i) {
        const modelo::CVertiente& v = escenario.vertientes[i];
        // A slope that was not asked for stays out of the message even if it has no panels.
        if (!distribuidas[i] || v.numPaneles != 0) {
            continue;
        }
        const QString nombre = QString::fromUtf8(kNombresVertientes[i]);
        // A slope with no surface gets its own wording, since panel sizes and separations would
        // explain nothing there.
        if (largo == 0.0 || ancho == 0.0) {
            lineas << QStringLiteral("%1: sin paneles, porque la vertiente mide %2.")
                          .arg(nombre, superficie);
        } else {
            // `inicio` is a fraction of the row separation, shown as a percentage: 0.5 reads "50
            // %".
            lineas << QStringLiteral("%1: sin paneles, porque en sus %2 no cabe ningún panel de "
                                     "%3 m más %4 m de separación en filas separadas %5 m que "
                                     "empiezan al %6 % de esa separación.")
                          .arg(nombre, superficie, Medida(v.anchoPanel),
                               Medida(v.separacionPaneles), Medida(v.separacionFilas),
                               Medida(v.inicio * 100.0));
        }
    }
    return lineas.join(QLatin1Char('\n'));
}
