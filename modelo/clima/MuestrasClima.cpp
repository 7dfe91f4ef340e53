// Turning weather records into weighted sun samples, and loss sums into energies.
#include "modelo/clima/MuestrasClima.h"

#include "modelo/sol/Instante.h"
#include "modelo/sol/Sol.h"

#include <cmath>
#include <cstdint>

namespace modelo {

Lugar LugarConClima(const std::optional<Lugar>& lugar, const DatosClima& datos) {
    if (lugar) {
        return *lugar;
    }
    Lugar delFichero;
    delFichero.longitud = datos.longitud;
    delFichero.elevacion = datos.elevacion;
    return delFichero;
}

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
    // The shift is taken on the file's own year, which comes round: the months of a typical
    // year come from years of their own, and the clock must carry an hour from the last of
    // February into 1 March when the file's February has 28 days, whatever its year.
    const int calendario = datos.bisiesto ? 2000 : 2001;
    const std::int64_t anio = (datos.bisiesto ? 366 : 365) * std::int64_t{86400};
    const FechaHora utc = FechaUtcDeInstante(instante);
    const std::int64_t enElAnio =
        (DiaDelAnio(calendario, utc.mes, utc.dia) - 1) * std::int64_t{86400} + utc.hora * 3600 +
        utc.minuto * 60 + utc.segundo + huso;
    const std::int64_t inicio = InstanteDeFechaUtc({calendario, 1, 1, 0, 0, 0}).segundos;
    FechaHora local = FechaUtcDeInstante({inicio + (enElAnio % anio + anio) % anio});
    local.anio = FechaUtcDeInstante({instante.segundos + huso}).anio;
    return local;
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
