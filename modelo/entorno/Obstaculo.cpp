// The obstacles' names and the checks of their values, in Spanish naming the field.
#include "modelo/entorno/Obstaculo.h"

#include "modelo/edificio/Orientaciones.h"
#include "modelo/edificio/Vertiente.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace modelo {

namespace {

// Lengths and positions beyond this are no real roof or yard, as for the hall.
constexpr double kLongitudMaximaObstaculo = 1e6;
// A rotation typed or dragged stays within a turn either way.
constexpr double kRotacionMaxima = 360.0;

// Tries the pointer first, so copies that share a mesh, or two without any, compare at no cost.
// Separately loaded meshes are equal when their vertices and faces match in the same order;
// normals and colours are not compared.
bool MismasMallas(const std::shared_ptr<const CMalla>& a, const std::shared_ptr<const CMalla>& b) {
    if (a == b) {
        return true;
    }
    if (!a || !b) {
        return false;
    }
    return a->vertices == b->vertices && a->caras == b->caras;
}

// Whether `texto` is well-formed UTF-8 without control characters (no line can break it).
bool TextoDeUnaLinea(std::string_view texto) {
    std::size_t i = 0;
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(texto[k]); };
    while (i < texto.size()) {
        const unsigned char b = byte(i);
        // A one-byte character. Below 0x20 lie the tab and the line breaks, and 0x7f is the delete
        // control.
        if (b < 0x80) {
            if (b < 0x20 || b == 0x7f) {
                return false;
            }
            ++i;
            continue;
        }
        std::size_t largo = 0;
        // These limits are for the second byte only, where some lead bytes allow a narrower range;
        // any later byte has the full 0x80 to 0xBF.
        unsigned char minimo = 0x80;
        unsigned char maximo = 0xBF;
        // 0xC0 and 0xC1 are left out because they could only encode, in two bytes, characters that
        // fit in one. "Á" is C3 81: lead C3, two bytes.
        if (b >= 0xC2 && b <= 0xDF) {
            largo = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            largo = 3;
            // After E0 a second byte under 0xA0 would be a longer form of a two-byte character;
            // after ED one above 0x9F would be a surrogate, which UTF-8 does not allow.
            minimo = b == 0xE0 ? 0xA0 : 0x80;
            maximo = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            largo = 4;
            // The same for four bytes: after F0 the range starts at 0x90 to refuse longer forms,
            // and after F4 it ends at 0x8F, where Unicode ends (U+10FFFF).
            minimo = b == 0xF0 ? 0x90 : 0x80;
            maximo = b == 0xF4 ? 0x8F : 0xBF;
        } else {
            // A continuation byte with no lead before it, or a lead that UTF-8 never uses.
            return false;
        }
        // The length is tested first, so that a character cut off at the end of the text is
        // refused before its missing bytes are read.
        if (i + largo > texto.size() || byte(i + 1) < minimo || byte(i + 1) > maximo) {
            return false;
        }
        for (std::size_t k = 2; k < largo; ++k) {
            if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) {
                return false;
            }
        }
        i += largo;
    }
    return true;
}

// Joins the field and its owner as "Alto (Chimenea)", with the reason kept apart. An empty `de`
// leaves out the brackets, as when the name itself is what is wrong.
ObstaculoRechazado Rechazo(CampoObstaculo campo, std::string_view de, std::string razon) {
    std::string nombre = NombreCampoObstaculo(campo);
    if (!de.empty()) {
        nombre += " (";
        nombre += de;
        nombre += ")";
    }
    return {campo, std::move(nombre), std::move(razon)};
}

struct Medida {
    CampoObstaculo campo;
    double valor;
    bool ceroAdmitido; // a clearance or a setback; otherwise a size above 0
};

