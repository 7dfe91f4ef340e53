// The checks of impossible halls, slopes and latitudes, and their Spanish wording.
#include "modelo/escenario/ValidacionEscenario.h"

#include "modelo/edificio/Escena.h"
#include "modelo/geometria/Angulos.h"
#include "modelo/texto/SeisDecimales.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace modelo {

// Checks a hall, its slopes, a latitude and the viewpoints against their limits, and answers with
// the first value refused or with nullopt. The helpers test one number each and hand a field, a
// slope and a reason to Rechazo, which joins them with the Spanish names and wording of the two
// switches. Nothing is stored between calls, and the checks change none of their arguments.
// ValidarPanelesSobreElSuelo reads panel positions, so it tells something only after the slopes
// have been laid out, and it does not repeat the hall's own checks. The RedondearComoFichero
// overloads do change their argument, rounding its numbers in place.
const char* DescribirMotivo(MotivoRechazo motivo) {
    switch (motivo) {
    case MotivoRechazo::NoFinito:
        return "no es un número válido.";
    case MotivoRechazo::NoPositivo:
        return "debe ser mayor que 0 m; con los seis decimales que se guardan, 0.000001 m como "
               "poco.";
    case MotivoRechazo::Negativo:
        return "no puede ser negativa: 0 m como poco.";
    case MotivoRechazo::DemasiadoGrande:
        return "no puede pasar de 1000000 m.";
    case MotivoRechazo::TejadoVertical:
        return "debe estar entre -90° y 90°, sin llegar a ninguno de los dos.";
    case MotivoRechazo::AleroBajoElSuelo:
        return "con esta inclinación el alero quedaría a ras del suelo o bajo él.";
    case MotivoRechazo::FueraDeCeroAUno:
        return "debe estar entre 0 y 1 (de 0 a 100 %).";
    case MotivoRechazo::LatitudFueraDeRango:
        return "debe estar entre -90° y 90°.";
    case MotivoRechazo::PanelBajoElSuelo:
        return "los paneles colgarían del alero hasta bajo el suelo; reduzca el alto del panel, "
               "cambie su inclinación u orientación o eleve la nave.";
    case MotivoRechazo::FueraDeRango:
        return "está fuera de su rango.";
    case MotivoRechazo::FilasSeCruzan:
        return "los paneles planos de una fila se montarían sobre los de la siguiente.";
    case MotivoRechazo::PanelEnElTejado:
        return "los paneles entrarían en la otra vertiente del tejado en mariposa.";
    }
    // Reached only by a value that is none of the cases above. With no default in the switch, a
    // compiler can warn when a new enumerator has no wording.
    return "";
}

// The field's name as the messages show it, without the slope; Rechazo adds that, since one field
// serves both slopes.
const char* NombreCampo(CampoEscenario campo) {
    switch (campo) {
    case CampoEscenario::Alto:
        return "Alto";
    case CampoEscenario::Ancho:
        return "Ancho";
    case CampoEscenario::Largo:
        return "Largo";
    case CampoEscenario::InclinacionTejado:
        return "Inclinación tejado";
    case CampoEscenario::OrientacionNave:
        return "Orientación";
    case CampoEscenario::AltoPanel:
        return "Alto del panel";
    case CampoEscenario::AnchoPanel:
        return "Ancho del panel";
    case CampoEscenario::SeparacionPaneles:
        return "Separación de paneles";
    case CampoEscenario::Inclinacion:
        return "Inclinación de los paneles";
    case CampoEscenario::Orientacion:
        return "Orientación de las filas";
    case CampoEscenario::SeparacionFilas:
        return "Separación de filas";
    case CampoEscenario::Inicio:
        return "Inicio";
    case CampoEscenario::Latitud:
        return "Latitud";
    case CampoEscenario::AzimutCamara:
        return "Azimut de la cámara";
    case CampoEscenario::ElevacionCamara:
        return "Elevación de la cámara";
    case CampoEscenario::DistanciaCamara:
        return "Distancia de la cámara";
    case CampoEscenario::AzimutSol:
        return "Azimut del sol";
    case CampoEscenario::ElevacionSol:
        return "Elevación del sol";
    case CampoEscenario::DistanciaSol:
        return "Distancia del sol";
    }
    return "";
}

