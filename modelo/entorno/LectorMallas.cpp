// The installed mesh reader and the loading of the mesh obstacles through it.
#include "modelo/entorno/LectorMallas.h"

#include <atomic>
#include <memory>

namespace modelo {

namespace {

// Atomic, so that a load on one thread and an installation on another do not race on the pointer.
std::atomic<LectorMalla> lectorInstalado{nullptr};

} // namespace

void InstalarLectorMalla(LectorMalla lector) {
    lectorInstalado.store(lector);
}

LectorMalla LectorMallaInstalado() {
    return lectorInstalado.load();
}

std::string RutaMalla(const std::string& fichero, const std::string& carpeta) {
    // With the folder "/obras", "casa.obj" becomes "/obras/casa.obj"; an empty name stays empty
    // instead of turning into the folder.
    if (fichero.empty() || fichero.front() == '/' || carpeta.empty()) {
        return fichero;
    }
    return carpeta.back() == '/' ? carpeta + fichero : carpeta + "/" + fichero;
}

std::vector<MallaNoCargada> CargarMallasObstaculos(std::vector<CObstaculo>& obstaculos,
                                                   const std::string& carpeta) {
    std::vector<MallaNoCargada> fallos;
    // Taken once, so the whole list goes through the same reader.
    const LectorMalla lector = LectorMallaInstalado();
    if (lector == nullptr) {
        return fallos;
    }
    for (std::size_t i = 0; i < obstaculos.size(); ++i) {
        CObstaculo& o = obstaculos[i];
        // Meshes already loaded are skipped, so a repeated call reads just those still without
        // triangles, including earlier failures.
        if (o.tipo != TipoObstaculo::Malla || o.malla || o.fichero.empty()) {
            continue;
        }
        Resultado<CMalla> leida = lector(RutaMalla(o.fichero, carpeta));
        if (!leida) {
            fallos.push_back({static_cast<int>(i), leida.Mensaje()});
            continue;
        }
        // Held as const behind a shared pointer, so copies of the obstacle share one set of
        // triangles.
        o.malla = std::make_shared<const CMalla>(std::move(leida).Valor());
    }
    return fallos;
}

} // namespace modelo
