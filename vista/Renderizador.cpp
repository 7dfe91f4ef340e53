// The shadow-mapped frame in the fixed-function GL: sun depth map, dim pass, lit pass.
#include "vista/Renderizador.h"

#include "modelo/Angulos.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace vista {

namespace {

using modelo::CMatriz;
using modelo::Vector3;

constexpr int kTamanoMapa = 512;
constexpr GLfloat kCielo[4] = {0.0f, 0.5f, 1.0f, 1.0f};
constexpr GLfloat kLuzAmbiente[4] = {0.25f, 0.25f, 0.25f, 1.0f};
constexpr GLfloat kLuzDifusaTenue[4] = {0.25f, 0.25f, 0.25f, 1.0f};
constexpr GLfloat kLuzDifusaPlena[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr GLfloat kColorSuelo[3] = {0.0f, 0.75f, 0.0f};
constexpr double kCampoVerticalGrados = 25.0;
// A camera closer than the scene radius would put the arrays' near plane behind it; this keeps
// the projection valid (the view itself never comes closer than 1.25 radii).
constexpr double kCercaMinimaEnRadios = 0.01;

// Sun clip coordinates −1…1 to texture coordinates 0…1.
const CMatriz kMatrizSesgo({0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.0f,
                            0.5f, 0.5f, 0.5f, 1.0f});

// As gluPerspective, through glFrustum.
void Perspectiva(double campoGrados, double aspecto, double cerca, double lejos) {
    const double alto = cerca * std::tan(modelo::GradosARadianes(campoGrados) / 2.0);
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
void MirarAlOrigen(const Vector3& ojo, const Vector3& arriba, const Vector3& arribaAlternativo) {
    Vector3 adelante{-ojo[0], -ojo[1], -ojo[2]};
    if (!Normalizar(adelante)) {
        return; // an eye at the centre has no direction: leave the identity
    }
    Vector3 lado = modelo::ProductoVectorial(adelante, arriba);
    if (modelo::Modulo(lado) < 1e-9) {
        lado = modelo::ProductoVectorial(adelante, arribaAlternativo);
    }
    Normalizar(lado);
    const Vector3 arribaReal = modelo::ProductoVectorial(lado, adelante);
    const GLdouble m[16] = {
        lado[0], arribaReal[0], -adelante[0], 0.0, lado[1], arribaReal[1], -adelante[1], 0.0,
        lado[2], arribaReal[2], -adelante[2], 0.0, 0.0,     0.0,           0.0,          1.0};
    glMultMatrixd(m);
    glTranslated(-ojo[0], -ojo[1], -ojo[2]);
}

void DibujarSuelo(double radio, double alturaCentro) {
    const double l = 100.0 * radio;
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

void Luz(const GLfloat (&difusa)[4], const GLfloat (&posicion)[4]) {
    glLightfv(GL_LIGHT0, GL_AMBIENT, kLuzAmbiente);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, difusa);
    glLightfv(GL_LIGHT0, GL_POSITION, posicion);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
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
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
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
    return extensiones != nullptr && std::strstr(extensiones, "GL_ARB_framebuffer_object");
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
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texturaPrevia);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebufferPrevio);

    glGenTextures(1, &texturaProfundidad);
    glBindTexture(GL_TEXTURE_2D, texturaProfundidad);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, kTamanoMapa, kTamanoMapa, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);

    // The map gets a framebuffer of its own: a window smaller than the map would otherwise
    // leave part of it undefined.
    glGenFramebuffers(1, &framebufferSombra);
    glBindFramebuffer(GL_FRAMEBUFFER, framebufferSombra);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texturaProfundidad,
                           0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const GLenum estado = glCheckFramebufferStatus(GL_FRAMEBUFFER);

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebufferPrevio));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texturaPrevia));
    if (estado != GL_FRAMEBUFFER_COMPLETE) {
        char texto[160];
        std::snprintf(texto, sizeof texto,
                      "No se puede preparar el mapa de sombras: framebuffer incompleto (0x%04X).",
                      estado);
        error = texto;
        Liberar();
        return false;
    }
    glGenBuffers(static_cast<GLsizei>(buffersGl.size()), buffersGl.data());
    return true;
}

void CRenderizador::Liberar() {
    if (framebufferSombra != 0) {
        glDeleteFramebuffers(1, &framebufferSombra);
    }
    if (texturaProfundidad != 0) {
        glDeleteTextures(1, &texturaProfundidad);
    }
    if (buffersGl[0] != 0) {
        glDeleteBuffers(static_cast<GLsizei>(buffersGl.size()), buffersGl.data());
    }
    framebufferSombra = 0;
    texturaProfundidad = 0;
    buffersGl = {};
    buffersSubidos = nullptr;
    generacionSubida = 0;
    datosSubidos = nullptr;
    triangulosSubidos = 0;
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
}

void CRenderizador::DibujarBuffers() const {
    if (triangulosSubidos > 0) {
        glDrawElements(GL_TRIANGLES, 3 * triangulosSubidos, GL_UNSIGNED_INT, nullptr);
    }
}