namespace {

// Numbers in messages: six significant digits, "." whatever the locale.
std::string Numero(double valor) {
    // Six significant digits with sign, point and exponent take far fewer than 32 characters, so
    // to_chars cannot run out of room and its error code is not looked at. From a million on the
    // form is exponential: 1234567 gives 1.23457e+06.
    std::array<char, 32> cifras;
    const auto r = std::to_chars(cifras.data(), cifras.data() + cifras.size(), valor,
                                 std::chars_format::general, 6);
    return {cifras.data(), r.ptr};
}

// `vertiente` is 0 for the right slope, 1 for the left and negative for a value that belongs to
// neither, whose name then gets no suffix.
ValorRechazado Rechazo(CampoEscenario campo, int vertiente, MotivoRechazo motivo,
                       std::string razon = {}) {
    std::string nombre = NombreCampo(campo);
    if (vertiente >= 0) {
        nombre += vertiente == 0 ? " (Vertiente Derecha)" : " (Vertiente Izquierda)";
    }
    // A caller that can quote the actual numbers passes its own reason; the rest get the fixed
    // sentence of the motive.
    if (razon.empty()) {
        razon = DescribirMotivo(motivo);
    }
    return {campo, vertiente, motivo, std::move(nombre), std::move(razon)};
}

// A length of the hall or of a panel: finite, within (0, kLongitudMaxima], or [0, ...] for a gap.
std::optional<MotivoRechazo> MotivoLongitud(double valor, bool ceroAdmitido) {
    // First, because every comparison with NaN is false: without this a NaN gap would pass both
    // tests below as if it were in range.
    if (!std::isfinite(valor)) {
        return MotivoRechazo::NoFinito;
    }
    // The two branches differ only at zero: a gap of 0 m is admitted, a height of 0 m is refused.
    if (ceroAdmitido ? valor < 0.0 : !(valor > 0.0)) {
        return ceroAdmitido ? MotivoRechazo::Negativo : MotivoRechazo::NoPositivo;
    }
    // The limit itself is admitted.
    if (valor > kLongitudMaxima) {
        return MotivoRechazo::DemasiadoGrande;
    }
    return std::nullopt;
}

// One row of the tables given to PrimeraLongitudMala: which field, its value in metres, and
// whether 0 is a possible one.
struct Longitud {
    CampoEscenario campo;
    double valor;
    bool ceroAdmitido;
};

std::optional<ValorRechazado> PrimeraLongitudMala(std::initializer_list<Longitud> longitudes,
                                                  int vertiente) {
    // The order of the rows decides which value is reported when several are wrong.
    for (const Longitud& l : longitudes) {
        if (const std::optional<MotivoRechazo> m = MotivoLongitud(l.valor, l.ceroAdmitido)) {
            return Rechazo(l.campo, vertiente, *m);
        }
    }
    return std::nullopt;
}

// An angle within [-maximo, maximo] degrees, or [minimo, maximo].
std::optional<ValorRechazado> AnguloMalo(CampoEscenario campo, int vertiente, double valor,
                                         double minimo, double maximo) {
    // Told apart from the range test so that NaN or infinity gets "not a valid number" and not a
    // sentence about limits.
    if (!std::isfinite(valor)) {
        return Rechazo(campo, vertiente, MotivoRechazo::NoFinito);
    }
    // Both ends are admitted. A limit that must itself be refused, such as the roof's 90°, cannot
    // use this helper.
    if (!(valor >= minimo && valor <= maximo)) {
        return Rechazo(campo, vertiente, MotivoRechazo::FueraDeRango,
                       "debe estar entre " + Numero(minimo) + "° y " + Numero(maximo) + "°.");
    }
    return std::nullopt;
}

// A viewpoint's distance from what it looks at: above 0 and at most kDistanciaMaxima. The maximum
// is not that of the lengths, so the reason is written here in place of the motive's fixed one,
// which quotes another figure.
std::optional<ValorRechazado> DistanciaMala(CampoEscenario campo, double valor) {
    if (!std::isfinite(valor)) {
        return Rechazo(campo, -1, MotivoRechazo::NoFinito);
    }
    if (!(valor > 0.0)) {
        return Rechazo(campo, -1, MotivoRechazo::NoPositivo);
    }
    if (valor > kDistanciaMaxima) {
        return Rechazo(campo, -1, MotivoRechazo::DemasiadoGrande,
                       "no puede pasar de " + Numero(kDistanciaMaxima) + " m.");
    }
    return std::nullopt;
}

} // namespace

