// CUnionesRecordadas: the union areas already found for one sun, found again from their shadows.
#pragma once

#include "modelo/sombreado/GeometriaSombreado.h"
#include "modelo/sombreado/SombraConvexa.h"

#include <map>
#include <optional>
#include <vector>

namespace modelo {

// Many panels of a roof receive the same shadows: the middles of lines that stand alike, their
// ends, the panels the same face of the hall reaches. Seen from each panel's own frame those
// shadows differ only by rounding, and the area of a union moves by at most the perimeters of
// its shadows times how far their corners move. A list of shadows whose corners all lie that
// near those of a list found before, so near that the area moves by less than a billionth of
// the panel's, takes the area found before.
//
// One object per thread, emptied for each sun.
class CUnionesRecordadas {
public:
    void Olvidar();

    // The area remembered for shadows like these, in this order, on a panel of this size.
    std::optional<double> Buscar(const std::vector<const PoligonoSombra*>& sombras,
                                 const PanelSombreado& receptor);
    void Recordar(const std::vector<const PoligonoSombra*>& sombras, const PanelSombreado& receptor,
                  double area);

private:
    struct Union {
        double ancho, alto;
        double sumaAreas; // of its shadows: a list can match only one near this
        std::size_t desde, n;
        double area;
    };
    // A shadow kept: its corners in `esquinas_`, only as many as it has.
    struct Guardada {
        std::size_t desde;
        int n;
    };
    double ClaveDe(const Union& u) const;

    std::vector<Union> uniones_;
    std::vector<Guardada> sombras_; // each union's shadows, from `desde`
    std::vector<Punto2> esquinas_;
    std::multimap<double, std::size_t> porEsquinas_; // each union by its shadows' first corners
    std::vector<std::size_t> candidatos_;
};

} // namespace modelo
