// The column-major product with its affine shortcuts, and row extraction.
#include "modelo/geometria/Matriz.h"

#include "modelo/base/Afirmacion.h"

namespace modelo {

bool CMatriz::EsAfin() const {
    return elementos[3] == 0.0f && elementos[7] == 0.0f && elementos[11] == 0.0f &&
           elementos[15] == 1.0f;
}

CMatriz CMatriz::operator*(const CMatriz& derecha) const {
    const auto& a = elementos;
    const auto& b = derecha.elementos;
    // Sums of k over [0, terminos) in double, rounded to float once.
    const auto suma = [&](int fila, int columna, int terminos) {
        double total = 0.0;
        for (int k = 0; k < terminos; ++k) {
            // Walks along row `fila` of the left matrix and down column `columna` of the right
            // one; the fourth term is dropped when `terminos` is 3.
            total += static_cast<double>(a[4 * k + fila]) * b[4 * columna + k];
        }
        return total;
    };

    CMatriz r;
    const bool izquierdaAfin = EsAfin();
    const bool derechaAfin = derecha.EsAfin();
    // The right matrix has zeros at the bottom of its first three columns, so three terms give the
    // whole sum there.
    if (izquierdaAfin && derechaAfin) {
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                r.elementos[4 * j + i] = static_cast<float>(suma(i, j, 3));
            }
        }
        for (int i = 0; i < 3; ++i) {
            // The bottom of the right matrix's last column is 1, so the fourth term is the left
            // translation itself, added before rounding. Shifts of 2 and 3 along x give 5.
            r.elementos[12 + i] = static_cast<float>(suma(i, 3, 3) + a[12 + i]);
        }
        // Set as constants, so the result passes EsAfin exactly and a chain of affine products
        // stays on this branch.
        r.elementos[3] = r.elementos[7] = r.elementos[11] = 0.0f;
        r.elementos[15] = 1.0f;
    } else if (izquierdaAfin) {
        for (int j = 0; j < 4; ++j) {
            for (int i = 0; i < 3; ++i) {
                r.elementos[4 * j + i] = static_cast<float>(suma(i, j, 4));
            }
            // A left bottom row of (0, 0, 0, 1) passes the right matrix's bottom row through
            // unchanged.
            r.elementos[4 * j + 3] = b[4 * j + 3];
        }
    } else if (derechaAfin) {
        // Three terms are enough as in the affine case, but all four rows are summed because the
        // left bottom row can hold anything.
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 4; ++i) {
                r.elementos[4 * j + i] = static_cast<float>(suma(i, j, 3));
            }
        }
        for (int i = 0; i < 4; ++i) {
            r.elementos[12 + i] = static_cast<float>(suma(i, 3, 3) + a[12 + i]);
        }
    } else {
        for (int j = 0; j < 4; ++j) {
            for (int i = 0; i < 4; ++i) {
                r.elementos[4 * j + i] = static_cast<float>(suma(i, j, 4));
            }
        }
    }
    return r;
}

void CMatriz::ObtenerFila(int i, std::array<float, 4>& fila) const {
    TOLVEA_AFIRMAR(i >= 0 && i <= 3);
    // Elements of a row lie four apart: row 3 is 3, 7, 11 and 15, the ones EsAfin tests.
    fila = {elementos[i], elementos[4 + i], elementos[8 + i], elementos[12 + i]};
}

} // namespace modelo