// The order matters: the eaves' height is worked out from the height, the width and the pitch, so
// these are known to be finite and in range before it is asked for.
std::optional<ValorRechazado> ValidarNave(const CNave& nave) {
    if (auto r = PrimeraLongitudMala({{CampoEscenario::Alto, nave.alto, false},
                                      {CampoEscenario::Ancho, nave.ancho, false},
                                      {CampoEscenario::Largo, nave.largo, false}},
                                     -1)) {
        return r;
    }
    const double pendiente = nave.inclinacionTejado;
    if (!std::isfinite(pendiente)) {
        return Rechazo(CampoEscenario::InclinacionTejado, -1, MotivoRechazo::NoFinito);
    }
    // Strict on both sides: at ±90° the slope would be vertical and its tangent would have no
    // usable value.
    if (!(std::fabs(pendiente) < 90.0)) {
        return Rechazo(CampoEscenario::InclinacionTejado, -1, MotivoRechazo::TejadoVertical);
    }
    // At the file's resolution: eaves 1e-16 m above the ground (a pitch of 45° with a height of
    // half the width, in floating point) stand on it.
    const double alero = RedondearComoFichero(nave.AlturaAlero());
    if (!(alero > 0.0)) {
        // Taken from the unrounded eaves, it is the least height that the message asks to exceed.
        // With a height of 4 m, a width of 10 m and 45° the roof rises 5 m, the eaves fall at -1 m
        // and the message asks for more than 5 m.
        const double necesario = nave.alto - nave.AlturaAlero(); // the roof's rise
        return Rechazo(CampoEscenario::InclinacionTejado, -1, MotivoRechazo::AleroBajoElSuelo,
                       "con " + Numero(pendiente) + "° y un ancho de " + Numero(nave.ancho) +
                           " m el alero quedaría a " + Numero(alero) +
                           " m, a ras del suelo o bajo él; el alto debe ser mayor que " +
                           Numero(necesario) + " m.");
    }
    return AnguloMalo(CampoEscenario::OrientacionNave, -1, nave.orientacion, -kOrientacionMaxima,
                      kOrientacionMaxima);
}

// `indice` only names the slope in the answer; no limit depends on it. The setbacks are not looked
// at here, nor are the panel positions.
std::optional<ValorRechazado> ValidarVertiente(const CVertiente& v, int indice) {
    if (auto r =
            PrimeraLongitudMala({{CampoEscenario::AltoPanel, v.altoPanel, false},
                                 {CampoEscenario::AnchoPanel, v.anchoPanel, false},
                                 {CampoEscenario::SeparacionPaneles, v.separacionPaneles, true}},
                                indice)) {
        return r;
    }
    // All four are tested before any range, so the plain comparisons further down, such as
    // separacionFilas < 0, never meet a NaN that would slip through them.
    for (const auto& [campo, valor] :
         {std::pair{CampoEscenario::Inclinacion, v.inclinacion},
          std::pair{CampoEscenario::Orientacion, v.orientacion},
          std::pair{CampoEscenario::SeparacionFilas, v.separacionFilas},
          std::pair{CampoEscenario::Inicio, v.inicio}}) {
        if (!std::isfinite(valor)) {
            return Rechazo(campo, indice, MotivoRechazo::NoFinito);
        }
    }
    // Below 0° the panel enters the roof it stands on; past 90° it leans back over its own
    // anchor, which the dialog has never offered.
    if (!(v.inclinacion >= 0.0 && v.inclinacion <= 90.0)) {
        return Rechazo(CampoEscenario::Inclinacion, indice, MotivoRechazo::FueraDeRango,
                       "debe estar entre 0° y 90° sobre el tejado; con menos de 0° el panel "
                       "entraría en el tejado.");
    }
    if (auto r = AnguloMalo(CampoEscenario::Orientacion, indice, v.orientacion, -kOrientacionMaxima,
                            kOrientacionMaxima)) {
        return r;
    }
    // A spacing of 0 m passes this test; whether the rows then overlap is left to FilasSeCruzan.
    if (v.separacionFilas < 0.0) {
        return Rechazo(CampoEscenario::SeparacionFilas, indice, MotivoRechazo::Negativo);
    }
    if (v.separacionFilas > kLongitudMaxima) {
        return Rechazo(CampoEscenario::SeparacionFilas, indice, MotivoRechazo::DemasiadoGrande);
    }
    // A fraction, not a percentage: 0.25 is 25 %, and 25 is refused.
    if (!(v.inicio >= 0.0 && v.inicio <= 1.0)) {
        return Rechazo(CampoEscenario::Inicio, indice, MotivoRechazo::FueraDeCeroAUno);
    }
    // Last, once the panel's size, its tilt and the row spacing are each possible: this refuses
    // their combination. Flat panels 2 m high in rows 1.5 m apart are told to keep 2 m or to be
    // tilted.
    if (v.FilasSeCruzan()) {
        return Rechazo(CampoEscenario::SeparacionFilas, indice, MotivoRechazo::FilasSeCruzan,
                       "los paneles planos (inclinación 0°) de " + Numero(v.altoPanel) +
                           " m de alto se montarían sobre los de la fila siguiente, a " +
                           Numero(v.separacionFilas) + " m; separe las filas " +
                           Numero(v.altoPanel) + " m como poco o incline los paneles.");
    }
    return std::nullopt;
}

