// Writing the scene's meshes, placed in the world, as OBJ groups, and their colours as MTL.
#include "modelo/ficheros/EscenaObj.h"

#include "modelo/ficheros/EscrituraSegura.h"
#include "modelo/geometria/Colocacion.h"

#include <charconv>
#include <cstdio>

namespace modelo {

namespace {

namespace fs = std::filesystem;

// Indexed like kGruposPaneles, 0 right and 1 left, so one index in the slope loop picks both the
// body and its group name.
constexpr std::array<int, 2> kCuerpos{kCuerpoVertienteDerecha, kCuerpoVertienteIzquierda};
// These names go into the OBJ's `usemtl` lines and the MTL's `newmtl` lines; a viewer matches them
// by text, so both writers take them from here.
constexpr const char* kMaterialPared = "pared";
constexpr const char* kMaterialTejado = "tejado";
// When the scene's colour table has no colour of its own for them.
constexpr Color kColorObstaculosPorDefecto{0.55f, 0.45f, 0.35f};

void Numero(std::string& s, double x, int decimales) {
    char texto[64];
    // A rounding to zero from below keeps no sign: "-0.000000" would not come back as written.
    const double valor = x == 0.0 ? 0.0 : x;
    // Unlike printf, std::to_chars ignores the locale, so the decimal mark stays a point.
    const auto r =
        std::to_chars(texto, texto + sizeof texto, valor, std::chars_format::fixed, decimales);
    std::string_view escrito(texto, static_cast<std::size_t>(r.ptr - texto));
    // With six decimals -0.0000001 comes out as "-0.000000": nothing but sign, zeros and point, so
    // the sign goes. "-0.500000" holds a 5 and keeps it.
    if (escrito.find_first_not_of("-0.") == std::string_view::npos) {
        escrito.remove_prefix(escrito.front() == '-' ? 1 : 0);
    }
    s += escrito;
}

// The longest 64-bit value takes 20 characters with its sign, so the buffer cannot run short.
void Entero(std::string& s, long long n) {
    char texto[24];
    const auto r = std::to_chars(texto, texto + sizeof texto, n);
    s.append(texto, r.ptr);
}

// The vertices of `malla` placed by `colocacion`; returns the index of the first, from 1.
long long Vertices(std::string& s, const CMalla& malla, const CColocacion& colocacion,
                   long long& siguiente) {
    // OBJ numbers vertices through the whole file, not by group, so `siguiente` runs on from body
    // to body: after a first mesh of 10 vertices the next one starts at 11.
    const long long primero = siguiente;
    for (const Vector3& v : malla.vertices) {
        const Vector3 p = colocacion.Punto(v);
        s += "v ";
        Numero(s, p[0], 6);
        s += ' ';
        Numero(s, p[1], 6);
        s += ' ';
        Numero(s, p[2], 6);
        s += '\n';
    }
    siguiente += malla.numVertices();
    return primero;
}

// A mesh counts its vertices from 0, so adding the body's first index gives the file's: 0, 1, 2
// with `primero` 11 becomes "f 11 12 13".
void Cara(std::string& s, const std::array<int, 3>& cara, long long primero) {
    s += 'f';
    for (const int i : cara) {
        s += ' ';
        Entero(s, primero + i);
    }
    s += '\n';
}

void Material(std::string& s, const char* nombre, const Color& color) {
    s += "newmtl ";
    s += nombre;
    s += "\nKd ";
    for (int k = 0; k < 3; ++k) {
        Numero(s, color[k], 6);
        s += k < 2 ? " " : "\n";
    }
    // Black ambient and specular leave the diffuse colour alone to show; `d 1` is fully opaque.
    s += "Ka 0.000000 0.000000 0.000000\nKs 0.000000 0.000000 0.000000\nd 1.000000\nillum 1\n\n";
}

} // namespace

// "nave.obj" gives "nave.mtl". A path already ending in ".mtl" comes back unchanged, which
// EscribirEscenaObj refuses.
fs::path RutaMateriales(const fs::path& ruta) {
    fs::path mtl = ruta;
    mtl.replace_extension(".mtl");
    return mtl;
}

// Needs a scene in `escenario.escena`, which is dereferenced unchecked. Each body's vertices are
// written before its faces, since the faces need the index Vertices returns.
std::string TextoEscenaObj(const CEscenario& escenario, std::string_view nombreMtl) {
    const CEscena& escena = *escenario.escena;
    std::string s;
    std::size_t caras = 0;
    for (const CMalla& m : escena.mallas) {
        caras += m.caras.size();
    }
    // About 30 bytes a vertex line and 20 a face line: one allocation for a large roof.
    s.reserve(64 * caras + 256);
    s += "# TolveaPaneles: la escena en metros, z hacia arriba, x hacia el sur, y hacia el "
         "oeste.\nmtllib ";
    s += nombreMtl;
    s += '\n';
    long long siguiente = 1;

    const CMalla& nave = escena.mallas[escena.mallaCuerpo[kCuerpoNave]];
    // Written once, ahead of both colour passes, which share these vertices.
    const long long primeroNave = Vertices(s, nave, escena.ColocacionDe(kCuerpoNave), siguiente);
    s += "g ";
    s += kGrupoNave;
    s += '\n';
    // The walls, then the roof: one `usemtl` for each colour.
    for (const int color : {static_cast<int>(kColorPared), static_cast<int>(kColorTejado)}) {
        // `usemtl` waits for the first face of the colour, so a colour without faces names no
        // material.
        bool abierto = false;
        for (int f = 0; f < nave.numCaras(); ++f) {
            // Whatever is not roof colour counts as wall, so each face is written in exactly one
            // of the two passes.
            if ((nave.colorCara[f] == kColorTejado) != (color == kColorTejado)) {
                continue;
            }
            if (!abierto) {
                s += "usemtl ";
                s += color == kColorTejado ? kMaterialTejado : kMaterialPared;
                s += '\n';
                abierto = true;
            }
            Cara(s, nave.caras[f], primeroNave);
        }
    }
    for (int v = 0; v < 2; ++v) {
        const int cuerpo = kCuerpos[v];
        const CMalla& malla = escena.mallas[escena.mallaCuerpo[cuerpo]];
        const long long primero = Vertices(s, malla, escena.ColocacionDe(cuerpo), siguiente);
        s += "g ";
        s += kGruposPaneles[v];
        s += "\nusemtl ";
        s += kGruposPaneles[v];
        s += '\n';
        for (const auto& cara : malla.caras) {
            Cara(s, cara, primero);
        }
    }
    // Every obstacle's body as the scene holds it, one after another in the one group.
    bool grupo = false;
    for (int i = 0; i < escena.numObstaculos(); ++i) {
        const int cuerpo = kPrimerObstaculo + i;
        const CMalla& malla = escena.mallas[escena.mallaCuerpo[cuerpo]];
        // Skipped before Vertices, so `siguiente` stays put. The number written below is still the
        // obstacle's position: with the second one empty, the comments read 1 and 3.
        if (malla.caras.empty()) {
            continue;
        }
        s += "# ";
        Entero(s, static_cast<long long>(i) + 1);
        // A body with no matching entry in `obstaculos` gets its number alone.
        if (static_cast<std::size_t>(i) < escenario.obstaculos.size()) {
            s += ": ";
            // One line whatever the name holds.
            for (const char c : escenario.obstaculos[i].nombre) {
                // A line break would end the OBJ comment and leave the rest of the name to be read
                // as a statement.
                s += c == '\n' || c == '\r' ? ' ' : c;
            }
        }
        s += '\n';
        const long long primero = Vertices(s, malla, escena.ColocacionDe(cuerpo), siguiente);
        // Opened by the first obstacle that has faces; the later ones join it.
        if (!grupo) {
            s += "g ";
            s += kGrupoObstaculos;
            s += "\nusemtl ";
            s += kGrupoObstaculos;
            s += '\n';
            grupo = true;
        }
        for (const auto& cara : malla.caras) {
            Cara(s, cara, primero);
        }
    }
    return s;
}

std::string TextoMaterialesObj(const CEscenario& escenario) {
    const std::vector<Color>& colores = escenario.escena->colores;
    std::string s = "# TolveaPaneles: los colores de la escena.\n";
    Material(s, kMaterialPared, colores[kColorPared]);
    Material(s, kMaterialTejado, colores[kColorTejado]);
    // Both slopes take the one panel colour, but under two names, matching the `usemtl` of their
    // groups.
    for (const char* grupo : kGruposPaneles) {
        Material(s, grupo, colores[kColorPanel]);
    }
    // The table may stop short of the obstacle colour, so its size is checked before indexing.
    if (escenario.escena->numObstaculos() > 0) {
        Material(s, kGrupoObstaculos,
                 colores.size() > static_cast<std::size_t>(kColorObstaculo)
                     ? colores[kColorObstaculo]
                     : kColorObstaculosPorDefecto);
    }
    return s;
}

std::string EscribirEscenaObj(const CEscenario& escenario, const fs::path& ruta) {
    const fs::path mtl = RutaMateriales(ruta);
    // Checked before any text is built: with one destination for both, the second rename would
    // replace the first file.
    if (MismoDestino(ruta, mtl)) {
        return "el fichero OBJ y el de materiales serían el mismo: la salida debe terminar en "
               ".obj.";
    }
    // Only the file name goes into `mtllib`, as the two files lie side by side; the pair can be
    // moved together.
    const std::string obj = TextoEscenaObj(escenario, mtl.filename().string());
    const std::string materiales = TextoMaterialesObj(escenario);
    const FicheroPorEscribir ficheros[] = {{ruta, obj}, {mtl, materiales}};
    int causa = 0;
    const ResultadoEscritura r = EscribirFicherosSeguros(ficheros, &causa);
    // Empty on success; otherwise `causa`, when not 0, adds the system's own reason to the
    // message.
    return DescribirEscritura(r, causa);
}

} // namespace modelo
