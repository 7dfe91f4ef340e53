// CContextoEgl: a compatibility-profile GL context without any display or window, through EGL's
// surfaceless platform; current on the creating thread for as long as it lives.
#pragma once

#include <memory>
#include <string>

namespace vista {

class CContextoEgl {
public:
    // Null, with a Spanish message in `error`, when no such context can be had here.
    static std::unique_ptr<CContextoEgl> Crear(std::string& error);
    ~CContextoEgl();
    CContextoEgl(const CContextoEgl&) = delete;
    CContextoEgl& operator=(const CContextoEgl&) = delete;

    // "4.5 (Compatibility Profile) Mesa …, llvmpipe …": for messages and reports.
    std::string Descripcion() const;

private:
    struct Llave {
        explicit Llave() = default;
    };

public:
    // Only Crear can name the key.
    CContextoEgl(Llave, void* display, void* contexto) : display(display), contexto(contexto) {}

private:
    // EGLDisplay and EGLContext, kept opaque so that EGL's headers stay out of this one.
    void* display;
    void* contexto;
};

} // namespace vista
