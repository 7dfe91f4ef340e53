// Trying a layout on copies of the slopes, and the words for what stops it.
#include "dialogos/EnsayoDistribucion.h"

#include "dialogos/CampoNumerico.h"
#include "dialogos/NombresVertientes.h"

#include <cstddef>
#include <utility>

// Lays out the chosen slopes on an array taken by value, so the caller's slopes stay as they are
// whatever happens, and returns the first failure or nothing. ConsecuenciaDe then puts that
// failure into words.
std::optional<FalloDistribucion> EnsayarDistribucion(const modelo::CNave& nave,
                                                     std::array<modelo::CVertiente, 2> vertientes,
                                                     const std::array<bool, 2>& distribuir) {
    for (std::size_t i = 0; i < vertientes.size(); ++i) {
        if (!distribuir[i]) {
            continue;
        }
        const modelo::ResultadoDistribucion r =
            vertientes[i].CalcularDistribucion(nave.largo, nave.LongitudVertiente());
        if (r != modelo::ResultadoDistribucion::Correcta) {
            return FalloDistribucion{static_cast<int>(i), r, std::nullopt};
        }
    }
    // Checked after the layouts, and on both slopes, including one that was not to be distributed.
    if (std::optional<modelo::ValorRechazado> bajo =
            modelo::ValidarPanelesSobreElSuelo(nave, vertientes)) {
        // The slope is read before `bajo` is moved, as a braced list is evaluated from left to
        // right.
        return FalloDistribucion{bajo->vertiente, modelo::ResultadoDistribucion::ValorImposible,
                                 std::move(bajo)};
    }
    return std::nullopt;
}

// Returns a clause starting in lower case, to follow other words. The limits on panels and rows
// have texts of their own; a failure with `bajoElSuelo` uses the model's reason, and the rest use
// the general description.
QString ConsecuenciaDe(const FalloDistribucion& fallo) {
    const QString vertiente =
        QString::fromUtf8(kNombresVertientes[static_cast<std::size_t>(fallo.vertiente)]);
    switch (fallo.resultado) {
    case modelo::ResultadoDistribucion::DemasiadosPaneles:
        return QStringLiteral("la %1 llevaría más de %2 paneles; revise las medidas y las "
                              "separaciones.")
            .arg(vertiente, FormatearNumero(modelo::kMaxPanelesPorVertiente));
    case modelo::ResultadoDistribucion::DemasiadasFilas:
        return QStringLiteral("la %1 tendría más de %2 filas; aumente la separación de filas.")
            .arg(vertiente, FormatearNumero(modelo::kMaxFilas));
    default:
        break;
    }
    if (fallo.bajoElSuelo) {
        return QStringLiteral("en la %1 %2")
            .arg(vertiente, QString::fromStdString(fallo.bajoElSuelo->razon));
    }
    QString razon = QString::fromUtf8(modelo::DescribirResultado(fallo.resultado));
    // An empty description has no first letter to change.
    if (!razon.isEmpty()) {
        razon[0] = razon[0].toLower();
    }
    return QStringLiteral("la %1 no se puede distribuir: %2").arg(vertiente, razon);
}
