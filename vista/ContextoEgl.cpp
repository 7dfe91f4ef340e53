// The surfaceless EGL context: display, API, context without a config or surface, made current.
#include "vista/ContextoEgl.h"

#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <cstdio>
#include <cstring>

namespace vista {

namespace {

// The display is shared by every context of the process; the last one to go terminates it.
int contextosVivos = 0;

// eglGetError returns the thread's last EGL error and resets it, so this must run before another
// EGL call replaces the code. A bad display, for example, ends the message in 0x3008.
std::string ConCodigo(const char* texto) {
    char codigo[32];
    std::snprintf(codigo, sizeof codigo, " (código EGL 0x%04X)", eglGetError());
    return std::string(texto) + codigo;
}

// Matches whole names in the space-separated list, since strstr alone would also accept a longer
// name that merely contains this one. EGL_NO_DISPLAY asks for the client extensions, which exist
// before any display does; a null list counts as not having the extension.
bool TieneExtension(EGLDisplay display, const char* nombre) {
    const char* lista = eglQueryString(display, EGL_EXTENSIONS);
    if (lista == nullptr) {
        return false;
    }
    const std::size_t largo = std::strlen(nombre);
    for (const char* p = std::strstr(lista, nombre); p != nullptr; p = std::strstr(p + 1, nombre)) {
        if ((p == lista || p[-1] == ' ') && (p[largo] == ' ' || p[largo] == '\0')) {
            return true;
        }
    }
    return false;
}

} // namespace

std::unique_ptr<CContextoEgl> CContextoEgl::Crear(std::string& error) {
    if (!TieneExtension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        error = "EGL no ofrece la plataforma sin pantalla (EGL_MESA_platform_surfaceless): "
                "instale libegl-mesa0 y libgl1-mesa-dri.";
        return nullptr;
    }
    // An extension function has to be looked up at run time. A non-null pointer does not prove
    // support, which is why the extension is checked first.
    const auto obtenerDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = obtenerDisplay != nullptr ? obtenerDisplay(EGL_PLATFORM_SURFACELESS_MESA,
                                                                    EGL_DEFAULT_DISPLAY, nullptr)
                                                   : EGL_NO_DISPLAY;
    if (display == EGL_NO_DISPLAY) {
        error = ConCodigo("No se puede abrir el display EGL sin pantalla");
        return nullptr;
    }
    EGLint mayor = 0;
    EGLint menor = 0;
    // Initializing a display that is already initialized is harmless, but EGL keeps no count: a
    // single eglTerminate ends it for every context, hence contextosVivos.
    if (eglInitialize(display, &mayor, &menor) != EGL_TRUE) {
        error = ConCodigo("No se puede inicializar EGL");
        return nullptr;
    }
    // Terminates the display on every failure below unless another context still uses it.
    const auto fallar = [&](const char* texto) {
        // Read before eglTerminate, which would set an error code of its own.
        error = ConCodigo(texto);
        if (contextosVivos == 0) {
            eglTerminate(display);
        }
        return nullptr;
    };
    // The bound API is per thread and starts as OpenGL ES, so this must precede eglCreateContext.
    if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) {
        return fallar("EGL no ofrece la API de OpenGL de escritorio");
    }

    // Without EGL_KHR_no_config_context a config that needs no surface serves as well.
    EGLConfig config = EGL_NO_CONFIG_KHR;
    if (!TieneExtension(display, "EGL_KHR_no_config_context")) {
        // A surface type of 0 accepts any config; left out, it would default to requiring window
        // support.
        const EGLint atributos[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, 0,
                                    EGL_NONE};
        EGLint encontradas = 0;
        if (eglChooseConfig(display, atributos, &config, 1, &encontradas) != EGL_TRUE ||
            encontradas == 0) {
            return fallar("EGL no tiene ninguna configuración de OpenGL sin superficie");
        }
    }
    // The frame uses the fixed-function pipeline: a compatibility profile.
    const EGLint atributosContexto[] = {EGL_CONTEXT_MAJOR_VERSION,
                                        2,
                                        EGL_CONTEXT_MINOR_VERSION,
                                        1,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                        EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                        EGL_NONE};
    // 2.1 is a minimum: the driver may give a later version compatible with it.
    EGLContext contexto = eglCreateContext(display, config, EGL_NO_CONTEXT, atributosContexto);
    if (contexto == EGL_NO_CONTEXT) {
        return fallar("No se puede crear un contexto OpenGL de compatibilidad con EGL");
    }
    // With no surface there is no default framebuffer to draw into, so drawing needs a framebuffer
    // object.
    if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, contexto) != EGL_TRUE) {
        eglDestroyContext(display, contexto);
        return fallar("No se puede activar el contexto OpenGL sin superficie");
    }
    // Counted only once current, so each increment is matched by one destructor.
    ++contextosVivos;
    return std::make_unique<CContextoEgl>(Llave{}, display, contexto);
}

// Released first, because EGL puts off destroying a context that is still current. With two alive,
// the first to go leaves the count at 1 and the display open; the second terminates it.
CContextoEgl::~CContextoEgl() {
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, contexto);
    if (--contextosVivos == 0) {
        eglTerminate(display);
    }
}

std::string CContextoEgl::Descripcion() const {
    // glGetString answers for the context current on the calling thread and gives null when there
    // is none.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "?") + ", " + (renderer ? renderer : "?");
}

} // namespace vista
