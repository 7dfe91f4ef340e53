// The reference shading: a grid of the panels seen along the sun, each panel's shadows by hand,
// their union by Clipper.
#include "modelo/sombreado/SombreadoGeneral.h"

#include "modelo/geometria/IndiceEspacial.h"
#include "modelo/sombreado/SiluetaMalla.h"
#include "modelo/sombreado/SombraConvexa.h"
#include "modelo/sombreado/UnionSombras.h"

#include <algorithm>
#include <cmath>

namespace modelo {

struct CSombreadoGeneral::Trabajo {
    // Per sun direction, the view built at the first panel that needs it.
    Vector3 s{};
    bool vistaHecha = false;
    std::vector<ProyeccionSol> paneles;
    std::vector<Caja2D> cajas;
    std::vector<int> naveDeCara; // the hall's triangles facing the sun
    std::vector<ProyeccionSol> naveProyectada;
    CIndiceEspacial indice;
    // The obstacles' triangles facing the sun, seen along it, and an index of their boxes: a
    // mesh may bring hundreds of thousands.
    std::vector<int> obstaculosDeCara;
    std::vector<ProyeccionSol> obstaculosProyectados;
    std::vector<Caja2D> cajasObstaculos;
    CIndiceEspacial indiceObstaculos;
    // The imported meshes, each casting its outline instead of its triangles.
    CSiluetasMallas siluetas;

