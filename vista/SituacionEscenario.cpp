// Text of the situation line over the frame.
#include "vista/SituacionEscenario.h"

#include "modelo/sol/Sol.h"

namespace {

QString Grados(double grados) {
    return QString::number(grados, 'f', 1) + QStringLiteral("°");
}

} // namespace

QString TextoSituacion(const modelo::CEscenario& escenario) {
    const modelo::CObservador& sol = escenario.sol;
    const int derecha = escenario.vertientes[0].numPaneles;
    const int izquierda = escenario.vertientes[1].numPaneles;
    // The hint replaces the counts only when both slopes are empty; 12 and 0 still read "12
    // derecha + 0 izquierda".
    const QString paneles =
        derecha == 0 && izquierda == 0
            ? QStringLiteral("Sin paneles (Editar > Paneles)")
            : QStringLiteral("Paneles: %1 derecha + %2 izquierda").arg(derecha).arg(izquierda);
    // All four values go in through one call of arg, so text already inserted is not searched for
    // further % marks.
    QString texto =
        QStringLiteral("Latitud %1 · Sol: azimut %2, elevación %3 · %4")
            .arg(Grados(escenario.latitud), Grados(sol.azimut), Grados(sol.elevacion), paneles);
    if (!modelo::SolSobreHorizonte(sol.elevacion)) {
        texto += QStringLiteral("\nEl sol está bajo el horizonte: no hay luz directa ni sombras.");
    }
    return texto;
}