// Stops at the first bad value, so the order of the list decides which field the user hears about
// when several are wrong.
std::optional<ObstaculoRechazado> PrimeraMedidaMala(std::initializer_list<Medida> medidas,
                                                    std::string_view de) {
    for (const Medida& m : medidas) {
        // Comes before the comparisons because NaN makes each of them false: a clearance that is
        // NaN would pass both `< 0.0` and the upper limit.
        if (!std::isfinite(m.valor)) {
            return Rechazo(m.campo, de, "no es un número válido.");
        }
        // Zero is the dividing case: a clearance of 0 passes, a width of 0 does not.
        if (m.ceroAdmitido ? m.valor < 0.0 : !(m.valor > 0.0)) {
            return Rechazo(m.campo, de,
                           m.ceroAdmitido ? "no puede ser negativa: 0 m como poco."
                                          : "debe ser mayor que 0 m; con los seis decimales que "
                                            "se guardan, 0.000001 m como poco.");
        }
        // The limit itself is accepted: 1000000 m passes.
        if (m.valor > kLongitudMaximaObstaculo) {
            return Rechazo(m.campo, de, "no puede pasar de 1000000 m.");
        }
    }
    return std::nullopt;
}

// Unlike a size, a position may be negative, so its absolute value is compared. Whether it falls
// on the roof is not looked at here, since the hall is not known.
std::optional<ObstaculoRechazado> PosicionMala(CampoObstaculo campo, double valor,
                                               std::string_view de) {
    if (!std::isfinite(valor)) {
        return Rechazo(campo, de, "no es un número válido.");
    }
    if (std::fabs(valor) > kLongitudMaximaObstaculo) {
        return Rechazo(campo, de, "debe estar entre -1000000 m y 1000000 m.");
    }
    return std::nullopt;
}

} // namespace

// The result is the slope number that GeometriaObstaculo works with; −1 stands for the ground and
// matches no slope.
int CObstaculo::Vertiente() const {
    switch (apoyo) {
    case ApoyoObstaculo::VertienteDerecha:
        return 0;
    case ApoyoObstaculo::VertienteIzquierda:
        return 1;
    case ApoyoObstaculo::Suelo:
        break;
    }
    return -1;
}

// Compares every value exactly, with no tolerance, and also those the kind does not use: two boxes
// that differ only in `diametro` are different.
bool operator==(const CObstaculo& a, const CObstaculo& b) {
    return a.nombre == b.nombre && a.tipo == b.tipo && a.apoyo == b.apoyo && a.x == b.x &&
           a.y == b.y && a.rotacion == b.rotacion && a.largo == b.largo && a.ancho == b.ancho &&
           a.alto == b.alto && a.diametro == b.diametro && a.grosor == b.grosor &&
           a.bordes == b.bordes && a.copa == b.copa && a.holgura == b.holgura &&
           a.fichero == b.fichero && a.unidad == b.unidad && a.eje == b.eje &&
           MismasMallas(a.malla, b.malla);
}

std::string DondeObstaculo(const CObstaculo& o, const CNave& nave) {
    // A parapet is placed by its edges, so `apoyo` is not read for it. Two edges give "Bordes:
    // alero derecho, hastial x = 0".
    if (o.tipo == TipoObstaculo::Peto) {
        std::string bordes;
        const auto anadir = [&bordes](bool tiene, const char* nombre) {
            if (tiene) {
                // The comma goes before each name but the first, so none is left hanging at the
                // end.
                bordes += (bordes.empty() ? "" : ", ") + std::string(nombre);
            }
        };
        anadir(o.bordes.aleroDerecho, "alero derecho");
        anadir(o.bordes.aleroIzquierdo, "alero izquierdo");
        anadir(o.bordes.hastialOrigen, "hastial x = 0");
        anadir(o.bordes.hastialFinal, "hastial x = largo");
        return "Bordes: " + bordes;
    }
    return o.EnVertiente() ? NombreVertiente(nave, o.Vertiente()) : "Suelo";
}

