// The shadow-mapped frame: the sun's depth map (kept while the sun and the arrays stay), then
// one camera pass whose shader lights each fragment fully where the map says the sun reaches
// and dimly elsewhere, the panels of a colour mode flat in their scale colour; with smooth edges,
// multisampled in a framebuffer of its own and resolved into the caller's, or laid by each face
// over its edges as it is drawn, or filtered over the finished frame.
#include "vista/Renderizador.h"

#include "modelo/geometria/Angulos.h"
#include "vista/Brujula.h"
#include "vista/CamaraVista.h"
#include "vista/EscalaColor.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <optional>

namespace vista {

namespace {

using modelo::CMatriz;
using modelo::Vector3;

// Largest first; the last one is what any GL with depth textures holds.
constexpr int kTamanosMapa[2] = {2048, 512};
constexpr GLfloat kCielo[4] = {0.0f, 0.5f, 1.0f, 1.0f};
// The fixed-function model the frame keeps: the GL's global ambient of 0.2, the light's
// ambient 0.25, and its diffuse 0.25 in shadow and 1 in the sun.
constexpr float kAmbienteGlobal = 0.2f;
constexpr float kLuzAmbiente = 0.25f;
constexpr float kLuzDifusaTenue = 0.25f;
constexpr float kLuzDifusaPlena = 1.0f;
constexpr GLfloat kColorSuelo[3] = {0.0f, 0.75f, 0.0f};
constexpr float kAnchoContorno = 3.0f;
// Room round the scene in the sun's view, so that its outermost corners fall inside the map.
constexpr double kMargenMapaEnRadios = 0.01;
// The map's texels need be no finer than this, in metres: what the whole map gives a hall of
// about 100 m. A smaller scene draws its sun's view into a corner of the map just large enough,
// a power of two and at least kLadoMinimoMapa, which a slider step redraws in a fraction of the
// time.
constexpr double kTexelMapa = 0.05;
constexpr int kLadoMinimoMapa = 512;

// Sun clip coordinates −1…1 to texture coordinates 0…1.
const CMatriz kMatrizSesgo({0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f,
                            0.5f, 0.5f, 0.5f, 1.0f});

// The light of the camera pass, shared by the frame's faces and the lines that lay them over
// their edges (kBordesVertices).
constexpr const char* kLuzVertices = R"(#version 120
uniform mat4 matrizSombra; // world to shadow-map texture coordinates: affine, w = 1
uniform vec3 haciaSol;     // eye space, unit
uniform bool sinLuz;       // the colour as it comes: panels of a colour mode
varying vec3 coordSombra;
varying vec3 color;
varying float difusa;      // n · l, or -1 for a colour as it comes
void Iluminar() {
    coordSombra = (matrizSombra * gl_Vertex).xyz;
    color = gl_Color.rgb;
    // Per vertex, as the fixed-function lighting: faces are flat, so per face.
    difusa = sinLuz ? -1.0 : max(dot(normalize(gl_NormalMatrix * gl_Normal), haciaSol), 0.0);
}
)";

constexpr const char* kSombreadorVertices = R"(
void main() {
    gl_Position = ftransform();
    Iluminar();
}
)";

// Whatever the sun's view does not hold is lit: outside its square of the map, and beyond its
// far plane where the map saw nothing nearer.
constexpr const char* kLuzFragmentos = R"(#version 120
uniform sampler2DShadow mapa;
uniform float ambiente;
uniform float difusaTenue;
uniform float difusaPlena;
uniform float limite; // the sun's view fills the map's corner [0, limite]²
varying vec3 coordSombra;
varying vec3 color;
varying float difusa;
vec3 Sombreado() {
    if (difusa < 0.0) {
        return color;
    }
    vec3 p = coordSombra;
    float luz = 1.0;
    if (all(greaterThanEqual(p.xy, vec2(0.0))) && all(lessThanEqual(p.xy, vec2(limite)))) {
        luz = shadow2D(mapa, vec3(p.xy, clamp(p.z, 0.0, 1.0))).r;
    }
    float d = luz > 0.5 ? difusaPlena : difusaTenue;
    return clamp(color * (ambiente + d * difusa), 0.0, 1.0);
}
)";

constexpr const char* kSombreadorFragmentos = R"(
void main() {
    gl_FragColor = vec4(Sombreado(), 1.0);
}
)";

// The edge filter over the whole frame, drawn as one quad over it, where the edges are too many
// to follow one by one. A pixel whose four neighbours span more than a share of the brightest is
// mixed with the neighbour across the edge, the more the less it is like the four: the step of a
// slanted edge takes a good share of the other side, a pixel along a straight edge little. A
// pixel of a surface with like neighbours keeps its colour.
constexpr const char* kFiltroVertices = R"(#version 120
void main() {
    gl_Position = gl_Vertex;
}
)";

constexpr const char* kFiltroFragmentos = R"(#version 120
uniform sampler2D imagen;
uniform vec2 pixel; // one pixel in texture coordinates
float Luma(vec3 c) {
    return dot(c, vec3(0.299, 0.587, 0.114));
}
void main() {
    vec2 uv = gl_FragCoord.xy * pixel;
    vec3 m = texture2D(imagen, uv).rgb;
    vec3 n = texture2D(imagen, uv + vec2(0.0, pixel.y)).rgb;
    vec3 s = texture2D(imagen, uv - vec2(0.0, pixel.y)).rgb;
    vec3 e = texture2D(imagen, uv + vec2(pixel.x, 0.0)).rgb;
    vec3 o = texture2D(imagen, uv - vec2(pixel.x, 0.0)).rgb;
    float lm = Luma(m);
    float ln = Luma(n);
    float ls = Luma(s);
    float le = Luma(e);
    float lo = Luma(o);
    float minimo = min(lm, min(min(ln, ls), min(le, lo)));
    float maximo = max(lm, max(max(ln, ls), max(le, lo)));
    float rango = maximo - minimo;
    // Across the edge: up or down where the luma bends more that way than sideways.
    bool horizontal = abs(ln + ls - 2.0 * lm) >= abs(le + lo - 2.0 * lm);
    vec3 otro = horizontal ? (abs(ln - lm) >= abs(ls - lm) ? n : s)
                           : (abs(le - lm) >= abs(lo - lm) ? e : o);
    float diferencia = clamp(abs(0.25 * (ln + ls + le + lo) - lm) / max(rango, 1e-4), 0.0, 1.0);
    float mezcla = rango < max(1.0 / 24.0, 0.125 * maximo)
                       ? 0.0 : 0.375 * smoothstep(0.0, 1.0, diferencia);
    gl_FragColor = vec4(mix(m, otro, mezcla), 1.0);
}
)";

