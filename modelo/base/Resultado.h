// Resultado: a value, or the Spanish message that says why there is none.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace modelo {

template <class T> class Resultado {
public:
    Resultado(T valor) : contenido_(std::in_place_index<0>, std::move(valor)) {}

    static Resultado Error(std::string mensaje) {
        return Resultado(std::in_place_index<1>, std::move(mensaje));
    }

    bool Correcto() const { return contenido_.index() == 0; }
    explicit operator bool() const { return Correcto(); }

    // Only on a correct result.
    const T& Valor() const& { return std::get<0>(contenido_); }
    T& Valor() & { return std::get<0>(contenido_); }
    T&& Valor() && { return std::get<0>(std::move(contenido_)); }
    const T* operator->() const { return &Valor(); }
    const T& operator*() const& { return Valor(); }

    // Empty on a correct result.
    const std::string& Mensaje() const {
        static const std::string vacio;
        return Correcto() ? vacio : std::get<1>(contenido_);
    }

private:
    template <std::size_t I>
    Resultado(std::in_place_index_t<I> i, std::string mensaje)
        : contenido_(i, std::move(mensaje)) {}

    std::variant<T, std::string> contenido_;
};

} // namespace modelo
