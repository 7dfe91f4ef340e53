// Threads over the instants, one curve cache each; every instant's result summed in time order,
// so that the sums do not depend on the number of threads.
#include "modelo/electrico/ElectricoPeriodo.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "modelo/base/Afirmacion.h"
#include "modelo/electrico/DiodoSimple.h"
#include "modelo/electrico/DisposicionCelulas.h"
#include "modelo/electrico/InstanteElectrico.h"
#include "modelo/energia/IrradianciaPlano.h"
#include "modelo/geometria/Angulos.h"
#include "modelo/sol/Sol.h"
#include "modelo/sombreado/Sombreado.h"

namespace modelo {

// Computes what the strings yield over a period and splits the shortfall into losses.
// CalcularElectricoPeriodo forms the strings, groups the panels by plane, and starts threads that
// each take the next lit instant from a shared counter. For an instant a thread works out the
// light of each plane, then that of each panel's cells under shade, and hands the modules to
// Clases, which solves equal modules and equal strings once. Results wait in a map until those of
// earlier instants are in, and are then added under a mutex. The methods for losses read those
// sums afterwards.
RejillaCeldas RejillaDelModulo(const ModuloFV& modulo, bool vertical) {
    // Portrait: the module's columns run across the panel's width; landscape: its rows do.
    return vertical ? RejillaCeldas{modulo.columnas, modulo.filas}
                    : RejillaCeldas{modulo.filas, modulo.columnas};
}

std::vector<int> CelulasDeRejilla(const ModuloFV& modulo, bool vertical) {
    // The result is indexed by grid position, row by row, and holds module cell numbers. Asking
    // CelulaEnPanel at each centre keeps the rule of orientation in one place and stays clear of
    // cell borders. With 6 columns and 10 rows in landscape the grid is 10 wide and 6 high:
    // position f = 1, c = 2 is index 12 and maps to cell 2 · 6 + 1 = 13. In portrait the map is
    // the identity.
    const RejillaCeldas r = RejillaDelModulo(modulo, vertical);
    std::vector<int> celulas(static_cast<std::size_t>(r.Celdas()));
    for (int f = 0; f < r.aLoAlto; ++f) {
        for (int c = 0; c < r.aLoAncho; ++c) {
            const PuntoPanel centro{(c + 0.5) / r.aLoAncho, (f + 0.5) / r.aLoAlto};
            celulas[static_cast<std::size_t>(f * r.aLoAncho + c)] =
                CelulaEnPanel(modulo, vertical, centro);
        }
    }
    return celulas;
}

// An empty string means that the inputs can be used. The fit runs here just for its error, since a
// module with valid fields may still have no solution; CalcularElectricoPeriodo expects this check
// to pass and fits again.
std::string ErrorDeElectrico(const ModuloFV& modulo, int modulosPorCadena,
                             const OpcionesElectrico& opciones) {
    if (const auto e = ValidarModulo(modulo)) {
        return *e;
    }
    if (!ModulosPorCadenaValidos(modulosPorCadena)) {
        return "Los módulos por cadena deben estar entre 1 y " +
               std::to_string(kMaximoModulosPorCadena) + ".";
    }
    if (std::string e = ErrorDeOpcionesIrradiacion(opciones.luz); !e.empty()) {
        return e;
    }
    const Resultado<ModeloDiodo> ajuste = AjustarDeSoto(modulo);
    if (!ajuste) {
        return ajuste.Mensaje();
    }
    return {};
}

// Two splits of one shortfall: enModulos + entreModulos = electrica, and irradiancia + electrica =
// sinSombra − conSombra. With sinSombra 100, luzMedia 90, sumaMppModulos 85 and conSombra 80,
// irradiancia is 10, electrica 10, and enModulos and entreModulos 5 each.
PerdidasDc Perdidas(const EnergiaCadenas& e, double luzMedia) {
    PerdidasDc p;
    p.irradiancia = e.sinSombra - luzMedia;
    p.electrica = luzMedia - e.conSombra;
    p.enModulos = luzMedia - e.sumaMppModulos;
    p.entreModulos = e.sumaMppModulos - e.conSombra;
    return p;
}

PerdidasDc ElectricoPeriodo::PerdidasCadena(int k) const {
    TOLVEA_AFIRMAR(k >= 0 && static_cast<std::size_t>(k) < luzMediaCadenas.size());
    return Perdidas(energia.Cadenas()[static_cast<std::size_t>(k)],
                    luzMediaCadenas[static_cast<std::size_t>(k)]);
}

PerdidasDc ElectricoPeriodo::PerdidasVertiente(int v) const {
    TOLVEA_AFIRMAR(v >= 0 && v < 2);
    // Both slopes may be asked for even when the energy holds fewer; the one it lacks gets a
    // default result instead of an index out of range.
    if (static_cast<std::size_t>(v) >= energia.Vertientes().size()) {
        return {};
    }
    return Perdidas(energia.Vertientes()[static_cast<std::size_t>(v)],
                    luzMediaVertientes[static_cast<std::size_t>(v)]);
}

PerdidasDc ElectricoPeriodo::PerdidasTotal() const {
    return Perdidas(energia.Total(), luzMediaTotal);
}

// One entry per record, in the same order: CalcularElectricoPeriodo pairs air and samples by
// index, and ignores the air when the two counts differ.
std::vector<AireInstante> AireDeClima(const DatosClima& datos) {
    std::vector<AireInstante> aire;
    aire.reserve(datos.registros.size());
    for (const RegistroClima& r : datos.registros) {
        aire.push_back({r.temperatura, r.viento});
    }
    return aire;
}

namespace {

// The largest std::size_t, which can be no index into the planes: it marks panels without area.
constexpr std::size_t kSinPlano = static_cast<std::size_t>(-1);
// Distinct lights of whole panels looked among at each instant: a few planes, lit or shaded.
constexpr std::size_t kMaximoUniformes = 16;
// Largest difference in each component for two normals to count as one plane, so that rounding
// does not split a slope into many planes.
constexpr double kMismoPlano = 1e-9;

// Diffuse light counts even with the sun below the horizon. An instant that fails this test is not
// solved at all, though it stays in the count of instants.
bool HayLuz(const MuestraEnergia& m) {
    return SolSobreHorizonte(m.sol.elevacion) || m.dhi > 0.0 || m.ghi > 0.0;
}

struct PlanoModulos {
    Vector3 normal;
    IamDifusas iam;
};

// Falls back in two steps: with no finite temperature the whole model is skipped for a fixed
// value, while a missing, non-finite or negative wind is merely replaced and the air temperature
// still used.
double TemperaturaCelulas(const AireInstante* aire, double irradiancia,
                          const ParametrosFaiman& faiman) {
    if (aire == nullptr || !aire->temperatura || !std::isfinite(*aire->temperatura)) {
        return kTemperaturaSinClima_C;
    }
    const double viento = aire->viento && std::isfinite(*aire->viento) && *aire->viento >= 0.0
                              ? *aire->viento
                              : kVientoSinDato;
    return TemperaturaFaiman(*aire->temperatura, std::max(irradiancia, 0.0), viento, faiman);
}

// The modules of an instant that receive the same (the same cells' light, or one light on every
// cell, the same temperature) are one, and the strings made of the same modules are one: each
// class is solved once, so that rows of panels under one shadow cost one string's curves.
// A double's bits, mixed: the library's hash of a double goes through its bytes one by one.
std::size_t Bits(double x) {
    // A round value such as 500.0 has nothing but zeros in its low bits. The shifts fold the high
    // half onto the low one before and after the product, so that such values still spread over a
    // table's buckets.
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    b ^= b >> 33;
    b *= 0xff51afd7ed558ccdull;
    b ^= b >> 33;
    return static_cast<std::size_t>(b);
}

// A few cells spread over the panel, and their sum: enough to tell most patterns apart, and the
// keys that agree are compared whole anyway.
std::size_t HuellaCeldas(std::span<const double> celulas) {
    constexpr std::size_t kMuestras = 8;
    std::uint64_t h = 1469598103934665603ull ^ celulas.size();
    // With 60 cells the step is 7 and cells 3, 10, 17 … 59 are read, nine in all. Under 16 cells
    // the step is 1 and every cell is read; the maximum also keeps the step from being 0, which
    // would never end the loop.
    const std::size_t paso = std::max<std::size_t>(1, celulas.size() / kMuestras);
    for (std::size_t k = paso / 2; k < celulas.size(); k += paso) {
        std::uint64_t b;
        std::memcpy(&b, &celulas[k], sizeof b);
        h = (h ^ b) * 1099511628211ull;
    }
    return static_cast<std::size_t>(h);
}

// A panel's shaded cells, by their values, with the light that falls on them.
struct ClaveLuz {
    std::span<const double> fracciones;
    std::size_t huella;
    int vertiente; // the slope's grid of cells
    double difusa, directa;
    // The cheap fields go first, and one shared buffer settles the matter without reading it.
    // Otherwise the bytes are compared, which is stricter than == on doubles: 0.0 and −0.0 differ.
    // A false mismatch costs one more buffer and changes no result.
    bool operator==(const ClaveLuz& o) const {
        return huella == o.huella && vertiente == o.vertiente && difusa == o.difusa &&
               directa == o.directa && fracciones.size() == o.fracciones.size() &&
               (fracciones.data() == o.fracciones.data() ||
                std::memcmp(fracciones.data(), o.fracciones.data(),
                            fracciones.size() * sizeof(double)) == 0);
    }
};
struct HashLuz {
    std::size_t operator()(const ClaveLuz& c) const {
        // The two lights get different factors so that equal values do not cancel each other in
        // the exclusive or.
        return c.huella ^ (Bits(c.difusa) * 31u) ^ (Bits(c.directa) * 131u) ^
               static_cast<std::size_t>(c.vertiente);
    }
};

// Reduces an instant to its distinct modules and distinct strings, has that smaller problem
// solved, and copies the answers back to every module and string. The members live on between
// calls to reuse their memory; Resolver clears or refills them each time. Nothing here locks, so
// each thread has its own object.
class Clases {
public:
    // Solves the instant's strings, and each module's mean-light point, for every class once.
    void Resolver(CacheCurvas& cache, const ReparticionCadenas& reparticion,
                  std::span<const EntradaModulo> entradas, std::size_t celulas,
                  ResultadoInstante& instante, std::vector<double>& luzMedia) {
        const std::size_t n = entradas.size();
        clase_.resize(n);
        representantes_.clear();
        indices_.clear();
        for (std::size_t i = 0; i < n; ++i) {
            const EntradaModulo& e = entradas[i];
            // A run of panels that share one union shares its buffer too: no look at the cells.
            if (i > 0) {
                const EntradaModulo& a = entradas[i - 1];
                // These are the fields of Clave, so a match here gives the class that the table
                // would give.
                if (a.celulas.data() == e.celulas.data() && a.sinSombra == e.sinSombra &&
                    a.difusa == e.difusa && a.temperatura == e.temperatura) {
                    clase_[i] = clase_[i - 1];
                    continue;
                }
            }
            const Clave c{e.celulas.data(), e.sinSombra, e.difusa, e.temperatura};
            // Classes are numbered by first appearance, the new number being the size before the
            // push below. Modules with lights A, A, B, A get clase_ 0, 0, 1, 0 and representantes_
            // 0, 2.
            const auto [it, nueva] =
                indices_.try_emplace(c, static_cast<int>(representantes_.size()));
            if (nueva) {
                representantes_.push_back(static_cast<int>(i));
            }
            clase_[i] = it->second;
        }
        // The strings by the sorted classes of their modules; each class one entry of the
        // reduced problem, each distinct string one string of it.
        claseCadena_.assign(reparticion.cadenas.size(), -1);
        cadenasUnicas_.clear();
        reducida_.cadenas.clear();
        entradasReducidas_.clear();
        // Entry q of the reduced problem is class q, so a class number serves directly as a module
        // index in reducida_.
        for (const int i : representantes_) {
            entradasReducidas_.push_back(entradas[static_cast<std::size_t>(i)]);
        }
        // A string's signature: its classes and how many modules of each, by class. A string
        // holds few classes, so a scan builds it faster than a sort of its modules.
        std::vector<int> firma;
        // A string whose modules have classes 2, 0, 2 gives the pairs (2, 2), (0, 1), sorted to 0,
        // 1, 2, 2. The sort makes the signature independent of the modules' order, so 0, 2, 2
        // gives the same one.
        for (std::size_t c = 0; c < reparticion.cadenas.size(); ++c) {
            firma.clear();
            for (const int k : reparticion.cadenas[c].modulos) {
                const int q = clase_[static_cast<std::size_t>(k)];
                std::size_t j = 0;
                while (j < firma.size() && firma[j] != q) {
                    j += 2;
                }
                if (j < firma.size()) {
                    ++firma[j + 1];
                } else {
                    firma.push_back(q);
                    firma.push_back(1);
                }
            }
            OrdenarPares(firma);
            const auto [it, nueva] =
                cadenasUnicas_.try_emplace(firma, static_cast<int>(reducida_.cadenas.size()));
            claseCadena_[c] = it->second;
            if (nueva) {
                Cadena reducida{reparticion.cadenas[c].vertiente, {}};
                for (std::size_t j = 0; j < firma.size(); j += 2) {
                    // firma[j + 1] copies of class firma[j]. Equal classes end up side by side,
                    // which the loop over the shares below relies on to visit each class once.
                    reducida.modulos.insert(reducida.modulos.end(), firma[j + 1], firma[j]);
                }
                reducida_.cadenas.push_back(std::move(reducida));
            }
        }
        // Here r.modulos goes by class and r.cadenas by distinct string, not by the numbers of the
        // real installation.
        const ResultadoInstante r = ResolverInstante(cache, reducida_, entradasReducidas_);

        // Each class's curve under the shade, as ResolverInstante takes it, and its point at
        // its cells' mean light.
        curvas_.clear();
        mediaClase_.assign(representantes_.size(), 0.0);
        for (std::size_t q = 0; q < representantes_.size(); ++q) {
            const EntradaModulo& e = entradasReducidas_[q];
            // True as well for an empty span, the mark of a module whose cells all take sinSombra.
            const bool comoSinSombra = std::all_of(e.celulas.begin(), e.celulas.end(),
                                                   [&](double x) { return x == e.sinSombra; });
            curvas_.push_back(comoSinSombra ? cache.CurvaUniforme(e.sinSombra, e.temperatura)
                                            : cache.Curva(e.celulas, e.temperatura));
            // With no cells listed the mean light is the unshaded light itself, and its power is
            // already at hand.
            if (e.celulas.empty()) {
                mediaClase_[q] = r.modulos[q].mppSinSombra;
                continue;
            }
            double suma = 0.0;
            for (const double x : e.celulas) {
                suma += x;
            }
            // One uniform light equal to the mean: half the cells at 1000 W/m² and half at 200
            // give the curve at 600. What the real pattern yields below this is counted as
            // electrical loss rather than as lost light.
            mediaClase_[q] =
                cache.CurvaUniforme(suma / static_cast<double>(celulas), e.temperatura)
                    ->Mpp()
                    .potencia;
        }
        // Each class's share in each distinct string: the string's current times its voltage.
        partes_.clear();
        inicioPartes_.clear();
        for (const Cadena& u : reducida_.cadenas) {
            inicioPartes_.push_back(partes_.size());
            // The start of this string has just been pushed, so size − 1 is the string's own
            // index.
            const double corriente = r.cadenas[inicioPartes_.size() - 1].conSombra.corriente;
            for (std::size_t k = 0; k < u.modulos.size(); ++k) {
                if (k == 0 || u.modulos[k] != u.modulos[k - 1]) {
                    const int q = u.modulos[k];
                    // The share can be negative: a module whose groups are all bypassed at 0.5 V
                    // each, three of them at 8 A, takes 1.5 · 8 = 12 W from its string.
                    partes_.emplace_back(
                        q, corriente * curvas_[static_cast<std::size_t>(q)]->Tension(corriente));
                }
            }
        }
        // A closing entry, so that string s spans inicioPartes_[s] to inicioPartes_[s + 1] for the
        // last one too.
        inicioPartes_.push_back(partes_.size());

        instante.cadenas.resize(reparticion.cadenas.size());
        instante.modulos.resize(n);
        luzMedia.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const auto q = static_cast<std::size_t>(clase_[i]);
            instante.modulos[i] = r.modulos[q];
            // The share found for the class cannot be copied: modules of one class may sit in
            // strings with different currents. The loop over the strings below sets it for each
            // wired module.
            instante.modulos[i].enCadena = 0.0; // unwired: no share
            luzMedia[i] = mediaClase_[q];
        }
        for (std::size_t c = 0; c < reparticion.cadenas.size(); ++c) {
            const auto s = static_cast<std::size_t>(claseCadena_[c]);
            instante.cadenas[c] = r.cadenas[s];
            for (const int k : reparticion.cadenas[c].modulos) {
                const int q = clase_[static_cast<std::size_t>(k)];
                // The class is looked up within the string's own run of shares; a run holds few
                // classes, so a scan is enough.
                for (std::size_t j = inicioPartes_[s]; j < inicioPartes_[s + 1]; ++j) {
                    if (partes_[j].first == q) {
                        instante.modulos[static_cast<std::size_t>(k)].enCadena = partes_[j].second;
                        break;
                    }
                }
            }
        }
    }

private:
    // (class, count) pairs in order of class; few, so by insertion.
    static void OrdenarPares(std::vector<int>& pares) {
        // The first pair counts as sorted, and classes do not repeat within a signature, so there
        // are no ties. j ≥ 2 is tested before j − 2 is used as an index, which would wrap round at
        // j = 0.
        for (std::size_t i = 2; i < pares.size(); i += 2) {
            for (std::size_t j = i; j >= 2 && pares[j - 2] > pares[j]; j -= 2) {
                std::swap(pares[j - 2], pares[j]);
                std::swap(pares[j - 1], pares[j + 1]);
            }
        }
    }