// The edges smoothed as the frame is drawn: each face lays itself, lit as the frame lights it,
// over the pixels just beyond each of its edges, as a line drawn where the frame's depth shows
// it, blended by the share of the pixel's square that the face covers. The vertex stage has both
// ends of the edge and the face's third corner, and gives the fragments the edge's line in
// window pixels, scaled so that it reads the distance across (above or below for an edge nearer
// the horizontal, else beside) and positive beyond the face: the same from either end, since the
// coordinate across has coefficient ±1. Between two faces turned to the eye each lays its share
// over the other's pixels, which is the mean over the pixel. A face with nothing of its own
// beyond the edge (an outline, or a panel's side over the roof) cannot take the far side's share
// from its own pixels, which it fills: it lays half as much again as its share beyond, so that
// from one pixel to the next the edge steps by a quarter at most, as with four samples. A face
// turned away from the eye at an edge of two faces lays nothing: the other hides it.
constexpr const char* kBordesVertices = R"(
attribute vec3 otroExtremo;
attribute vec3 tercero;    // the face's third corner
attribute vec3 normalOtra; // of the face across the edge
attribute float cerrada;   // 1 where there is one
uniform vec2 medio;        // half the frame in pixels
uniform bool ortografica;
varying vec3 recta;
varying float reparto;     // of the share laid: 0, 1 or 1.5
// p moved along the edge to the near plane, where it lies behind it and q does not.
vec4 Delante(vec4 p, vec4 q) {
    float dp = p.z + p.w;
    float dq = q.z + q.w;
    return dp < 0.0 && dq > 0.0 ? mix(p, q, dp / (dp - dq)) : p;
}
vec2 Ventana(vec4 p) {
    return (p.xy / p.w + 1.0) * medio;
}
bool DeFrente(vec3 normal, vec3 punto) {
    vec3 n = gl_NormalMatrix * normal;
    return ortografica ? n.z > 0.0 : dot(n, punto) < 0.0;
}
void main() {
    gl_Position = ftransform();
    Iluminar();
    vec4 a = Delante(gl_Position, gl_ModelViewProjectionMatrix * vec4(otroExtremo, 1.0));
    vec4 b = Delante(gl_ModelViewProjectionMatrix * vec4(otroExtremo, 1.0), gl_Position);
    vec4 c = gl_ModelViewProjectionMatrix * vec4(tercero, 1.0);
    vec2 pa = Ventana(a);
    vec2 d = Ventana(b) - pa;
    // A point inside the face, in front of the near plane.
    vec4 m = 0.5 * (a + b);
    float dm = m.z + m.w;
    float dc = c.z + c.w;
    vec2 dentro = Ventana(mix(m, c, dc > 0.0 ? 0.5 : 0.5 * dm / (dm - dc)));
    if (max(abs(d.x), abs(d.y)) < 1e-6) {
        recta = vec3(0.0, 1.0, 0.0); // a point: nothing beyond it
    } else if (abs(d.x) >= abs(d.y)) {
        float k = d.y / d.x;
        recta = vec3(-k, 1.0, pa.x * k - pa.y);
    } else {
        float k = d.x / d.y;
        recta = vec3(1.0, -k, pa.y * k - pa.x);
    }
    float lado = dot(recta.xy, dentro) + recta.z;
    if (lado > 0.0) {
        recta = -recta;
    }
    vec3 punto = (gl_ModelViewMatrix * vec4(0.5 * (gl_Vertex.xyz + otroExtremo), 1.0)).xyz;
    bool propia = DeFrente(gl_Normal, punto);
    bool otra = DeFrente(normalOtra, punto);
    reparto = abs(lado) < 0.05 || max(abs(d.x), abs(d.y)) < 1e-6 ? 0.0
            : cerrada < 0.5 ? 1.5 : (!propia ? 0.0 : (otra ? 1.0 : 1.5));
    if (reparto == 0.0) {
        gl_Position = vec4(0.0, 0.0, 2.0, 1.0); // beyond the far plane: not drawn
        return;
    }
    // Half a pixel beyond the face, across: the line's pixels are those whose centres lie
    // between the edge and one pixel beyond it, each the one of its column (or row) that the face
    // reaches into. In clip coordinates, so that it holds along the line however it is clipped.
    vec2 fuera = abs(recta.y) >= abs(recta.x) ? vec2(0.0, 0.5 * recta.y) : vec2(0.5 * recta.x, 0.0);
    gl_Position.xy += fuera / medio * gl_Position.w;
}
)";

// Across the pixel's column (or row), the face reaches 0.5 − d ± pendiente / 2 into its square
// from the near side, at most 1: the mean of that, clamped at 0, is the share it covers.
constexpr const char* kBordesFragmentos = R"(
varying vec3 recta;
varying float reparto;
void main() {
    float d = dot(recta.xy, gl_FragCoord.xy) + recta.z;
    if (reparto < 0.5 || d <= 0.0) {
        discard;
    }
    float pendiente = min(abs(recta.x), abs(recta.y));
    float bajo = 0.5 - d - 0.5 * pendiente;
    float alto = bajo + pendiente;
    float parte = pendiente > 1e-3
        ? 0.5 * (max(alto, 0.0) * max(alto, 0.0) - max(bajo, 0.0) * max(bajo, 0.0)) / pendiente
        : max(0.5 - d, 0.0);
    float alfa = min(reparto * parte, 1.0);
    if (alfa <= 0.0) {
        discard;
    }
    gl_FragColor = vec4(Sombreado(), alfa);
}
)";

