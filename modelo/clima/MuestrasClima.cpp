// Turning weather records into weighted sun samples, and loss sums into energies.
#include "modelo/clima/MuestrasClima.h"

#include <cmath>
#include <cstdint>

namespace modelo {

std::vector<MuestraSolar> MuestrasClima(const DatosClima& datos, const CondicionesSpa& lugar) {
    std::vector<MuestraSolar> muestras;
    muestras.reserve(datos.registros.size());
    for (const RegistroClima& r : datos.registros) {
        const std::optional<ResultadoSpa> spa = CalcularSpa(r.instante, lugar);
        if (!spa) {
            return {};
        }
        const FechaHora local = FechaLocalClima(datos, lugar.longitud, r.instante);
        muestras.push_back({local.mes, local.HoraDecimal(), spa->sol, r.dni});
    }
    return muestras;
}

FechaHora FechaLocalClima(const DatosClima& datos, double longitud, InstanteUtc instante) {
    const double husoHoras = datos.husoHoras.value_or(longitud / 15.0);
    const auto huso = static_cast<std::int64_t>(std::llround(husoHoras * 3600.0));
    return FechaUtcDeInstante({instante.segundos + huso});
}

IrradiacionPerdida CalcularIrradiacionPerdida(const PerdidasSombra& perdidas,
                                              const CGeometriaSombreado& geometria,
                                              double horasPorInstante) {
    IrradiacionPerdida r;
    r.paneles.resize(perdidas.paneles.size());
    std::array<double, 2> areas{};
    for (std::size_t i = 0; i < perdidas.paneles.size() && i < geometria.paneles.size(); ++i) {
        const PanelSombreado& p = geometria.paneles[i];
        if (p.Degenerado()) {
            continue;
        }
        const double kwh = perdidas.paneles[i].sombreada * horasPorInstante / 1000.0;
        r.paneles[i] = {kwh / p.Area(), kwh};
        const int v = geometria.VertienteDe(static_cast<int>(i));
        r.vertientes[v].kwh += kwh;
        areas[v] += p.Area();
    }
    const auto porArea = [](double kwh, double area) { return area > 0.0 ? kwh / area : 0.0; };
    for (int v = 0; v < 2; ++v) {
        r.vertientes[v].kwhM2 = porArea(r.vertientes[v].kwh, areas[v]);
    }
    r.total.kwh = r.vertientes[0].kwh + r.vertientes[1].kwh;
    r.total.kwhM2 = porArea(r.total.kwh, areas[0] + areas[1]);
    return r;
}

} // namespace modelo