    // Equal lights share one buffer (the panel loop sees to it): the buffer names the cells.
    struct Clave {
        // An address in the current instant's buffers, null when every cell takes sinSombra, and
        // then sinSombra tells the light. The next instant writes other lights at the same
        // addresses, hence the clearing of indices_ at each call.
        const double* celulas;
        double sinSombra, difusa, temperatura;
        bool operator==(const Clave&) const = default;
    };
    struct HashClave {
        std::size_t operator()(const Clave& c) const {
            std::size_t h = std::hash<const double*>{}(c.celulas);
            for (const double x : {c.sinSombra, c.difusa, c.temperatura}) {
                h = h * 1000003u ^ Bits(x);
            }
            return h;
        }
    };
    // Depends on the order of the numbers, so it suits sorted signatures; the length enters as the
    // seed.
    struct HashFirma {
        std::size_t operator()(const std::vector<int>& v) const {
            std::size_t h = v.size();
            for (const int x : v) {
                h = h * 1000003u ^ static_cast<std::size_t>(x);
            }
            return h;
        }
    };

    // The class of each module, the first module of each class, and the distinct string that
    // stands for each real string.
    std::vector<int> clase_, representantes_, claseCadena_;
    std::unordered_map<Clave, int, HashClave> indices_;
    std::unordered_map<std::vector<int>, int, HashFirma> cadenasUnicas_;
    ReparticionCadenas reducida_;
    std::vector<EntradaModulo> entradasReducidas_;
    std::vector<std::shared_ptr<const CurvaModulo>> curvas_;
    std::vector<std::pair<int, double>> partes_; // (class, W of its share), per distinct string
    std::vector<std::size_t> inicioPartes_;
    std::vector<double> mediaClase_;
};

} // namespace