// As gluPerspective, through glFrustum.
void Perspectiva(double aspecto, double cerca, double lejos) {
    const double alto = cerca * std::tan(modelo::GradosARadianes(kCampoVerticalGrados) / 2.0);
    glFrustum(-alto * aspecto, alto * aspecto, -alto, alto, cerca, lejos);
}

bool Normalizar(Vector3& v) {
    const double n = modelo::Modulo(v);
    if (n == 0.0) {
        return false;
    }
    for (double& c : v) {
        c /= n;
    }
    return true;
}

// As gluLookAt towards the origin, in double precision. When the look direction is parallel to
// `arriba`, `arribaAlternativo` takes its place, so the sun overhead still gives a rotation.
// An eye at the centre has no direction: the identity.
std::array<double, 16> MirarAlOrigen(const Vector3& ojo, const Vector3& arriba,
                                     const Vector3& arribaAlternativo) {
    Vector3 adelante{-ojo[0], -ojo[1], -ojo[2]};
    if (!Normalizar(adelante)) {
        return {1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0};
    }
    Vector3 lado = modelo::ProductoVectorial(adelante, arriba);
    if (modelo::Modulo(lado) < 1e-9) {
        lado = modelo::ProductoVectorial(adelante, arribaAlternativo);
    }
    Normalizar(lado);
    const Vector3 a = modelo::ProductoVectorial(lado, adelante);
    const Vector3 atras{-adelante[0], -adelante[1], -adelante[2]};
    return {lado[0],
            a[0],
            atras[0],
            0.0,
            lado[1],
            a[1],
            atras[1],
            0.0,
            lado[2],
            a[2],
            atras[2],
            0.0,
            -modelo::ProductoEscalar(lado, ojo),
            -modelo::ProductoEscalar(a, ojo),
            -modelo::ProductoEscalar(atras, ojo),
            1.0};
}

Vector3 AOjo(const std::array<double, 16>& m, const Vector3& p) {
    Vector3 e{};
    for (int f = 0; f < 3; ++f) {
        e[f] = m[f] * p[0] + m[4 + f] * p[1] + m[8 + f] * p[2] + m[12 + f];
    }
    return e;
}

void DibujarSuelo(double radio, double alturaCentro) {
    const double l = kSueloEnRadios * radio;
    const double z = -alturaCentro;
    glColor3fv(kColorSuelo);
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glVertex3d(-l, -l, z);
    glVertex3d(l, -l, z);
    glVertex3d(l, l, z);
    glVertex3d(-l, l, z);
    glEnd();
}

// Saves what the frame touches and gives it back on leaving, so that the caller's next draw
// (the widget's, Qt's compositing) finds the GL as it left it. The framebuffer is the caller's
// `destino` afterwards.
class CEstadoGlGuardado {
public:
    explicit CEstadoGlGuardado(unsigned destino) : destino(destino) {
        glGetIntegerv(GL_CURRENT_PROGRAM, &programa);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &arrayVertices);
        glUseProgram(0);
        glBindVertexArray(0);
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
        for (const GLenum modo : kPilas) {
            glMatrixMode(modo);
            glPushMatrix();
        }
    }
    ~CEstadoGlGuardado() {
        for (const GLenum modo : kPilas) {
            glMatrixMode(modo);
            glPopMatrix();
        }
        glPopClientAttrib();
        glPopAttrib();
        glBindVertexArray(static_cast<GLuint>(arrayVertices));
        glUseProgram(static_cast<GLuint>(programa));
        glBindFramebuffer(GL_FRAMEBUFFER, destino);
    }
    CEstadoGlGuardado(const CEstadoGlGuardado&) = delete;
    CEstadoGlGuardado& operator=(const CEstadoGlGuardado&) = delete;

private:
    static constexpr GLenum kPilas[3] = {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW};
    unsigned destino;
    GLint programa = 0;
    GLint arrayVertices = 0;
};

// State the caller may have left that this frame does not use.
void EstadoNeutro() {
    for (const GLenum capacidad : {GL_BLEND, GL_CULL_FACE, GL_SCISSOR_TEST, GL_STENCIL_TEST, GL_FOG,
                                   GL_ALPHA_TEST, GL_LIGHTING, GL_TEXTURE_2D, GL_TEXTURE_GEN_S,
                                   GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R, GL_TEXTURE_GEN_Q}) {
        glDisable(capacidad);
    }
    glActiveTexture(GL_TEXTURE0);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glDepthRange(0.0, 1.0);
    glDepthMask(GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

bool VersionSuficiente() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int mayor = 0;
    if (version == nullptr || std::sscanf(version, "%d", &mayor) != 1) {
        return false;
    }
    if (mayor >= 3) {
        return true;
    }
    const auto* extensiones = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return mayor >= 2 && extensiones != nullptr &&
           std::strstr(extensiones, "GL_ARB_framebuffer_object");
}

// A depth texture of lado × lado on a framebuffer of its own: a window smaller than the map
// would otherwise leave part of it undefined. False when the GL cannot complete it.
bool CrearMapa(int lado, unsigned& textura, unsigned& framebuffer) {
    glGenTextures(1, &textura);
    glBindTexture(GL_TEXTURE_2D, textura);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, lado, lado, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Beyond the map the border's depth 1 compares as lit.
    constexpr GLfloat kBorde[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, kBorde);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_INTENSITY);

    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, textura, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool completo = glGetError() == GL_NO_ERROR &&
                          glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!completo) {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &textura);
        framebuffer = textura = 0;
    }
    return completo;
}