const char* NombreTipoObstaculo(TipoObstaculo tipo) {
    switch (tipo) {
    case TipoObstaculo::Caja:
        return "Caja";
    case TipoObstaculo::Peto:
        return "Peto";
    case TipoObstaculo::Cilindro:
        return "Cilindro";
    case TipoObstaculo::Arbol:
        return "Árbol";
    case TipoObstaculo::Malla:
        return "Malla";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // that warns of unhandled enumerators can point to a kind added later.
    return "";
}

// Fixed names that need no hall, whereas DondeObstaculo asks NombreVertiente for the slope's name.
const char* NombreApoyoObstaculo(ApoyoObstaculo apoyo) {
    switch (apoyo) {
    case ApoyoObstaculo::Suelo:
        return "Suelo";
    case ApoyoObstaculo::VertienteDerecha:
        return "Vertiente Derecha";
    case ApoyoObstaculo::VertienteIzquierda:
        return "Vertiente Izquierda";
    }
    return "";
}

// The start of each rejection's text, through Rechazo. The setbacks are listed with the obstacle's
// fields because ValidarRetranqueos reports in the same form.
const char* NombreCampoObstaculo(CampoObstaculo campo) {
    switch (campo) {
    case CampoObstaculo::Nombre:
        return "Nombre";
    case CampoObstaculo::X:
        return "Posición X";
    case CampoObstaculo::Y:
        return "Posición Y";
    case CampoObstaculo::Rotacion:
        return "Rotación";
    case CampoObstaculo::Largo:
        return "Largo";
    case CampoObstaculo::Ancho:
        return "Ancho";
    case CampoObstaculo::Alto:
        return "Alto";
    case CampoObstaculo::Diametro:
        return "Diámetro";
    case CampoObstaculo::Grosor:
        return "Grosor";
    case CampoObstaculo::Bordes:
        return "Bordes";
    case CampoObstaculo::DiametroCopa:
        return "Diámetro de la copa";
    case CampoObstaculo::AltoCopa:
        return "Alto de la copa";
    case CampoObstaculo::Holgura:
        return "Holgura";
    case CampoObstaculo::Fichero:
        return "Fichero";
    case CampoObstaculo::Malla:
        return "Malla";
    case CampoObstaculo::RetranqueoAlero:
        return "Retranqueo del alero";
    case CampoObstaculo::RetranqueoCumbrera:
        return "Retranqueo de la cumbrera";
    case CampoObstaculo::RetranqueoHastialOrigen:
        return "Retranqueo del hastial x = 0";
    case CampoObstaculo::RetranqueoHastialFinal:
        return "Retranqueo del hastial x = largo";
    }
    return "";
}

std::optional<ObstaculoRechazado> ValidarObstaculo(const CObstaculo& o) {
    // The name is checked before anything else because the later messages quote it; its own
    // rejections pass no owner, so a broken or overlong name is never repeated to the user.
    if (o.nombre.empty()) {
        return Rechazo(CampoObstaculo::Nombre, {}, "no puede estar vacío.");
    }
    // The limit is in bytes, not letters: "Árbol" has 5 letters and takes 6 bytes.
    if (o.nombre.size() > kMaximoBytesNombreObstaculo) {
        return Rechazo(CampoObstaculo::Nombre, {},
                       "ocupa " + std::to_string(o.nombre.size()) + " bytes; caben como mucho " +
                           std::to_string(kMaximoBytesNombreObstaculo) + ".");
    }
    if (!TextoDeUnaLinea(o.nombre)) {
        return Rechazo(CampoObstaculo::Nombre, {},
                       "debe ser texto UTF-8 válido de una línea, sin tabuladores ni caracteres "
                       "de control.");
    }
    const std::string_view de = o.nombre;
    // A parapet follows the roof's edges, so its position and rotation are not used in building it
    // and are not checked.
    if (o.tipo != TipoObstaculo::Peto) {
        if (auto r = PosicionMala(CampoObstaculo::X, o.x, de)) {
            return r;
        }
        if (auto r = PosicionMala(CampoObstaculo::Y, o.y, de)) {
            return r;
        }
        // Must come before the range test: the absolute value of NaN is not greater than 360, so
        // it would slip through.
        if (!std::isfinite(o.rotacion)) {
            return Rechazo(CampoObstaculo::Rotacion, de, "no es un número válido.");
        }
        if (std::fabs(o.rotacion) > kRotacionMaxima) {
            return Rechazo(CampoObstaculo::Rotacion, de, "debe estar entre -360° y 360°.");
        }
    }
    // Each kind checks only the sizes it is built from and leaves its first rejection in `r`;
    // values left over from another kind do not get in the way.
    std::optional<ObstaculoRechazado> r;
    switch (o.tipo) {
    case TipoObstaculo::Caja:
        r = PrimeraMedidaMala({{CampoObstaculo::Largo, o.largo, false},
                               {CampoObstaculo::Ancho, o.ancho, false},
                               {CampoObstaculo::Alto, o.alto, false}},
                              de);
        break;
    case TipoObstaculo::Peto:
        r = PrimeraMedidaMala(
            {{CampoObstaculo::Alto, o.alto, false}, {CampoObstaculo::Grosor, o.grosor, false}}, de);
        // Looked at only when the sizes are right, so that it does not replace an earlier
        // rejection.
        if (!r && !o.bordes.Alguno()) {
            r = Rechazo(CampoObstaculo::Bordes, de, "el peto debe ir al menos por un borde.");
        }
        break;
    case TipoObstaculo::Cilindro:
        r = PrimeraMedidaMala(
            {{CampoObstaculo::Diametro, o.diametro, false}, {CampoObstaculo::Alto, o.alto, false}},
            de);
        break;
    case TipoObstaculo::Arbol:
        // `diametro` and `alto` are the trunk's here; the crown has its own pair, with fields of
        // their own so that the message tells them apart.
        r = PrimeraMedidaMala({{CampoObstaculo::Diametro, o.diametro, false},
                               {CampoObstaculo::Alto, o.alto, false},
                               {CampoObstaculo::DiametroCopa, o.copa.diametro, false},
                               {CampoObstaculo::AltoCopa, o.copa.alto, false}},
                              de);
        break;
    case TipoObstaculo::Malla:
        if (o.fichero.empty()) {
            r = Rechazo(CampoObstaculo::Fichero, de, "no puede estar vacío.");
        } else if (!TextoDeUnaLinea(o.fichero)) {
            r = Rechazo(CampoObstaculo::Fichero, de,
                        "debe ser texto UTF-8 válido de una línea, sin tabuladores ni caracteres "
                        "de control.");
        } else if (o.malla) {
            const CMalla& m = *o.malla;
            // The count goes first, so an oversized mesh is refused without walking through its
            // vertices and faces.
            if (m.numCaras() > kMaximoTriangulosObstaculo) {
                r = Rechazo(CampoObstaculo::Malla, de,
                            "tiene " + std::to_string(m.numCaras()) +
                                " triángulos; caben como mucho " +
                                std::to_string(kMaximoTriangulosObstaculo) + ".");
                break;
            }
            for (const Vector3& v : m.vertices) {
                // Measured in the file's own units, before any scaling: in millimetres the limit
                // of 1000000000 is 1000 km.
                if (!std::isfinite(v[0]) || !std::isfinite(v[1]) || !std::isfinite(v[2]) ||
                    NormaMaxima(v) > 1e9) {
                    r = Rechazo(CampoObstaculo::Malla, de,
                                "tiene un vértice que no es un número válido o está a más de "
                                "1000000000 unidades.");
                    // Leaves only the vertex loop; the test of `r` after it is what leaves the
                    // switch and keeps the face check from replacing the message.
                    break;
                }
            }
            if (r) {
                break;
            }
            for (const auto& c : m.caras) {
                for (const int i : c) {
                    // With 8 vertices the valid indices are 0 to 7. Whoever follows a face to its
                    // corners relies on this.
                    if (i < 0 || i >= m.numVertices()) {
                        r = Rechazo(CampoObstaculo::Malla, de,
                                    "tiene un triángulo con un vértice que no existe.");
                        break;
                    }
                }
                // The break above leaves just the three corners of one face; this one ends the
                // walk over the faces.
                if (r) {
                    break;
                }
            }
        }
        break;
    }
    if (r) {
        return r;
    }
    // The clearance is common to every kind and is checked last, once the kind's own values are
    // right. With 0 the layout may come right up to the footprint.
    return PrimeraMedidaMala({{CampoObstaculo::Holgura, o.holgura, true}}, de);
}

std::optional<ObstaculoRechazado> ValidarRetranqueos(const Retranqueos& retranqueos,
                                                     int vertiente) {
    // A setback has no obstacle to name, so the slope goes in the brackets: "Retranqueo del alero
    // (Vertiente Derecha)". Any number other than 0 is taken as the left slope.
    return PrimeraMedidaMala(
        {{CampoObstaculo::RetranqueoAlero, retranqueos.alero, true},
         {CampoObstaculo::RetranqueoCumbrera, retranqueos.cumbrera, true},
         {CampoObstaculo::RetranqueoHastialOrigen, retranqueos.hastialOrigen, true},
         {CampoObstaculo::RetranqueoHastialFinal, retranqueos.hastialFinal, true}},
        vertiente == 0 ? "Vertiente Derecha" : "Vertiente Izquierda");
}

} // namespace modelo