// The panels of slope 0 come first, numPanelesDerecha of them, and panel i is module i of the
// strings. The inputs must pass ErrorDeElectrico. The call returns once all its threads have
// ended, and a cancelled run returns the sums so far with interrumpido set.
ElectricoPeriodo CalcularElectricoPeriodo(const CGeometriaSombreado& geometria,
                                          std::span<const CVertiente> vertientes,
                                          const ModuloFV& modulo, int modulosPorCadena,
                                          const std::vector<MuestraEnergia>& muestras,
                                          std::span<const AireInstante> aire,
                                          const OpcionesElectrico& opciones) {
    TOLVEA_AFIRMAR(ErrorDeElectrico(modulo, modulosPorCadena, opciones).empty());
    const Resultado<ModeloDiodo> ajuste = AjustarDeSoto(modulo);
    const ModeloDiodo& diodo = ajuste.Valor();

    ElectricoPeriodo r;
    const std::size_t n = geometria.paneles.size();
    r.cadenas = FormarCadenas(vertientes, modulosPorCadena, opciones.resto);
    std::size_t modulos = 0;
    for (const int m : r.cadenas.modulosPorVertiente) {
        modulos += static_cast<std::size_t>(m);
    }
    // The strings' module numbers index the arrays per panel below, so both must count the same
    // modules.
    TOLVEA_AFIRMAR(modulos == n);
    r.energia = EnergiaElectrica(r.cadenas, modulo.pmpp);
    r.kwp = static_cast<double>(n) * modulo.pmpp / 1000.0;
    r.instantes = muestras.size();

    // Each slope's orientation from its first panel with area.
    for (int v = 0; v < 2; ++v) {
        const int desde = v == 0 ? 0 : geometria.numPanelesDerecha;
        const int hasta = v == 0 ? geometria.numPanelesDerecha : static_cast<int>(n);
        for (int i = desde; i < hasta; ++i) {
            const PanelSombreado& p = geometria.paneles[static_cast<std::size_t>(i)];
            // A panel without area has no proportions to judge by. If a slope has no other panels,
            // its orientation keeps the default value.
            if (!p.Degenerado()) {
                r.vertical[static_cast<std::size_t>(v)] = EsVertical(p.ancho, p.alto);
                break;
            }
        }
        r.rejillas[static_cast<std::size_t>(v)] =
            RejillaDelModulo(modulo, r.vertical[static_cast<std::size_t>(v)]);
    }
    const CeldasEscena celdas = CeldasDe(geometria, r.rejillas);
    // The shadows come by position in the slope's grid and the curves want the module's cell
    // order; these maps, one per slope, lead from one to the other.
    const std::array<std::vector<int>, 2> mapa{CelulasDeRejilla(modulo, r.vertical[0]),
                                               CelulasDeRejilla(modulo, r.vertical[1])};
    const std::size_t nc = static_cast<std::size_t>(modulo.NumeroCelulas());

    // The planes of panels, as the irradiation over a period finds them.
    const OpcionesIrradiacion& luz = opciones.luz;
    // Without exactly one view per panel, each panel gets that of an open site: (1 + cos β) / 2 of
    // the sky, 0.933 at a tilt of 30°, and the whole horizon band.
    const bool visionAbierta = luz.vision.size() != n || n == 0;
    TablaIam tablaIam(luz.iam);
    std::vector<PlanoModulos> planos;
    std::vector<std::size_t> planoDe(n, kSinPlano);
    std::vector<VisionCielo> vision(n);
    for (std::size_t i = 0; i < n; ++i) {
        const PanelSombreado& p = geometria.paneles[i];
        // Rounding may leave the component just beyond 1, where std::acos gives NaN.
        const double cosBeta = std::clamp(p.normal[2], -1.0, 1.0);
        vision[i] = visionAbierta ? VisionCielo{(1.0 + cosBeta) / 2.0, 1.0} : luz.vision[i];
        if (p.Degenerado()) {
            continue;
        }
        // Light and temperature are worked out once per plane and instant, not once per panel. A
        // linear search will do for a few planes; when none matches, j equals the size and a new
        // plane is added at that index.
        const auto mismo = std::find_if(planos.begin(), planos.end(), [&](const PlanoModulos& q) {
            return std::abs(q.normal[0] - p.normal[0]) <= kMismoPlano &&
                   std::abs(q.normal[1] - p.normal[1]) <= kMismoPlano &&
                   std::abs(q.normal[2] - p.normal[2]) <= kMismoPlano;
        });
        const auto j = static_cast<std::size_t>(mismo - planos.begin());
        if (j == planos.size()) {
            planos.push_back({p.normal, tablaIam.Difusas(RadianesAGrados(std::acos(cosBeta)))});
        }
        planoDe[i] = j;
    }
    const std::size_t np = planos.size();

    // Positions in this list, not in muestras, are what the threads take and the summing order
    // counts: they have no gaps.
    std::vector<std::size_t> conLuz;
    for (std::size_t k = 0; k < muestras.size(); ++k) {
        if (HayLuz(muestras[k])) {
            conLuz.push_back(k);
        }
    }
    r.instantesConLuz = conLuz.size();
    const std::size_t total = conLuz.size();
    const bool conAire = aire.size() == muestras.size();

    const OpcionesPerdidas& calculo = luz.calculo;
    // hardware_concurrency may return 0 when it cannot tell, which the clamp raises to 1. There
    // are no more threads than lit instants, and one even when there are none.
    unsigned hilos = calculo.hilos != 0 ? calculo.hilos : std::thread::hardware_concurrency();
    hilos =
        static_cast<unsigned>(std::clamp<std::size_t>(hilos, 1, std::max<std::size_t>(total, 1)));

    std::atomic<std::size_t> siguiente{0};
    std::mutex mutex;
    std::condition_variable avisar;
    // Instants solved and waiting for those before them, so that they are summed in order.
    struct Resuelto {
        ResultadoInstante instante;
        std::vector<double> luzMedia; // W, each module at its cells' mean light
    };
    // Ordered by position, so begin() is the earliest instant waiting. This map, sumados, activos,
    // the four counters and the sums in r are touched under the mutex while the threads run.
    std::map<std::size_t, Resuelto> pendientes;
    r.luzMediaModulos.assign(n, 0.0);
    r.luzMediaCadenas.assign(r.cadenas.cadenas.size(), 0.0);
    // Modules left out of the strings have no string to tell their slope, so it is kept by panel.
    std::vector<int> vertienteDe(n, 0);
    for (std::size_t i = static_cast<std::size_t>(geometria.numPanelesDerecha); i < n; ++i) {
        vertienteDe[i] = 1;
    }
    // From W to kWh: with instants of half an hour, 400 W adds 400 · 0.5 / 1000 = 0.2 kWh.
    const double aKwh = luz.horasPorInstante / 1000.0;
    // Writes to r without a lock of its own, so the caller must hold the mutex.
    const auto sumar = [&](const Resuelto& x) {
        r.energia.Sumar(x.instante, luz.horasPorInstante);
        for (std::size_t i = 0; i < n; ++i) {
            r.luzMediaModulos[i] += aKwh * x.luzMedia[i];
        }
        for (std::size_t c = 0; c < r.cadenas.cadenas.size(); ++c) {
            double w = 0.0;
            for (const int i : r.cadenas.cadenas[c].modulos) {
                w += x.luzMedia[static_cast<std::size_t>(i)];
            }
            r.luzMediaCadenas[c] += aKwh * w;
            r.luzMediaVertientes[static_cast<std::size_t>(r.cadenas.cadenas[c].vertiente)] +=
                aKwh * w;
            r.luzMediaTotal += aKwh * w;
        }
        // Unwired modules count in their slope and in the total, but in no string: the strings'
        // sums alone need not reach the total.
        for (const int i : r.cadenas.sinCadena) {
            const double w = aKwh * x.luzMedia[static_cast<std::size_t>(i)];
            r.luzMediaVertientes[static_cast<std::size_t>(
                vertienteDe[static_cast<std::size_t>(i)])] += w;
            r.luzMediaTotal += w;
        }
    };
    std::size_t sumados = 0;
    unsigned activos = hilos;
    std::int64_t resueltas = 0, reutilizadas = 0, cadenasResueltas = 0, cadenasReutilizadas = 0;

    // Run by every thread. The cache, shadows and buffers are its own; what it shares without the
    // lock, such as r.cadenas, the planes and the maps, is not changed while threads run.
    const auto trabajar = [&] {
        CacheCurvas cache(modulo, diodo, opciones.curvas);
        CSombreado sombreado;
        std::vector<SombraPanel> sombras;
        CeldasSombreadas sombraCeldas;
        std::vector<IrradianciaPlano> luzPlano(np);
        std::vector<double> temperaturaPlano(np);
        // One row of nc cells per panel, sized once: the entries and both lookup tables hold
        // pointers into it, which a resize would break.
        std::vector<double> luzCelulas(n * nc);
        std::vector<EntradaModulo> entradas(n);
        Clases clases;
        std::unordered_map<ClaveLuz, const double*, HashLuz> luces;
        // One buffer for each light a whole panel takes, so that equal panels are one class.
        std::vector<std::pair<double, const double*>> uniformes;
        for (;;) {
            // Tested before an instant is taken, so that one already taken is still solved and
            // summed. The flag guards no other data, so a relaxed load is enough.
            if (calculo.cancelar && calculo.cancelar->load(std::memory_order_relaxed)) {
                break;
            }
            const std::size_t k = siguiente.fetch_add(1);
            if (k >= total) {
                break;
            }
            const std::size_t muestra = conLuz[k];
            const MuestraEnergia& m = muestras[muestra];
            CieloInstante cielo;
            cielo.sol = m.sol;
            cielo.dni = m.dni;
            cielo.dhi = m.dhi;
            cielo.ghi = m.ghi;
            cielo.extraterrestre = m.extraterrestre;
            cielo.albedo = luz.albedo.DelMes(m.mes);
            cielo.elevacionHorizonte = luz.horizonte.Elevacion(m.sol.azimut);
            const Vector3 s = DireccionHaciaSol(m.sol.azimut, m.sol.elevacion);
            const bool solArriba = SolSobreHorizonte(m.sol.elevacion);
            const CieloTransposicion transposicion =
                solArriba ? PrepararCielo(luz.transposicion, m.dni, m.dhi, 90.0 - m.sol.elevacion,
                                          m.extraterrestre)
                          : CieloTransposicion{};
            bool algunHaz = false;
            for (std::size_t j = 0; j < np; ++j) {
                PanelPlano plano;
                plano.normal = planos[j].normal;
                plano.iamDifusas = planos[j].iam;
                // A fully open view here; each panel's own view multiplies the sky and horizon
                // parts further down. One calculation per plane thus serves panels with different
                // surroundings.
                plano.vision = {1.0, 1.0};
                luzPlano[j] = CalcularIrradianciaPlano(transposicion, luz.iam, cielo, s, plano);
                const PartesPlano& con = luzPlano[j].conSombra;
                algunHaz = algunHaz || con.haz + con.circunsolar > 0.0;
                // Taken from the plane's unshaded light, so shaded and lit panels of a plane share
                // one temperature, which also keeps the classes few.
                temperaturaPlano[j] =
                    TemperaturaCelulas(conAire ? &aire[muestra] : nullptr,
                                       luzPlano[j].sinSombra.Total(), opciones.faiman);
            }
            // When no plane gets direct light the shadows are skipped and sombraCeldas still holds
            // an earlier instant. The tests of algunHaz below must therefore come before any
            // reading of it.
            if (algunHaz) {
                sombreado.Calcular(geometria, s, sombras, celdas, sombraCeldas);
            }
            // Both tables point to rows and shadows of the previous instant, which are about to be
            // overwritten.
            uniformes.clear();
            luces.clear();
            double ultimaDifusa = 0.0, ultimaDirecta = 0.0;
            const double* ultimas = nullptr; // the cells of a union the panel before shared
            std::span<const double> ultimaLuz;
            for (std::size_t i = 0; i < n; ++i) {
                EntradaModulo& e = entradas[i];
                e = EntradaModulo{};
                if (planoDe[i] == kSinPlano) {
                    continue; // a panel without area: no light
                }
                const IrradianciaPlano& q = luzPlano[planoDe[i]];
                // The part a shadow takes away, circumsolar light included; the rest reaches
                // shaded cells as well.
                const double directa = q.conSombra.haz + q.conSombra.circunsolar;
                const double difusa = q.conSombra.isotropica * vision[i].cielo +
                                      q.conSombra.horizonte * vision[i].bandaHorizonte +
                                      q.conSombra.reflejada;
                e.sinSombra = q.sinSombra.Total();
                e.difusa = difusa;
                e.sinSombraDirecta = difusa + directa;
                e.temperatura = temperaturaPlano[planoDe[i]];
                const int pi = static_cast<int>(i);
                double* propia = luzCelulas.data() + i * nc;
                if (!algunHaz || directa <= 0.0 || sombraCeldas.Uniforme(pi)) {
                    const double f = algunHaz && directa > 0.0
                                         ? std::clamp(sombraCeldas.Fraccion(pi, 0), 0.0, 1.0)
                                         : 0.0;
                    // With difusa 100, directa 600 and a shaded fraction of 0.25, every cell gets
                    // 100 + 600 · 0.75 = 550 W/m².
                    const double celula = difusa + directa * (1.0 - f);
                    // Rounding apart, the light of a panel nothing shades.
                    if (std::abs(celula - e.sinSombra) > 1e-9 * std::max(1.0, e.sinSombra)) {
                        // Exact equality is enough, as equal inputs give equal bits. A light
                        // missed here, or found after the list is full, gets its own buffer: one
                        // more class to solve, with the same result.
                        const auto igual =
                            std::find_if(uniformes.begin(), uniformes.end(),
                                         [&](const auto& u) { return u.first == celula; });
                        if (igual != uniformes.end()) {
                            e.celulas = {igual->second, nc};
                            continue;
                        }
                        std::fill(propia, propia + nc, celula);
                        e.celulas = {propia, nc};
                        if (uniformes.size() < kMaximoUniformes) {
                            uniformes.emplace_back(celula, propia);
                        }
                    }
                    continue;
                }
                const double* fr = sombraCeldas.Celdas(pi);
                // Neighbours under the same shadow may share the very same fractions; this avoids
                // even the hash of their cells.
                if (fr == ultimas && difusa == ultimaDifusa && directa == ultimaDirecta) {
                    e.celulas = ultimaLuz;
                    continue;
                }
                const int vertiente = pi < geometria.numPanelesDerecha ? 0 : 1;
                // Panels whose cells the shadows cover alike, under one light, get one buffer:
                // the strings see them as one module.
                const ClaveLuz clave{{fr, nc}, HuellaCeldas({fr, nc}), vertiente, difusa, directa};
                // propia enters the table only if the pattern is new. Otherwise this panel points
                // to the earlier panel's row and its own stays unused.
                const auto [igual, nueva] = luces.try_emplace(clave, propia);
                if (nueva) {
                    const std::vector<int>& aCelula = mapa[static_cast<std::size_t>(vertiente)];
                    for (std::size_t c = 0; c < nc; ++c) {
                        // Reads by grid position and writes by module cell. The clamp keeps a
                        // fraction slightly outside 0 to 1 from giving a cell more than the full
                        // light or less than the diffuse.
                        propia[aCelula[c]] = difusa + directa * (1.0 - std::clamp(fr[c], 0.0, 1.0));
                    }
                }
                e.celulas = {igual->second, nc};
                ultimas = fr;
                ultimaDifusa = difusa;
                ultimaDirecta = directa;
                ultimaLuz = e.celulas;
            }
            Resuelto resuelto;
            clases.Resolver(cache, r.cadenas, entradas, nc, resuelto.instante, resuelto.luzMedia);
            // Locked after the solving, so threads wait for one another just while results are
            // stored and summed.
            std::unique_lock<std::mutex> cerrojo(mutex);
            pendientes.emplace(k, std::move(resuelto));
            // Summed by whichever thread holds the next one in time.
            while (!pendientes.empty() && pendientes.begin()->first == sumados) {
                sumar(pendientes.begin()->second);
                pendientes.erase(pendientes.begin());
                ++sumados;
            }
            avisar.notify_all();
        }
        const std::lock_guard<std::mutex> cerrojo(mutex);
        resueltas += cache.CurvasResueltas();
        reutilizadas += cache.CurvasReutilizadas();
        cadenasResueltas += cache.CadenasResueltas();
        cadenasReutilizadas += cache.CadenasReutilizadas();
        // Lowered under the same lock as the counters, so when the caller sees 0 every thread has
        // handed in its figures.
        --activos;
        avisar.notify_all();
    };

    {
        // The jthreads join at the end of this block. The lock below is declared later and so
        // released first; after the block r and the counters are read without the mutex.
        std::vector<std::jthread> trabajadores;
        trabajadores.reserve(hilos);
        for (unsigned h = 0; h < hilos; ++h) {
            trabajadores.emplace_back(trabajar);
        }
        std::size_t informados = 0;
        std::unique_lock<std::mutex> cerrojo(mutex);
        while (activos > 0) {
            // A wake-up may come from a result, a thread's end, the time limit or nothing at all,
            // so the loop looks at the counts afresh each time.
            avisar.wait_for(cerrojo, std::chrono::milliseconds(100));
            const std::size_t vistos = sumados;
            if (calculo.progreso && vistos != informados && activos > 0) {
                informados = vistos;
                // The callback runs on the calling thread without the lock, so a slow one does not
                // hold up the workers. It gets the copy vistos, since sumados may move on
                // meanwhile.
                cerrojo.unlock();
                calculo.progreso(vistos, total);
                cerrojo.lock();
            }
        }
    }
    // A stop leaves instants solved past a gap: they are not summed, the sums stay a prefix.
    r.interrumpido = sumados < total;
    r.curvasResueltas = resueltas;
    r.curvasReutilizadas = reutilizadas;
    r.cadenasResueltas = cadenasResueltas;
    r.cadenasReutilizadas = cadenasReutilizadas;
    // The loop may end before reporting the last instants, so the final count is given here, also
    // after a cancellation and when no instant had light.
    if (calculo.progreso) {
        calculo.progreso(sumados, total);
    }
    return r;
}

} // namespace modelo