// Compiles one stage; empty on success, else the GL's log.
std::string Compilar(GLenum tipo, std::initializer_list<const char*> fuentes, GLuint& sombreador) {
    sombreador = glCreateShader(tipo);
    glShaderSource(sombreador, static_cast<GLsizei>(fuentes.size()), fuentes.begin(), nullptr);
    glCompileShader(sombreador);
    GLint bien = GL_FALSE;
    glGetShaderiv(sombreador, GL_COMPILE_STATUS, &bien);
    if (bien == GL_TRUE) {
        return {};
    }
    char registro[1024] = {};
    glGetShaderInfoLog(sombreador, sizeof registro, nullptr, registro);
    return registro[0] != '\0' ? registro : "sin detalles";
}

// A program of the two stages, each of its sources in turn; 0, with the reason in `error`, when
// the GL refuses it.
GLuint CrearPrograma(std::initializer_list<const char*> fuenteVertices,
                     std::initializer_list<const char*> fuenteFragmentos, std::string& error) {
    GLuint vertices = 0;
    GLuint fragmentos = 0;
    error = Compilar(GL_VERTEX_SHADER, fuenteVertices, vertices);
    if (error.empty()) {
        error = Compilar(GL_FRAGMENT_SHADER, fuenteFragmentos, fragmentos);
    }
    GLuint programa = 0;
    if (error.empty()) {
        programa = glCreateProgram();
        glAttachShader(programa, vertices);
        glAttachShader(programa, fragmentos);
        glLinkProgram(programa);
        GLint bien = GL_FALSE;
        glGetProgramiv(programa, GL_LINK_STATUS, &bien);
        if (bien != GL_TRUE) {
            char registro[1024] = {};
            glGetProgramInfoLog(programa, sizeof registro, nullptr, registro);
            error = registro[0] != '\0' ? registro : "sin detalles";
            glDeleteProgram(programa);
            programa = 0;
        }
    }
    // Attached shaders live on with the program.
    glDeleteShader(vertices);
    glDeleteShader(fragmentos);
    return programa;
}

GLint Uniforme(GLuint programa, const char* nombre) {
    return glGetUniformLocation(programa, nombre);
}

} // namespace

bool CRenderizador::Inicializar(std::string& error) {
    Liberar();
    if (glGetString(GL_VERSION) == nullptr) {
        error = "No hay ningún contexto OpenGL activo.";
        return false;
    }
    if (!VersionSuficiente()) {
        error = "El OpenGL de este equipo (" +
                std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) +
                ") no admite framebuffers propios para el mapa de sombras.";
        return false;
    }
    GLint texturaPrevia = 0;
    GLint framebufferPrevio = 0;
    GLint maximo = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texturaPrevia);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebufferPrevio);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maximo);
    // Errors left by others must not be taken for the map's; a lost context keeps one forever.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    for (const int lado : kTamanosMapa) {
        if (lado <= maximo && CrearMapa(lado, texturaProfundidad, framebufferSombra)) {
            tamanoMapa = lado;
            break;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebufferPrevio));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texturaPrevia));
    if (tamanoMapa == 0) {
        error = "No se puede preparar el mapa de sombras: el OpenGL de este equipo no completa "
                "su framebuffer.";
        return false;
    }
    std::string registro;
    programa = CrearPrograma({kLuzVertices, kSombreadorVertices},
                             {kLuzFragmentos, kSombreadorFragmentos}, registro);
    if (programa == 0) {
        error = "No se pueden preparar los sombreadores de la vista: " + registro;
        Liberar();
        return false;
    }
    glGenBuffers(static_cast<GLsizei>(buffersGl.size()), buffersGl.data());

    GLint muestras = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &muestras);
    const auto* nombre = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    suavizado = ElegirSuavizado(nombre != nullptr ? nombre : "", static_cast<int>(muestras));
    if (suavizado.metodo == MetodoSuavizado::Filtro) {
        // Without the filter the edges stay as drawn: the frame itself does not need it.
        programaFiltro = CrearPrograma({kFiltroVertices}, {kFiltroFragmentos}, registro);
        programaBordes = CrearPrograma({kLuzVertices, kBordesVertices},
                                       {kLuzFragmentos, kBordesFragmentos}, registro);
        // An attribute the compiler found it could do without has no location (-1).
        const char* const nombres[4] = {"otroExtremo", "tercero", "normalOtra", "cerrada"};
        for (std::size_t k = 0; k < atributosBordes.size() && programaBordes != 0; ++k) {
            atributosBordes[k] = glGetAttribLocation(programaBordes, nombres[k]);
        }
        if (programaFiltro == 0 || programaBordes == 0) {
            for (unsigned* p : {&programaFiltro, &programaBordes}) {
                if (*p != 0) {
                    glDeleteProgram(*p);
                }
                *p = 0;
            }
            suavizado = {};
        }
    }
    return true;
}

void CRenderizador::Liberar() {
    if (framebufferSombra != 0) {
        glDeleteFramebuffers(1, &framebufferSombra);
    }
    if (texturaProfundidad != 0) {
        glDeleteTextures(1, &texturaProfundidad);
    }
    if (programa != 0) {
        glDeleteProgram(programa);
    }
    if (buffersGl[0] != 0) {
        glDeleteBuffers(static_cast<GLsizei>(buffersGl.size()), buffersGl.data());
    }
    for (const unsigned p : {programaFiltro, programaBordes}) {
        if (p != 0) {
            glDeleteProgram(p);
        }
    }
    LiberarIntermedio();
    if (bordes.buffers[0] != 0) {
        glDeleteBuffers(static_cast<GLsizei>(bordes.buffers.size()), bordes.buffers.data());
    }
    bordes = {};
    programaFiltro = 0;
    programaBordes = 0;
    atributosBordes = {-1, -1, -1, -1};
    coloresPaneles = {};
    suavizado = {};
    tamanoMapa = 0;
    framebufferSombra = 0;
    texturaProfundidad = 0;
    programa = 0;
    buffersGl = {};
    buffersSubidos = nullptr;
    generacionSubida = 0;
    datosSubidos = nullptr;
    triangulosSubidos = 0;
    ladoMapa = 0;
    mapaValido = false;
    coloresValidos = false;
    claveColores = {};
}

