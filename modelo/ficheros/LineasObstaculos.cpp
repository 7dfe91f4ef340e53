// Writing and reading the setbacks line and the obstacle lines of the scenario file.
#include "modelo/ficheros/LineasObstaculos.h"

#include "modelo/escenario/ValidacionEscenario.h"
#include "modelo/texto/LecturaValores.h"
#include "modelo/texto/SeisDecimales.h"

#include <optional>
#include <vector>

namespace modelo {

namespace {

// Splits at every tab, keeping empty fields, so that an empty value still yields one field. The
// views point into the line, which must outlive them.
std::vector<std::string_view> Campos(std::string_view linea) {
    std::vector<std::string_view> campos;
    for (std::size_t corte; (corte = linea.find('\t')) != std::string_view::npos;) {
        campos.push_back(linea.substr(0, corte));
        linea.remove_prefix(corte + 1);
    }
    campos.push_back(linea);
    return campos;
}

// The tab goes before the number, so a call can follow any field already written. A line that
// starts with a number has to drop that first tab, as TextoRetranqueos does.
void Numero(std::string& texto, double valor) {
    texto += '\t';
    EscribirSeisDecimales(texto, valor);
}

// The fields of one line, handed out in order, with the first refusal.
class Lector {
public:
    // Keeps views of the line, not copies, so the text behind `valor` must live as long as the
    // reader.
    explicit Lector(std::string_view valor) : campos_(Campos(valor)) {}

    // The reason doubles as the failure flag, so every refusal must set a text that is not empty.
    bool Fallo() const { return !motivo_.empty(); }
    const std::string& Motivo() const { return motivo_; }

    // Once something has failed this hands out nothing and leaves the reason alone. Callers can
    // therefore read a whole line in sequence and look at Fallo once at the end, and the message
    // is that of the first bad field. An empty field is not a missing one: it is handed out as it
    // is.
    std::string_view Texto(const char* que) {
        if (Fallo()) {
            return {};
        }
        if (siguiente_ >= campos_.size()) {
            motivo_ = std::string("falta ") + que + ".";
            return {};
        }
        return campos_[siguiente_++];
    }

    // The 0.0 returned on a refusal is a filler, so the value means something only while Fallo is
    // false.
    double Real(const char* que) {
        const std::string_view t = Texto(que);
        if (Fallo()) {
            return 0.0;
        }
        const std::optional<double> v = LeerReal(t);
        if (!v) {
            motivo_ = std::string(que) + ": " + CitarValor(t) + " " + MotivoNumeroNoValido(t);
            return 0.0;
        }
        return *v;
    }

    // The index of the word among `palabras`.
    template <std::size_t N>
    int Palabra(const char* que, const std::array<std::string_view, N>& palabras) {
        const std::string_view t = Texto(que);
        if (Fallo()) {
            return 0;
        }
        // The match is exact, capitals included, and the position found is what callers cast to
        // their enumeration.
        for (std::size_t i = 0; i < N; ++i) {
            if (t == palabras[i]) {
                return static_cast<int>(i);
            }
        }
        std::string admitidas;
        for (std::size_t i = 0; i < N; ++i) {
            // Builds the list of accepted words: the first opens the quotes, the last is joined
            // with "o", those between with a comma. With three words it reads «m», «cm» o «mm»,
            // the closing quote coming from the line below.
            admitidas += (i == 0 ? "«" : i + 1 == N ? "» o «" : "», «") + std::string(palabras[i]);
        }
        motivo_ = std::string(que) + ": " + CitarValor(t) + " no es ninguno de " + admitidas + "».";
        // Index 0 is also a valid word, so only Fallo tells a refusal from a match.
        return 0;
    }