void CRenderizador::DibujarDesdeCamara(const modelo::CBuffersRender& buffers,
                                       const modelo::CObservador& camara, double aspecto) const {
    const double r = buffers.radio;
    const double d = camara.distancia;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    Perspectiva(kCampoVerticalGrados, aspecto, 0.1 * r, 20.0 * r);
    glMatrixMode(GL_MODELVIEW);
    DibujarSuelo(r, buffers.centro[2]);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    Perspectiva(kCampoVerticalGrados, aspecto, std::fmax(d - r, kCercaMinimaEnRadios * r), d + r);
    glMatrixMode(GL_MODELVIEW);
    DibujarBuffers();
}

MatricesFotograma CRenderizador::DibujarEscena(const modelo::CBuffersRender& buffers,
                                               const modelo::CObservador& camara,
                                               const modelo::CObservador& sol, int ancho, int alto,
                                               unsigned destino) {
    MatricesFotograma matrices;
    if (framebufferSombra == 0 || ancho <= 0 || alto <= 0) {
        return matrices;
    }
    const CEstadoGlGuardado guardado(destino);
    EstadoNeutro();
    SubirBuffers(buffers);

    const double r = buffers.radio;
    const double aspecto = static_cast<double>(ancho) / static_cast<double>(alto);
    const Vector3 ojoSol = sol.Posicion();
    const GLfloat posicionSol[4] = {static_cast<GLfloat>(ojoSol[0]),
                                    static_cast<GLfloat>(ojoSol[1]),
                                    static_cast<GLfloat>(ojoSol[2]), 0.0f};

    glClearDepth(1.0);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    // The offset is in force in all three passes of every frame: passes 2 and 3 then rasterise
    // the same depths, and the map's depths are pushed back by as much as pass 3's.
    glPolygonOffset(2.0f, 0.0f);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);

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

    // Pass 1: depth seen from the sun, into the map's own framebuffer.
    glBindFramebuffer(GL_FRAMEBUFFER, framebufferSombra);
    glClear(GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-r, r, -r, r, 0.1 * r, 50.0 * r);
    glGetFloatv(GL_PROJECTION_MATRIX, matrices.proyeccionSol.elementos.data());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const double azimutSol = modelo::GradosARadianes(sol.azimut);
    MirarAlOrigen(ojoSol, {0.0, 0.0, 1.0}, {-std::cos(azimutSol), -std::sin(azimutSol), 0.0});
    glGetFloatv(GL_MODELVIEW_MATRIX, matrices.vistaSol.elementos.data());
    glViewport(0, 0, kTamanoMapa, kTamanoMapa);
    glShadeModel(GL_FLAT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    DibujarSuelo(r, buffers.centro[2]);
    DibujarBuffers();

    // Pass 2: everything dim, as if in shadow.
    glBindFramebuffer(GL_FRAMEBUFFER, destino);
    glShadeModel(GL_SMOOTH);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(kCielo[0], kCielo[1], kCielo[2], kCielo[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const double azimutCamara = modelo::GradosARadianes(camara.azimut);
    glLoadIdentity();
    glRotated(90.0, 0.0, -1.0, 0.0);
    glRotated(90.0, -1.0, 0.0, 0.0);
    glTranslated(-camara.distancia, 0.0, 0.0);
    glRotated(camara.azimut, 0.0, 0.0, -1.0);
    glRotated(camara.elevacion, -std::sin(azimutCamara), std::cos(azimutCamara), 0.0);
    glGetFloatv(GL_MODELVIEW_MATRIX, matrices.vistaCamara.elementos.data());
    glViewport(0, 0, ancho, alto);
    Luz(kLuzDifusaTenue, posicionSol);
    DibujarDesdeCamara(buffers, camara, aspecto);

    // Pass 3: lit where the fragment is not farther from the sun than the map says. The eye
    // planes are given under the camera's modelview, so they act on world positions.
    const CMatriz texturaSombra = (kMatrizSesgo * matrices.proyeccionSol) * matrices.vistaSol;
    const GLenum coordenadas[4] = {GL_S, GL_T, GL_R, GL_Q};
    const GLenum generaciones[4] = {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R,
                                    GL_TEXTURE_GEN_Q};
    for (int i = 0; i < 4; ++i) {
        std::array<float, 4> fila{};
        texturaSombra.ObtenerFila(i, fila);
        glTexGeni(coordenadas[i], GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);
        glTexGenfv(coordenadas[i], GL_EYE_PLANE, fila.data());
        glEnable(generaciones[i]);
    }
    glBindTexture(GL_TEXTURE_2D, texturaProfundidad);
    glEnable(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_INTENSITY);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glAlphaFunc(GL_GEQUAL, 0.9f);
    glEnable(GL_ALPHA_TEST);
    Luz(kLuzDifusaPlena, posicionSol);
    DibujarDesdeCamara(buffers, camara, aspecto);
    return matrices;
}

} // namespace vista