void CRenderizador::SubirBuffers(const modelo::CBuffersRender& buffers) {
    // The address and the fill count name the arrays; the block address and size guard against
    // another arrays object that comes to live where a destroyed one was.
    if (buffersSubidos == &buffers && generacionSubida == buffers.generacion &&
        datosSubidos == buffers.bufferVertices.data() &&
        triangulosSubidos == buffers.numTriangulos()) {
        return;
    }
    const auto subir = [](GLenum destino, GLuint nombre, const auto& v) {
        glBindBuffer(destino, nombre);
        glBufferData(destino, static_cast<GLsizeiptr>(v.size() * sizeof(v[0])), v.data(),
                     GL_STATIC_DRAW);
    };
    subir(GL_ARRAY_BUFFER, buffersGl[0], buffers.bufferVertices);
    subir(GL_ARRAY_BUFFER, buffersGl[1], buffers.bufferNormales);
    subir(GL_ARRAY_BUFFER, buffersGl[2], buffers.bufferColores);
    subir(GL_ELEMENT_ARRAY_BUFFER, buffersGl[3], buffers.bufferIndices);
    buffersSubidos = &buffers;
    generacionSubida = buffers.generacion;
    datosSubidos = buffers.bufferVertices.data();
    triangulosSubidos = buffers.numTriangulos();
    ++subidas;
    caja = CajaDeBuffers(buffers);
}

void CRenderizador::SubirColores(const OpcionesFotograma& opciones, int primerPanel) {
    static const std::vector<double> kSinValores;
    const std::vector<double>& valores =
        opciones.valores != nullptr &&
                static_cast<int>(opciones.valores->size()) == opciones.numPaneles
            ? *opciones.valores
            : kSinValores;
    // Bit for bit, so that NaN stays equal to itself.
    if (coloresValidos && claveColores.arrays == subidas && claveColores.modo == opciones.modo &&
        claveColores.numPaneles == opciones.numPaneles &&
        claveColores.valores.size() == valores.size() &&
        (valores.empty() || std::memcmp(claveColores.valores.data(), valores.data(),
                                        valores.size() * sizeof(double)) == 0)) {
        return;
    }
    std::vector<float> colores(static_cast<std::size_t>(9) * triangulosSubidos, 0.0f);
    // Stretched over the values shown, as the legend says.
    const RangoEscala rango = RangoDeValores(valores);
    for (int p = 0; p < opciones.numPaneles; ++p) {
        const ColorEscala c = ColorDeValor(
            valores.empty() ? std::numeric_limits<double>::quiet_NaN() : valores[p], rango);
        for (int esquina = 0; esquina < 6; ++esquina) {
            float* destino = &colores[9 * static_cast<std::size_t>(primerPanel + 2 * p) +
                                      3 * static_cast<std::size_t>(esquina)];
            std::copy(c.begin(), c.end(), destino);
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffersGl[4]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(colores.size() * sizeof(float)),
                 colores.data(), GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    coloresValidos = true;
    claveColores = {subidas, opciones.modo, opciones.numPaneles, valores};
    coloresPaneles = std::move(colores);
    ++subidasColores;
}

void CRenderizador::LiberarIntermedio() {
    if (intermedio.framebuffer != 0) {
        glDeleteFramebuffers(1, &intermedio.framebuffer);
    }
    if (intermedio.profundidad != 0) {
        glDeleteRenderbuffers(1, &intermedio.profundidad);
    }
    if (intermedio.color != 0) {
        if (suavizado.metodo == MetodoSuavizado::Muestras) {
            glDeleteRenderbuffers(1, &intermedio.color);
        } else {
            glDeleteTextures(1, &intermedio.color);
        }
    }
    intermedio = {};
}

bool CRenderizador::PrepararIntermedio(int ancho, int alto) {
    if (suavizado.metodo == MetodoSuavizado::Ninguno) {
        return false;
    }
    if (intermedio.ancho == ancho && intermedio.alto == alto) {
        return !intermedio.fallido;
    }
    LiberarIntermedio();
    intermedio.ancho = ancho;
    intermedio.alto = alto;
    GLint renderbufferPrevio = 0;
    GLint texturaPrevia = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbufferPrevio);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texturaPrevia);
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    const bool muestras = suavizado.metodo == MetodoSuavizado::Muestras;
    glGenFramebuffers(1, &intermedio.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, intermedio.framebuffer);
    if (muestras) {
        glGenRenderbuffers(1, &intermedio.color);
        glBindRenderbuffer(GL_RENDERBUFFER, intermedio.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, suavizado.muestras, GL_RGBA8, ancho,
                                         alto);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  intermedio.color);
    } else {
        // Read texel by texel: each pixel's own value, and the border's beyond the frame.
        glGenTextures(1, &intermedio.color);
        glBindTexture(GL_TEXTURE_2D, intermedio.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, ancho, alto, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               intermedio.color, 0);
    }
    glGenRenderbuffers(1, &intermedio.profundidad);
    glBindRenderbuffer(GL_RENDERBUFFER, intermedio.profundidad);
    if (muestras) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, suavizado.muestras, GL_DEPTH_COMPONENT24,
                                         ancho, alto);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, ancho, alto);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              intermedio.profundidad);
    const bool completo = glGetError() == GL_NO_ERROR &&
                          glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(renderbufferPrevio));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texturaPrevia));
    if (!completo) {
        LiberarIntermedio();
        intermedio.ancho = ancho;
        intermedio.alto = alto;
        intermedio.fallido = true;
    }
    return completo;
}