// The right slope goes first, so its fault is the one reported when both slopes have one.
std::optional<ValorRechazado> ValidarVertientes(const std::array<CVertiente, 2>& vertientes) {
    for (int i = 0; i < 2; ++i) {
        if (auto r = ValidarVertiente(vertientes[static_cast<std::size_t>(i)], i)) {
            return r;
        }
    }
    return std::nullopt;
}

// The poles themselves are admitted.
std::optional<ValorRechazado> ValidarLatitud(double latitud) {
    if (!std::isfinite(latitud)) {
        return Rechazo(CampoEscenario::Latitud, -1, MotivoRechazo::NoFinito);
    }
    if (!(latitud >= -90.0 && latitud <= 90.0)) {
        return Rechazo(CampoEscenario::Latitud, -1, MotivoRechazo::LatitudFueraDeRango);
    }
    return std::nullopt;
}

// Camera before sun, and azimuth, elevation and distance within each. The camera's azimuth has a
// limit of its own, while the sun's shares that of the orientations. An elevation of exactly ±90°,
// straight up or down, is valid.
std::optional<ValorRechazado> ValidarObservadores(const CObservador& camara,
                                                  const CObservador& sol) {
    using C = CampoEscenario;
    if (auto r = AnguloMalo(C::AzimutCamara, -1, camara.azimut, -kAzimutCamaraMaximo,
                            kAzimutCamaraMaximo)) {
        return r;
    }
    if (auto r = AnguloMalo(C::ElevacionCamara, -1, camara.elevacion, -90.0, 90.0)) {
        return r;
    }
    if (auto r = DistanciaMala(C::DistanciaCamara, camara.distancia)) {
        return r;
    }
    if (auto r =
            AnguloMalo(C::AzimutSol, -1, sol.azimut, -kOrientacionMaxima, kOrientacionMaxima)) {
        return r;
    }
    if (auto r = AnguloMalo(C::ElevacionSol, -1, sol.elevacion, -90.0, 90.0)) {
        return r;
    }
    return DistanciaMala(C::DistanciaSol, sol.distancia);
}

