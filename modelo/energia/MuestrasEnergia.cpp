// The two sources of a period's sky: the clear-sky model and the weather file.
#include "modelo/energia/MuestrasEnergia.h"

#include "modelo/clima/MuestrasClima.h"
#include "modelo/energia/CieloIneichen.h"

namespace modelo {

// Turns solar instants or weather records into the same MuestraEnergia, one for each input and in
// the same order. The clear-sky path computes the irradiances from the sun's height, while the
// weather path copies them and computes the sun.
std::vector<MuestraEnergia> MuestrasCieloClaro(const std::vector<MuestraSolar>& instantes,
                                               double linke, double elevacion) {
    std::vector<MuestraEnergia> m;
    m.reserve(instantes.size());
    for (const MuestraSolar& s : instantes) {
        MuestraEnergia e;
        e.mes = s.mes;
        e.hora = s.hora;
        e.sol = s.sol;
        // With the sun down the irradiances stay 0, but the sample is still added.
        if (SolSobreHorizonte(s.sol.elevacion)) {
            const CieloClaro c =
                CieloIneichenPerez(90.0 - s.sol.elevacion, e.extraterrestre, linke, elevacion);
            e.dni = c.dni;
            e.dhi = c.dhi;
            e.ghi = c.ghi;
        }
        m.push_back(e);
    }
    return m;
}

std::vector<MuestraEnergia> MuestrasEnergiaClima(const DatosClima& datos,
                                                 const CondicionesSpa& lugar) {
    std::vector<MuestraEnergia> m;
    m.reserve(datos.registros.size());
    for (const RegistroClima& r : datos.registros) {
        const std::optional<ResultadoSpa> spa = CalcularSpa(r.instante, lugar);
        // One failed position discards the samples already gathered, so a caller gets all the
        // records or an empty vector.
        if (!spa) {
            return {};
        }
        const FechaHora local = FechaLocalClima(datos, lugar.longitud, r.instante);
        MuestraEnergia e;
        e.mes = local.mes;
        e.hora = local.HoraDecimal();
        e.sol = spa->sol;
        e.dni = r.dni;
        e.dhi = r.dhi;
        e.ghi = r.ghi;
        // The day is counted from the local date, while the sun above is found from the record's
        // own instant.
        e.extraterrestre = IrradianciaExtraterrestre(DiaDelAnio(local.anio, local.mes, local.dia));
        m.push_back(e);
    }
    return m;
}

} // namespace modelo