void CRenderizador::Presentar(unsigned destino, int ancho, int alto) const {
    if (suavizado.metodo == MetodoSuavizado::Muestras) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, intermedio.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destino);
        glBlitFramebuffer(0, 0, ancho, alto, 0, 0, ancho, alto, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, destino);
    glViewport(0, 0, ancho, alto);
    // The compass before it blends: each pixel written as the filter gives it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(programaFiltro);
    glUniform1i(Uniforme(programaFiltro, "imagen"), 0);
    glUniform2f(Uniforme(programaFiltro, "pixel"), 1.0f / static_cast<float>(ancho),
                1.0f / static_cast<float>(alto));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, intermedio.color);
    glBegin(GL_QUADS);
    glVertex2f(-1.0f, -1.0f);
    glVertex2f(1.0f, -1.0f);
    glVertex2f(1.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    glUseProgram(0);
}

void CRenderizador::SubirBordes(const modelo::CBuffersRender& buffers, bool colores) {
    if (bordes.buffers[0] == 0) {
        glGenBuffers(static_cast<GLsizei>(bordes.buffers.size()), bordes.buffers.data());
    }
    // The lines' colours, each end as its face's: the ground's, or the triangle's in `fuente`.
    const auto subirColores = [&](unsigned buffer, const std::vector<float>& fuente) {
        std::vector<float> color;
        color.reserve(6 * bordes.triangulos.size());
        for (const int t : bordes.triangulos) {
            const float* c = t < 0 ? kColorSuelo : &fuente[9 * static_cast<std::size_t>(t)];
            for (int extremo = 0; extremo < 2; ++extremo) {
                color.insert(color.end(), c, c + 3);
            }
        }
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(color.size() * sizeof(float)),
                     color.data(), GL_STATIC_DRAW);
    };
    if (!bordes.validos || bordes.subida != subidas) {
        BordesEscena escena =
            BordesDeEscena(buffers, kSueloEnRadios * buffers.radio, -buffers.centro[2]);
        glBindBuffer(GL_ARRAY_BUFFER, bordes.buffers[0]);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(escena.extremos.size() * sizeof(float)),
                     escena.extremos.data(), GL_STATIC_DRAW);
        bordes.triangulos = std::move(escena.triangulos);
        bordes.numLineas = static_cast<int>(bordes.triangulos.size());
        bordes.muchas = buffers.numTriangulos() > kTriangulosMaximosBordes;
        subirColores(bordes.buffers[1], buffers.bufferColores);
        bordes.subida = subidas;
        bordes.validos = true;
        bordes.subidaColores = 0;
    }
    if (colores && bordes.subidaColores != subidasColores) {
        subirColores(bordes.buffers[2], coloresPaneles);
        bordes.subidaColores = subidasColores;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void CRenderizador::DibujarBordes(bool colores, int primerPanel, int ancho, int alto,
                                  bool ortografica) {
    glUseProgram(programaBordes);
    glUniform2f(Uniforme(programaBordes, "medio"), 0.5f * static_cast<float>(ancho),
                0.5f * static_cast<float>(alto));
    glUniform1i(Uniforme(programaBordes, "ortografica"), ortografica ? 1 : 0);
    const GLint sinLuz = Uniforme(programaBordes, "sinLuz");
    glUniform1i(sinLuz, 0);
    // Over what the frame shows, its alpha kept; where the depth shows the edge, since the
    // faces themselves were pushed back by the offset.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    glDisable(GL_LINE_SMOOTH);
    glLineWidth(1.0f);

    constexpr GLsizei kPaso = kFlotantesExtremo * sizeof(float);
    const auto desplazamiento = [](int flotantes) {
        return reinterpret_cast<const void*>(static_cast<std::size_t>(flotantes) * sizeof(float));
    };
    glBindBuffer(GL_ARRAY_BUFFER, bordes.buffers[0]);
    glVertexPointer(3, GL_FLOAT, kPaso, desplazamiento(0));
    glNormalPointer(GL_FLOAT, kPaso, desplazamiento(9));
    constexpr int kDesplazamientos[4] = {3, 6, 12, 15};
    constexpr int kComponentes[4] = {3, 3, 3, 1};
    for (std::size_t k = 0; k < atributosBordes.size(); ++k) {
        if (atributosBordes[k] >= 0) {
            const auto atributo = static_cast<GLuint>(atributosBordes[k]);
            glVertexAttribPointer(atributo, kComponentes[k], GL_FLOAT, GL_FALSE, kPaso,
                                  desplazamiento(kDesplazamientos[k]));
            glEnableVertexAttribArray(atributo);
        }
    }
    const auto dibujar = [&](unsigned colores, int primera, int cuantas) {
        if (cuantas > 0) {
            glBindBuffer(GL_ARRAY_BUFFER, colores);
            glColorPointer(3, GL_FLOAT, 0, nullptr);
            glDrawArrays(GL_LINES, 2 * primera, 2 * cuantas);
        }
    };
    if (colores) {
        // The panels' lines end them, as their triangles end the arrays.
        const int primeraPanel = static_cast<int>(
            std::lower_bound(bordes.triangulos.begin(), bordes.triangulos.end(), primerPanel) -
            bordes.triangulos.begin());
        dibujar(bordes.buffers[1], 0, primeraPanel);
        glUniform1i(sinLuz, 1);
        dibujar(bordes.buffers[2], primeraPanel, bordes.numLineas - primeraPanel);
    } else {
        dibujar(bordes.buffers[1], 0, bordes.numLineas);
    }
    for (const int atributo : atributosBordes) {
        if (atributo >= 0) {
            glDisableVertexAttribArray(static_cast<GLuint>(atributo));
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glUseProgram(0);
}

void CRenderizador::DibujarTriangulos(int primero, int cuantos) const {
    if (cuantos > 0) {
        glDrawElements(GL_TRIANGLES, 3 * cuantos, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(3 * sizeof(std::uint32_t) *
                                                     static_cast<std::size_t>(primero)));
    }
}

void CRenderizador::DibujarMapa(const modelo::CBuffersRender& buffers,
                                const modelo::CObservador& sol) {
    const ClaveMapa clave{sol.azimut, sol.elevacion, sol.distancia, subidas};
    if (mapaValido && clave == claveMapa) {
        return;
    }
    const double r = buffers.radio;
    const Vector3 ojoSol = sol.Posicion();
    const double azimutSol = modelo::GradosARadianes(sol.azimut);
    const std::array<double, 16> vista =
        MirarAlOrigen(ojoSol, {0.0, 0.0, 1.0}, {-std::cos(azimutSol), -std::sin(azimutSol), 0.0});

    // The sun's view fitted to the arrays' box as the sun sees it: every texel on the scene.
    Vector3 minimo{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                   std::numeric_limits<double>::max()};
    Vector3 maximo{-minimo[0], -minimo[1], -minimo[2]};
    for (int esquina = 0; esquina < 8; ++esquina) {
        const Vector3 p{(esquina & 1) ? caja.maxima[0] : caja.minima[0],
                        (esquina & 2) ? caja.maxima[1] : caja.minima[1],
                        (esquina & 4) ? caja.maxima[2] : caja.minima[2]};
        const Vector3 e = AOjo(vista, p);
        for (int k = 0; k < 3; ++k) {
            minimo[k] = std::min(minimo[k], e[k]);
            maximo[k] = std::max(maximo[k], e[k]);
        }
    }
    const double margen = kMargenMapaEnRadios * (r > 0.0 ? r : 1.0);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(minimo[0] - margen, maximo[0] + margen, minimo[1] - margen, maximo[1] + margen,
            -maximo[2] - margen, -minimo[2] + margen);
    glGetFloatv(GL_PROJECTION_MATRIX, proyeccionSol.elementos.data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(vista.data());
    glGetFloatv(GL_MODELVIEW_MATRIX, vistaSol.elementos.data());

    const double extension = std::max(maximo[0] - minimo[0], maximo[1] - minimo[1]) + 2.0 * margen;
    ladoMapa = std::min(kLadoMinimoMapa, tamanoMapa);
    while (ladoMapa < tamanoMapa && ladoMapa * kTexelMapa < extension) {
        ladoMapa *= 2;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebufferSombra);
    glViewport(0, 0, ladoMapa, ladoMapa);
    // One texel more each way is cleared: the nearest texel of the corner's far edge.
    const int limpio = std::min(ladoMapa + 1, tamanoMapa);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, limpio, limpio);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glShadeModel(GL_FLAT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // The ground casts on nothing: where the map holds only the cleared depth, all is lit.
    DibujarTriangulos(0, triangulosSubidos);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glShadeModel(GL_SMOOTH);

    mapaValido = true;
    claveMapa = clave;
    ++mapasDibujados;
}

MatricesFotograma CRenderizador::DibujarEscena(const modelo::CBuffersRender& buffers,
                                               const modelo::CObservador& camara,
                                               const modelo::CObservador& sol, int ancho, int alto,
                                               unsigned destino,
                                               const OpcionesFotograma& opciones) {
    MatricesFotograma matrices;
    if (programa == 0 || ancho <= 0 || alto <= 0) {
        return matrices;
    }
    const CEstadoGlGuardado guardado(destino);
    EstadoNeutro();
    SubirBuffers(buffers);

    // The panels close the arrays; a count that does not fit them colours nothing.
    const bool conPaneles = opciones.numPaneles > 0 && 2 * opciones.numPaneles <= triangulosSubidos;
    const int primerPanel =
        conPaneles ? triangulosSubidos - 2 * opciones.numPaneles : triangulosSubidos;
    const bool colores = opciones.modo != ModoColor::Sombras && conPaneles;
    if (colores) {
        SubirColores(opciones, primerPanel);
    }

    const double r = buffers.radio;
    const double aspecto = static_cast<double>(ancho) / static_cast<double>(alto);

    glClearDepth(1.0);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    // In both passes, so that the map's depths are pushed back by as much as the camera's.
    glPolygonOffset(2.0f, 0.0f);
    glEnable(GL_POLYGON_OFFSET_FILL);

    glBindBuffer(GL_ARRAY_BUFFER, buffersGl[0]);
    glVertexPointer(3, GL_DOUBLE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, buffersGl[2]);
    glColorPointer(3, GL_FLOAT, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, buffersGl[1]);
    glNormalPointer(GL_DOUBLE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffersGl[3]);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);

    // The sun's depth, only when the sun or the scene moved.
    DibujarMapa(buffers, sol);
    matrices.proyeccionSol = proyeccionSol;
    matrices.vistaSol = vistaSol;

    // The camera pass: lit where the fragment is not farther from the sun than the map says.
    // The filter along the edges where they are few for the frame, drawn straight into
    // `destino`; else the frame into a framebuffer of the renderer's own, multisampled or read
    // by the filter over the whole of it. A `destino` with samples of its own is smoothed by them.
    GLint muestrasDestino = 0;
    if (opciones.bordesSuaves && suavizado.metodo == MetodoSuavizado::Filtro) {
        glBindFramebuffer(GL_FRAMEBUFFER, destino);
        glGetIntegerv(GL_SAMPLE_BUFFERS, &muestrasDestino);
    }
    const bool filtro = opciones.bordesSuaves && suavizado.metodo == MetodoSuavizado::Filtro &&
                        muestrasDestino == 0;
    if (filtro) {
        SubirBordes(buffers, colores);
    }
    const bool porBordes =
        filtro && !bordes.muchas && FiltroPorBordes(bordes.numLineas, ancho, alto);
    const bool intermedia = opciones.bordesSuaves && muestrasDestino == 0 && !porBordes &&
                            PrepararIntermedio(ancho, alto);
    glBindFramebuffer(GL_FRAMEBUFFER, intermedia ? intermedio.framebuffer : destino);
    glViewport(0, 0, ancho, alto);
    glClearColor(kCielo[0], kCielo[1], kCielo[2], kCielo[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const EjesCamara ejes = EjesDe(camara, opciones.objetivo, opciones.ortografica);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(ejes.Vista().data());
    glGetFloatv(GL_MODELVIEW_MATRIX, matrices.vistaCamara.elementos.data());

    Vector3 haciaSol = sol.Posicion();
    Normalizar(haciaSol);
    const float limite = static_cast<float>(ladoMapa) / static_cast<float>(tamanoMapa);
    const CMatriz esquinaMapa({limite, 0.0f, 0.0f, 0.0f, 0.0f, limite, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f,
                               0.0f, 0.0f, 0.0f, 0.0f, 1.0f});
    const CMatriz texturaSombra = ((esquinaMapa * kMatrizSesgo) * proyeccionSol) * vistaSol;
    // The faces and the lines along their edges are lit alike.
    const auto luz = [&](GLuint p) {
        glUseProgram(p);
        glUniformMatrix4fv(Uniforme(p, "matrizSombra"), 1, GL_FALSE,
                           texturaSombra.elementos.data());
        glUniform3f(Uniforme(p, "haciaSol"),
                    static_cast<float>(modelo::ProductoEscalar(ejes.derecha, haciaSol)),
                    static_cast<float>(modelo::ProductoEscalar(ejes.arriba, haciaSol)),
                    static_cast<float>(modelo::ProductoEscalar(ejes.atras, haciaSol)));
        glUniform1f(Uniforme(p, "ambiente"), kAmbienteGlobal + kLuzAmbiente);
        glUniform1f(Uniforme(p, "difusaTenue"), kLuzDifusaTenue);
        glUniform1f(Uniforme(p, "difusaPlena"), kLuzDifusaPlena);
        glUniform1f(Uniforme(p, "limite"), limite);
        glUniform1i(Uniforme(p, "mapa"), 0);
    };
    if (porBordes) {
        luz(programaBordes);
    }
    luz(programa);
    const GLint sinLuz = Uniforme(programa, "sinLuz");
    glUniform1i(sinLuz, 0);
    glBindTexture(GL_TEXTURE_2D, texturaProfundidad);

    // One depth range for the ground and the arrays, so that their depths compare, fitted to
    // what is in view: a close camera on a large scene keeps its precision.
    const PlanosProfundidad planos =
        opciones.ortografica
            ? PlanosOrtograficos(ejes, caja, -buffers.centro[2], kSueloEnRadios * r)
            : PlanosDeProfundidad(ejes, aspecto, caja, -buffers.centro[2], kSueloEnRadios * r);
    matrices.cerca = planos.cerca;
    matrices.lejos = planos.lejos;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (opciones.ortografica) {
        const double h = ejes.MedioAlto();
        glOrtho(-h * aspecto, h * aspecto, -h, h, planos.cerca, planos.lejos);
    } else {
        Perspectiva(aspecto, planos.cerca, planos.lejos);
    }
    glGetFloatv(GL_PROJECTION_MATRIX, matrices.proyeccionCamara.elementos.data());
    glMatrixMode(GL_MODELVIEW);
    DibujarSuelo(r, buffers.centro[2]);
    if (colores) {
        DibujarTriangulos(0, primerPanel);
        glBindBuffer(GL_ARRAY_BUFFER, buffersGl[4]);
        glColorPointer(3, GL_FLOAT, 0, nullptr);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glUniform1i(sinLuz, 1);
        DibujarTriangulos(primerPanel, triangulosSubidos - primerPanel);
    } else {
        DibujarTriangulos(0, triangulosSubidos);
    }
    glUseProgram(0);
    if (porBordes) {
        DibujarBordes(colores, primerPanel, ancho, alto, opciones.ortografica);
    }

    // Over everything, so that the selection is not lost behind the hall.
    const int seleccion = opciones.panelSeleccionado;
    if (conPaneles && seleccion >= 0 && seleccion < opciones.numPaneles) {
        const double* a =
            &buffers.bufferVertices[9 * static_cast<std::size_t>(primerPanel + 2 * seleccion)];
        // Triangles (0, 1, 2) and (0, 2, 3) of the quad: its fourth corner ends the second.
        const double* esquinas[4] = {a, a + 3, a + 6, a + 15};
        glDisable(GL_DEPTH_TEST);
        glLineWidth(kAnchoContorno);
        glColor3fv(kColorSeleccion.data());
        glBegin(GL_LINE_LOOP);
        for (const double* e : esquinas) {
            glVertex3dv(e);
        }
        glEnd();
    }
    if (opciones.contorno != nullptr && !opciones.contorno->empty()) {
        std::vector<double> segmentos;
        modelo::SegmentosContorno(
            *opciones.contorno, kAnguloContornoGrados, ejes.ojo,
            ejes.ortografica ? std::optional<Vector3>(ejes.atras) : std::nullopt, segmentos);
        glDisable(GL_DEPTH_TEST);
        glLineWidth(kAnchoContorno);
        glColor3fv(kColorSeleccion.data());
        glBegin(GL_LINES);
        for (std::size_t i = 0; i + 2 < segmentos.size(); i += 3) {
            glVertex3dv(&segmentos[i]);
        }
        glEnd();
    }
    if (opciones.brujula) {
        DibujarBrujula(ancho, alto, camara.azimut, sol);
    }
    if (intermedia) {
        Presentar(destino, ancho, alto);
    }
    return matrices;
}

} // namespace vista