// Works on the panel corners in the hall's cross-section: z is the height above the ground and y
// the distance across from the middle. A slope without positions adds no corner and passes.
std::optional<ValorRechazado>
ValidarPanelesSobreElSuelo(const CNave& nave, const std::array<CVertiente, 2>& vertientes) {
    // As the scene places them: slope frames at the eaves, tilted by ±pitch about the eave.
    const double p = GradosARadianes(nave.inclinacionTejado);
    const double alero = nave.AlturaAlero();
    // The right slope's frame runs from its eave at 0 up to mid width. The left one's positions
    // start at mid width, so they are moved back by a slope's length, which puts its eave at 0
    // too.
    const double desplazamiento[2] = {0.0, -nave.LongitudVertiente()};
    for (int i = 0; i < 2; ++i) {
        const CVertiente& v = vertientes[static_cast<std::size_t>(i)];
        // The opposite sign mirrors the left slope: there y is negative towards mid width, and
        // negative y times -sin(p) climbs just as positive y times sin(p) does on the right.
        const double seno = std::sin(i == 0 ? p : -p);
        const double coseno = std::cos(p);
        // Starting from 0, the ground, it keeps only depths below it: a slope whose corners are
        // all above stays at 0.
        double minimo = 0.0;
        // On a butterfly roof the valley lies at mid width, the other slope rising from it: a
        // corner past it must stand on or above that slope's plane, taken on past its eave
        // (which refuses, rarely, a panel that hangs out over the far eave as well).
        const bool mariposa = p < 0.0;
        const double mitad = nave.ancho / 2.0;
        // Negative on a butterfly roof, which is what makes the other slope's plane rise away from
        // the valley below.
        const double tangente = std::tan(p);
        double dentro = 0.0;
        const LadosPanel lados(v); // one set of sines for the slope, not one a panel
        for (std::size_t k = 0; k < v.posicionX.size(); ++k) {
            for (const Vector3& c : lados.En(v.posicionX[k], v.posicionY[k] + desplazamiento[i])) {
                // The corner turned by the pitch about the eave and lifted to the eaves' height;
                // c[2] is how far it stands off the roof's plane.
                const double z = alero + c[1] * seno + c[2] * coseno;
                minimo = std::min(minimo, z);
                if (mariposa) {
                    // Across the hall from the valley, positive on the other slope's side.
                    const double y = c[1] * coseno - c[2] * seno;
                    // How far past the valley the corner lies, for either slope: beyond +mitad for
                    // the right one, beyond -mitad for the left one. Zero or less means it is
                    // still over its own slope.
                    const double pasado = i == 0 ? y - mitad : -(y + mitad);
                    if (pasado > 0.0) {
                        // Height of the other slope's plane there. With a valley at 6 m, a pitch
                        // of -10° and a corner 2 m past it, the plane is at 6 + 2 · 0.176 = 6.35
                        // m; a corner at 6.2 m gives dentro = -0.15.
                        const double tejado = nave.alto - pasado * tangente;
                        dentro = std::min(dentro, z - tejado);
                    }
                }
            }
        }
        // Forgives the rounding of the sines and products, so that a corner resting exactly on the
        // ground or the roof is not refused. It grows with the height, 1e-8 m for a 9 m hall, and
        // the 1 keeps it from vanishing for a tiny one.
        const double tolerancia = 1e-9 * (1.0 + nave.alto);
        // The ground is judged before the other slope, so a panel that breaks both rules is
        // reported as below the ground.
        if (minimo < -tolerancia) {
            return Rechazo(CampoEscenario::AltoPanel, i, MotivoRechazo::PanelBajoElSuelo,
                           "los paneles colgarían del alero hasta " + Numero(-minimo) +
                               " m bajo el suelo; reduzca el alto del panel, cambie su "
                               "inclinación u orientación o eleve la nave.");
        }
        if (dentro < -tolerancia) {
            return Rechazo(CampoEscenario::AltoPanel, i, MotivoRechazo::PanelEnElTejado,
                           "los paneles pasarían sobre la limahoya del tejado en mariposa y "
                           "entrarían " +
                               Numero(-dentro) +
                               " m en la otra vertiente; reduzca el alto del panel o cambie su "
                               "inclinación u orientación.");
        }
    }
    return std::nullopt;
}

// Through pointers, so that the loop writes back into the hall. A field left out of the list would
// keep its full precision.
void RedondearComoFichero(CNave& n) {
    for (double* valor : {&n.alto, &n.ancho, &n.largo, &n.inclinacionTejado, &n.orientacion}) {
        *valor = RedondearComoFichero(*valor);
    }
}

// Rounds the values that define the slope, setbacks included. The panel positions, which come from
// the layout, are not touched, so they are those of the unrounded values until the slope is laid
// out again.
void RedondearComoFichero(CVertiente& v) {
    for (double* valor :
         {&v.orientacion, &v.inclinacion, &v.anchoPanel, &v.altoPanel, &v.separacionPaneles,
          &v.separacionFilas, &v.inicio, &v.retranqueos.alero, &v.retranqueos.cumbrera,
          &v.retranqueos.hastialOrigen, &v.retranqueos.hastialFinal}) {
        *valor = RedondearComoFichero(*valor);
    }
}

// Rounds these numbers whatever the obstacle is, without asking which of them apply to it.
void RedondearComoFichero(CObstaculo& o) {
    for (double* valor : {&o.x, &o.y, &o.rotacion, &o.largo, &o.ancho, &o.alto, &o.diametro,
                          &o.grosor, &o.copa.diametro, &o.copa.alto, &o.holgura}) {
        *valor = RedondearComoFichero(*valor);
    }
}

// The latitude is a separate value of the scenario and is not rounded here. An absent elevation
// stays absent and does not become 0 m.
void RedondearComoFichero(Lugar& lugar) {
    lugar.longitud = RedondearComoFichero(lugar.longitud);
    if (lugar.elevacion) {
        *lugar.elevacion = RedondearComoFichero(*lugar.elevacion);
    }
}

} // namespace modelo