    void Fin() {
        // Call it after the last expected field. It stays quiet after an earlier failure, so the
        // first reason is kept, and otherwise quotes the first field left over.
        if (!Fallo() && siguiente_ != campos_.size()) {
            motivo_ = "sobran valores al final: " + CitarValor(campos_[siguiente_]) + ".";
        }
    }

private:
    std::vector<std::string_view> campos_;
    std::size_t siguiente_ = 0;
    std::string motivo_;
};

// In these tables the position of a word is the enumerator's value, both when writing and when
// reading, so their order must follow that of the enumerations. Changing a word changes the file
// format.
constexpr std::array<std::string_view, 5> kTipos{"Caja", "Peto", "Cilindro", "Arbol", "Malla"};
constexpr std::array<std::string_view, 3> kApoyos{"Suelo", "VertienteDerecha",
                                                  "VertienteIzquierda"};
constexpr std::array<std::string_view, 2> kFormas{"Elipsoide", "Cono"};
constexpr std::array<std::string_view, 3> kUnidades{"m", "cm", "mm"};
constexpr std::array<std::string_view, 2> kEjes{"Z", "Y"};

// The reverse of Lector::Palabra: the enumerator's value is the index, and it must lie within the
// table.
template <class E, std::size_t N>
std::string_view Palabra(E valor, const std::array<std::string_view, N>& p) {
    return p[static_cast<std::size_t>(valor)];
}

} // namespace

std::string TextoRetranqueos(const std::array<Retranqueos, 2>& retranqueos) {
    std::string texto;
    for (const Retranqueos& r : retranqueos) {
        for (const double v : {r.alero, r.cumbrera, r.hastialOrigen, r.hastialFinal}) {
            Numero(texto, v);
        }
    }
    // Numero put a tab before the first value too; it goes here, leaving eight numbers and seven
    // tabs.
    return texto.substr(1);
}

Resultado<std::array<Retranqueos, 2>> LeerValorRetranqueos(std::string_view valor) {
    Lector l(valor);
    std::array<Retranqueos, 2> r{};
    for (int i = 0; i < 2; ++i) {
        const char* lado = i == 0 ? " (Vertiente Derecha)" : " (Vertiente Izquierda)";
        // The names are built in local strings because Real takes a plain pointer, which must stay
        // valid during the call.
        const std::string alero = std::string("el retranqueo del alero") + lado;
        const std::string cumbrera = std::string("el retranqueo de la cumbrera") + lado;
        const std::string origen = std::string("el retranqueo del hastial x = 0") + lado;
        const std::string final_ = std::string("el retranqueo del hastial x = largo") + lado;
        r[i].alero = l.Real(alero.c_str());
        r[i].cumbrera = l.Real(cumbrera.c_str());
        r[i].hastialOrigen = l.Real(origen.c_str());
        r[i].hastialFinal = l.Real(final_.c_str());
    }
    // Checks for leftovers before the single look at Fallo, which covers the eight reads and this
    // one.
    l.Fin();
    if (l.Fallo()) {
        return Resultado<std::array<Retranqueos, 2>>::Error(l.Motivo());
    }
    for (int i = 0; i < 2; ++i) {
        // Goes through pointers to round the four setbacks in place, before they are validated, so
        // that the check sees the values returned.
        for (double* v : {&r[i].alero, &r[i].cumbrera, &r[i].hastialOrigen, &r[i].hastialFinal}) {
            *v = RedondearComoFichero(*v);
        }
        if (auto malo = ValidarRetranqueos(r[i], i)) {
            return Resultado<std::array<Retranqueos, 2>>::Error("valor imposible. " +
                                                                malo->Mensaje());
        }
    }
    return r;
}

// The order of the fields here is the format, and LeerValorObstaculo reads them in the same order;
// a change in one needs the same change in the other.
std::string TextoObstaculo(const CObstaculo& o) {
    std::string texto(Palabra(o.tipo, kTipos));
    texto += '\t';
    texto += o.nombre;
    Numero(texto, o.holgura);
    // A parapet is placed by its edges, so its line ends here without support, position or
    // rotation.
    if (o.tipo == TipoObstaculo::Peto) {
        Numero(texto, o.alto);
        Numero(texto, o.grosor);
        texto += '\t';
        // One character per edge in a single field: right eave and gable x = 0 alone give "1010".
        for (const bool b : {o.bordes.aleroDerecho, o.bordes.aleroIzquierdo, o.bordes.hastialOrigen,
                             o.bordes.hastialFinal}) {
            texto += b ? '1' : '0';
        }
        return texto;
    }
    texto += '\t';
    texto += Palabra(o.apoyo, kApoyos);
    Numero(texto, o.x);
    Numero(texto, o.y);
    Numero(texto, o.rotacion);
    switch (o.tipo) {
    case TipoObstaculo::Caja:
        Numero(texto, o.largo);
        Numero(texto, o.ancho);
        Numero(texto, o.alto);
        break;
    case TipoObstaculo::Cilindro:
        Numero(texto, o.diametro);
        Numero(texto, o.alto);
        break;
    case TipoObstaculo::Arbol:
        Numero(texto, o.diametro);
        Numero(texto, o.alto);
        texto += '\t';
        texto += Palabra(o.copa.forma, kFormas);
        Numero(texto, o.copa.diametro);
        Numero(texto, o.copa.alto);
        break;
    case TipoObstaculo::Malla:
        texto += '\t';
        texto += Palabra(o.unidad, kUnidades);
        texto += '\t';
        texto += Palabra(o.eje, kEjes);
        texto += '\t';
        texto += o.fichero;
        break;
    case TipoObstaculo::Peto:
        break;
    }
    return texto;
}

// Reads the whole line through one Lector, then rounds and validates. After a refusal the
// remaining reads return fillers, which do no harm because the obstacle is discarded when Fallo is
// checked.
Resultado<CObstaculo> LeerValorObstaculo(std::string_view valor) {
    Lector l(valor);
    CObstaculo o;
    // An unknown word gives index 0, so the code goes on as if it were a box; the reads that
    // follow do nothing and the refusal of the kind is the one reported.
    o.tipo = static_cast<TipoObstaculo>(l.Palabra("el tipo", kTipos));
    o.nombre = std::string(l.Texto("el nombre"));
    o.holgura = l.Real("la holgura");
    if (o.tipo == TipoObstaculo::Peto) {
        o.alto = l.Real("el alto");
        o.grosor = l.Real("el grosor");
        const std::string_view bordes = l.Texto("los bordes");
        // After an earlier failure `bordes` is empty, and checking it would replace the first
        // reason with one about the edges.
        if (!l.Fallo()) {
            // The length must be known to be four before the characters are indexed below.
            if (bordes.size() != 4 || bordes.find_first_not_of("01") != std::string_view::npos) {
                return Resultado<CObstaculo>::Error(
                    "los bordes: " + CitarValor(bordes) +
                    " deben ser cuatro cifras 0 o 1 (alero derecho, alero izquierdo, hastial "
                    "x = 0, hastial x = largo).");
            }
            o.bordes = {bordes[0] == '1', bordes[1] == '1', bordes[2] == '1', bordes[3] == '1'};
        }
    } else {
        o.apoyo = static_cast<ApoyoObstaculo>(l.Palabra("el apoyo", kApoyos));
        o.x = l.Real("la x");
        o.y = l.Real("la y");
        o.rotacion = l.Real("la rotación");
        switch (o.tipo) {
        case TipoObstaculo::Caja:
            o.largo = l.Real("el largo");
            o.ancho = l.Real("el ancho");
            o.alto = l.Real("el alto");
            break;
        case TipoObstaculo::Cilindro:
            o.diametro = l.Real("el diámetro");
            o.alto = l.Real("el alto");
            break;
        case TipoObstaculo::Arbol:
            o.diametro = l.Real("el diámetro del tronco");
            o.alto = l.Real("el alto del tronco");
            o.copa.forma = static_cast<FormaCopa>(l.Palabra("la forma de la copa", kFormas));
            o.copa.diametro = l.Real("el diámetro de la copa");
            o.copa.alto = l.Real("el alto de la copa");
            break;
        case TipoObstaculo::Malla:
            o.unidad = static_cast<UnidadMalla>(l.Palabra("la unidad", kUnidades));
            o.eje = static_cast<EjeVerticalMalla>(l.Palabra("el eje vertical", kEjes));
            o.fichero = std::string(l.Texto("el fichero de la malla"));
            break;
        case TipoObstaculo::Peto:
            break;
        }
    }
    l.Fin();
    if (l.Fallo()) {
        return Resultado<CObstaculo>::Error(l.Motivo());
    }
    // Rounding comes before ValidarObstaculo, so that the obstacle accepted is the one returned.
    RedondearComoFichero(o);
    if (auto malo = ValidarObstaculo(o)) {
        return Resultado<CObstaculo>::Error("valor imposible. " + malo->Mensaje());
    }
    return o;
}

std::string RutaParaFichero(const std::string& fichero, const std::filesystem::path& carpeta) {
    const std::filesystem::path ruta(fichero);
    // A relative path, or a folder that is unknown or relative itself, gives no firm base for the
    // calculation, so the path stays as it is.
    if (!ruta.is_absolute() || carpeta.empty() || !carpeta.is_absolute()) {
        return fichero;
    }
    // Works on the text of the paths alone, without touching the disk or following links. In
    // folder /a/b, /a/b/mallas/x.stl becomes mallas/x.stl, while /a/c/x.stl would become
    // ../c/x.stl and is therefore kept whole.
    const std::filesystem::path relativa =
        ruta.lexically_normal().lexically_relative(carpeta.lexically_normal());
    // The empty test comes first because an empty path has no first component to compare.
    if (relativa.empty() || *relativa.begin() == "..") {
        return fichero;
    }
    return relativa.string();
}

} // namespace modelo