    // Per receiving panel.
    std::vector<PoligonoSombra> sombras;
    std::vector<const PoligonoSombra*> punteros;
    std::vector<SombraPoligonal> deMallas; // one per mesh
    std::vector<const SombraPoligonal*> poligonales;
    CUnionSombras union_;
};

CSombreadoGeneral::CSombreadoGeneral() : trabajo_(std::make_unique<Trabajo>()) {}
CSombreadoGeneral::~CSombreadoGeneral() = default;
CSombreadoGeneral::CSombreadoGeneral(CSombreadoGeneral&&) noexcept = default;
CSombreadoGeneral& CSombreadoGeneral::operator=(CSombreadoGeneral&&) noexcept = default;

void CSombreadoGeneral::Preparar(const Vector3& s) {
    trabajo_->s = s;
    trabajo_->vistaHecha = false;
}

void CSombreadoGeneral::HacerVista(const CGeometriaSombreado& geometria) {
    Trabajo& t = *trabajo_;
    const Vector3& s = t.s;
    const int n = geometria.NumPaneles();

    const MarcoSol marco = MarcoHaciaSol(s);

    t.paneles.resize(static_cast<std::size_t>(n));
    t.cajas.resize(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        t.paneles[k] = ProyectarHaciaSol(geometria.paneles[k].esquinas, marco);
        // A panel without area casts nothing: its box is left empty.
        t.cajas[k] =
            geometria.paneles[k].Degenerado() ? Caja2D{0.0, 0.0, 0.0, 0.0} : t.paneles[k].caja;
    }
    t.indice.Construir(t.cajas);

    // The hall is a closed hull above the ground: any ray towards the sun that meets it leaves
    // it through a face turned to the sun, so those faces alone cast its whole shadow.
    t.naveDeCara.clear();
    t.naveProyectada.clear();
    for (int k = 0; k < static_cast<int>(geometria.nave.size()); ++k) {
        if (ProductoEscalar(geometria.nave[k].normal, s) > 0.0) {
            t.naveDeCara.push_back(k);
            t.naveProyectada.push_back(ProyectarHaciaSol(geometria.nave[k].esquinas, marco));
        }
    }
    t.obstaculosDeCara.clear();
    t.obstaculosProyectados.clear();
    t.cajasObstaculos.clear();
    t.siluetas.Preparar(geometria, s);
    for (int k = 0; k < static_cast<int>(geometria.obstaculos.size()); ++k) {
        if (!t.siluetas.EnMalla(k) && ProductoEscalar(geometria.obstaculos[k].normal, s) > 0.0) {
            t.obstaculosDeCara.push_back(k);
            t.obstaculosProyectados.push_back(
                ProyectarHaciaSol(geometria.obstaculos[k].esquinas, marco));
            t.cajasObstaculos.push_back(t.obstaculosProyectados.back().caja);
        }
    }
    t.indiceObstaculos.Construir(t.cajasObstaculos);
    t.vistaHecha = true;
}

SombraPanel CSombreadoGeneral::Panel(const CGeometriaSombreado& geometria, int i,
                                     CUnionSombras::Metodo metodo, CAreaPorCeldas* celdas) {
    Trabajo& t = *trabajo_;
    const PanelSombreado& r = geometria.paneles[i];
    const auto llenas = [&](double fraccion, EstadoPanel estado) {
        if (celdas) {
            celdas->Llenar(fraccion);
        }
        return SombraPanel{fraccion, estado};
    };
    if (r.Degenerado()) {
        return llenas(0.0, EstadoPanel::Iluminado);
    }
    if (!(ProductoEscalar(r.normal, t.s) > 0.0)) {
        return llenas(1.0, EstadoPanel::DeEspaldas);
    }
    if (!t.vistaHecha) {
        HacerVista(geometria);
    }
    const ReceptorSombra receptor = Receptor(r, t.s);
    bool completa = false;
    t.sombras.clear();
    // Each shadow is written where it is kept: a copy for each of hundreds a panel would cost
    // as much as their projection.
    const auto sombra = [&](const Vector3* esquinas, int n) {
        PoligonoSombra& p = t.sombras.emplace_back();
        const AlcanceSombra alcance = ProyectarSombra(receptor, esquinas, n, p);
        if (alcance != AlcanceSombra::Parcial) {
            t.sombras.pop_back();
        }
        completa = completa || alcance == AlcanceSombra::Completa;
    };
    const ProyeccionSol& yo = t.paneles[i];
    for (std::size_t m = 0; m < t.naveDeCara.size() && !completa; ++m) {
        const ProyeccionSol& p = t.naveProyectada[m];
        if (p.alturaMax > yo.alturaMin && p.caja.Solapa(yo.caja)) {
            sombra(geometria.nave[t.naveDeCara[m]].esquinas.data(), 3);
        }
    }
    t.indiceObstaculos.Recorrer(yo.caja, [&](int m) {
        if (!completa && t.obstaculosProyectados[m].alturaMax > yo.alturaMin) {
            sombra(geometria.obstaculos[t.obstaculosDeCara[m]].esquinas.data(), 3);
        }
    });
    t.indice.Recorrer(yo.caja, [&](int j) {
        if (j != i && !completa && t.paneles[j].alturaMax > yo.alturaMin) {
            sombra(geometria.paneles[j].esquinas.data(), 4);
        }
    });
    t.deMallas.resize(static_cast<std::size_t>(t.siluetas.NumMallas()));
    t.poligonales.clear();
    for (int m = 0; m < t.siluetas.NumMallas() && !completa; ++m) {
        switch (t.siluetas.Sombra(m, r, t.deMallas[m])) {
        case AlcanceSombra::Ninguna:
            break;
        case AlcanceSombra::Parcial:
            t.poligonales.push_back(&t.deMallas[m]);
            break;
        case AlcanceSombra::Completa:
            completa = true;
            break;
        }
    }
    if (completa) {
        return llenas(1.0, EstadoPanel::Iluminado);
    }
    t.punteros.clear();
    for (const PoligonoSombra& p : t.sombras) {
        t.punteros.push_back(&p);
    }
    const double area = t.union_.AreaSombreada(t.punteros, r, metodo, celdas, &t.poligonales);
    return {std::clamp(area / r.Area(), 0.0, 1.0), EstadoPanel::Iluminado};
}

void CSombreadoGeneral::Calcular(const CGeometriaSombreado& geometria, const Vector3& s,
                                 std::vector<SombraPanel>& sombras) {
    if (!PrepararSombras(geometria, s, sombras)) {
        return;
    }
    Preparar(s);
    for (int i = 0; i < geometria.NumPaneles(); ++i) {
        sombras[i] = Panel(geometria, i);
    }
}

} // namespace modelo
