// AlbedoSuelo: the share of the global light that the ground reflects, one for the year or one
// per month, and the reflected light it gives a tilted plane.
#pragma once

#include "modelo/base/Resultado.h"

#include <array>
#include <vector>

namespace modelo {

inline constexpr double kAlbedoPorDefecto = 0.2; // grass, open ground

class AlbedoSuelo {
public:
    AlbedoSuelo() = default; // 0.2 all year

    // One value for every month; refused unless finite and in [0, 1].
    static Resultado<AlbedoSuelo> Anual(double albedo);
    // Twelve values, January first; refused, naming the month, unless each is finite and in
    // [0, 1], and unless there are exactly twelve.
    static Resultado<AlbedoSuelo> Mensual(const std::vector<double>& albedos);

    // The month 1 to 12 (clamped).
    double DelMes(int mes) const;
    bool EsMensual() const { return mensual_; }

    friend bool operator==(const AlbedoSuelo&, const AlbedoSuelo&) = default;

private:
    std::array<double, 12> meses_{kAlbedoPorDefecto, kAlbedoPorDefecto, kAlbedoPorDefecto,
                                  kAlbedoPorDefecto, kAlbedoPorDefecto, kAlbedoPorDefecto,
                                  kAlbedoPorDefecto, kAlbedoPorDefecto, kAlbedoPorDefecto,
                                  kAlbedoPorDefecto, kAlbedoPorDefecto, kAlbedoPorDefecto};
    bool mensual_ = false;
};

// The ground seen by a plane of tilt β (degrees) as a uniform, diffuse reflector of the global
// horizontal: GHI · albedo · (1 − cos β) / 2, W/m². It is not shaded: the ground's view factor
// stays the open one, and the ground in the hall's shadow is not darkened.
double IrradianciaReflejada(double ghi, double albedo, double inclinacion);

// The plane's view factor to the ground, (1 − cos β) / 2.
double VistaSuelo(double inclinacion);

} // namespace modelo
