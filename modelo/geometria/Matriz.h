// CMatriz: a 4x4 single-precision matrix in the GL's column-major order.
#pragma once

#include <array>

namespace modelo {

class CMatriz {
public:
    // Row r, column c is elementos[4 * c + r], exactly as the GL reads and writes it.
    std::array<float, 16> elementos{};

    CMatriz() = default;
    explicit CMatriz(const std::array<float, 16>& valores) : elementos(valores) {}

    // (this) × (derecha): applied to a column vector, `derecha` acts first.
    CMatriz operator*(const CMatriz& derecha) const;

    // Writes row i (0..3) into `fila`; any other index writes nothing.
    void ObtenerFila(int i, std::array<float, 4>& fila) const;

    // Bottom row exactly (0, 0, 0, 1): no tolerance, so the fast product stays exact.
    bool EsAfin() const;
};

} // namespace modelo
