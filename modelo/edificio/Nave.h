// CNave: the gabled hall, with the two lengths every user derives from it.
#pragma once

namespace modelo {

class CNave {
public:
    double alto = 5.0;               // m, ridge height above the ground
    double ancho = 10.0;             // m, across the ridge
    double largo = 20.0;             // m, along the ridge
    double inclinacionTejado = 12.0; // degrees, pitch of both slopes
    double orientacion = 0.0;        // degrees, counter-clockwise seen from above

    // Wall height under the eaves; negative when the pitch is too steep for the height.
    double AlturaAlero() const;
    // Eave to ridge, measured on the roof.
    double LongitudVertiente() const;

    friend bool operator==(const CNave&, const CNave&) = default;
};

} // namespace modelo
