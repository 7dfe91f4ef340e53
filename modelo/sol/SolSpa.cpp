// The published algorithm step by step, with its periodic terms for the Earth's heliocentric
// longitude, latitude and radius and its 63 nutation terms.
#include "modelo/sol/SolSpa.h"

#include "modelo/geometria/Angulos.h"

#include <array>
#include <cmath>
#include <span>

namespace modelo {

namespace {

// One periodic term, worth a · cos(b + c · JME). A series is a plain sum of these, so the order of
// the rows changes only the rounding.
struct Termino {
    double a; // amplitude, 10⁻⁸ rad (10⁻⁸ AU for the radius)
    double b; // phase, rad
    double c; // frequency, rad per Julian millennium
};

// L0 to L5 give the heliocentric longitude, each multiplied by JME to the power of its own number.
// A frequency of 0 makes the first row a constant: 175347046 / 10⁸ = 1.75347 rad, about 100.47°.
// The declared size must cover the rows: too small does not compile, and a spare slot is a zero
// term that adds nothing.
constexpr std::array<Termino, 64> kL0{{
    {175347046, 0, 0},           {3341656, 4.6692568, 6283.07585},
    {34894, 4.6261, 12566.1517}, {3497, 2.7441, 5753.3849},
    {3418, 2.8289, 3.5231},      {3136, 3.6277, 77713.7715},
    {2676, 4.4181, 7860.4194},   {2343, 6.1352, 3930.2097},
    {1324, 0.7425, 11506.7698},  {1273, 2.0371, 529.691},
    {1199, 1.1096, 1577.3435},   {990, 5.233, 5884.927},
    {902, 2.045, 26.298},        {857, 3.508, 398.149},
    {780, 1.179, 5223.694},      {753, 2.533, 5507.553},
    {505, 4.583, 18849.228},     {492, 4.205, 775.523},
    {357, 2.92, 0.067},          {317, 5.849, 11790.629},
    {284, 1.899, 796.298},       {271, 0.315, 10977.079},
    {243, 0.345, 5486.778},      {206, 4.806, 2544.314},
    {205, 1.869, 5573.143},      {202, 2.458, 6069.777},
    {156, 0.833, 213.299},       {132, 3.411, 2942.463},
    {126, 1.083, 20.775},        {115, 0.645, 0.98},
    {103, 0.636, 4694.003},      {102, 0.976, 15720.839},
    {102, 4.267, 7.114},         {99, 6.21, 2146.17},
    {98, 0.68, 155.42},          {86, 5.98, 161000.69},
    {85, 1.3, 6275.96},          {85, 3.67, 71430.7},
    {80, 1.81, 17260.15},        {79, 3.04, 12036.46},
    {75, 1.76, 5088.63},         {74, 3.5, 3154.69},
    {74, 4.68, 801.82},          {70, 0.83, 9437.76},
    {62, 3.98, 8827.39},         {61, 1.82, 7084.9},
    {57, 2.78, 6286.6},          {56, 4.39, 14143.5},
    {56, 3.47, 6279.55},         {52, 0.19, 12139.55},
    {52, 1.33, 1748.02},         {51, 0.28, 5856.48},
    {49, 0.49, 1194.45},         {41, 5.37, 8429.24},
    {41, 2.4, 19651.05},         {39, 6.17, 10447.39},
    {37, 6.04, 10213.29},        {37, 2.57, 1059.38},
    {36, 1.71, 2352.87},         {36, 1.78, 6812.77},
    {33, 0.59, 17789.85},        {30, 0.44, 83996.85},
    {30, 2.74, 1349.87},         {25, 3.16, 4690.48},
}};

// Multiplied by JME. The constant first row carries the Earth's mean motion: 628331966747 / 10⁸ ≈
// 6283.32 rad per millennium, about one turn a year, which is why the summed longitude has to be
// reduced to 0..360.
constexpr std::array<Termino, 34> kL1{{
    {628331966747, 0, 0},       {206059, 2.678235, 6283.07585},
    {4303, 2.6351, 12566.1517}, {425, 1.59, 3.523},
    {119, 5.796, 26.298},       {109, 2.966, 1577.344},
    {93, 2.59, 18849.23},       {72, 1.14, 529.69},
    {68, 1.87, 398.15},         {67, 4.41, 5507.55},
    {59, 2.89, 5223.69},        {56, 2.17, 155.42},
    {45, 0.4, 796.3},           {36, 0.47, 775.52},
    {29, 2.65, 7.11},           {21, 5.34, 0.98},
    {19, 1.85, 5486.78},        {19, 4.97, 213.3},
    {17, 2.99, 6275.96},        {16, 0.03, 2544.31},
    {16, 1.43, 2146.17},        {15, 1.21, 10977.08},
    {12, 2.83, 1748.02},        {12, 3.26, 5088.63},
    {12, 5.27, 1194.45},        {12, 2.08, 4694},
    {11, 0.77, 553.57},         {10, 1.3, 6286.6},
    {10, 4.24, 1349.87},        {9, 2.7, 242.73},
    {9, 5.64, 951.72},          {8, 5.3, 2352.87},
    {6, 2.65, 9437.76},         {6, 4.67, 4690.48},
}};

// Multiplied by JME², so these terms fade near J2000.0 and matter more the further the date lies
// from it.
constexpr std::array<Termino, 20> kL2{{
    {52919, 0, 0},     {8720, 1.0721, 6283.0758}, {309, 0.867, 12566.152}, {27, 0.05, 3.52},
    {16, 5.19, 26.3},  {16, 3.68, 155.42},        {10, 0.76, 18849.23},    {9, 2.06, 77713.77},
    {7, 0.83, 775.52}, {5, 4.66, 1577.34},        {4, 1.03, 7.11},         {4, 3.44, 5573.14},
    {3, 5.14, 796.3},  {3, 6.05, 5507.55},        {3, 1.19, 242.73},       {3, 6.12, 529.69},
    {3, 0.31, 398.15}, {3, 2.28, 553.57},         {2, 4.38, 5223.69},      {2, 3.75, 0.98},
}};

constexpr std::array<Termino, 7> kL3{{
    {289, 5.844, 6283.076},
    {35, 0, 0},
    {17, 5.49, 12566.15},
    {3, 5.2, 155.42},
    {1, 4.72, 3.52},
    {1, 5.3, 18849.23},
    {1, 5.97, 242.73},
}};

constexpr std::array<Termino, 3> kL4{{
    {114, 3.142, 0},
    {8, 4.13, 6283.08},
    {1, 3.84, 12566.15},
}};

constexpr std::array<Termino, 1> kL5{{
    {1, 3.14, 0},
}};

// Heliocentric latitude, in the same unit as the longitude. It stays close to 0, since the largest
// amplitude is 280 · 10⁻⁸ rad, and so it needs no reduction to a turn.
constexpr std::array<Termino, 5> kB0{{
    {280, 3.199, 84334.662},
    {102, 5.422, 5507.553},
    {80, 3.88, 5223.69},
    {44, 3.7, 2352.87},
    {32, 4, 1577.34},
}};

constexpr std::array<Termino, 2> kB1{{
    {9, 3.9, 5507.55},
    {6, 1.73, 5223.69},
}};

// Distance to the sun. The constant is 1.00013989 AU, and the second row is the yearly swing of
// about 0.0167 AU, its frequency of 6283.07585 rad per millennium being one turn a year.
constexpr std::array<Termino, 40> kR0{{
    {100013989, 0, 0},
    {1670700, 3.0984635, 6283.07585},
    {13956, 3.05525, 12566.1517},
    {3084, 5.1985, 77713.7715},
    {1628, 1.1739, 5753.3849},
    {1576, 2.8469, 7860.4194},
    {925, 5.453, 11506.77},
    {542, 4.564, 3930.21},
    {472, 3.661, 5884.927},
    {346, 0.964, 5507.553},
    {329, 5.9, 5223.694},
    {307, 0.299, 5573.143},
    {243, 4.273, 11790.629},
    {212, 5.847, 1577.344},
    {186, 5.022, 10977.079},
    {175, 3.012, 18849.228},
    {110, 5.055, 5486.778},
    {98, 0.89, 6069.78},
    {86, 5.69, 15720.84},
    {86, 1.27, 161000.69},
    {65, 0.27, 17260.15},
    {63, 0.92, 529.69},
    {57, 2.01, 83996.85},
    {56, 5.24, 71430.7},
    {49, 3.25, 2544.31},
    {47, 2.58, 775.52},
    {45, 5.54, 9437.76},
    {43, 6.01, 6275.96},
    {39, 5.36, 4694},
    {38, 2.39, 8827.39},
    {37, 0.83, 19651.05},
    {37, 4.9, 12139.55},
    {36, 1.67, 12036.46},
    {35, 1.84, 2942.46},
    {33, 0.24, 7084.9},
    {32, 0.18, 5088.63},
    {32, 1.78, 398.15},
    {28, 1.21, 6286.6},
    {28, 1.9, 6279.55},
    {26, 4.59, 10447.39},
}};

constexpr std::array<Termino, 10> kR1{{
    {103019, 1.10749, 6283.07585},
    {1721, 1.0644, 12566.1517},
    {702, 3.142, 0},
    {32, 1.02, 18849.23},
    {31, 2.84, 5507.55},
    {25, 1.32, 5223.69},
    {18, 1.42, 1577.34},
    {10, 5.91, 10977.08},
    {9, 1.42, 6275.96},
    {9, 0.27, 5486.78},
}};

constexpr std::array<Termino, 6> kR2{{
    {4359, 5.7846, 6283.0758},
    {124, 5.579, 12566.152},
    {12, 3.14, 0},
    {9, 3.63, 77713.77},
    {6, 1.87, 5573.14},
    {3, 5.47, 18849.23},
}};

constexpr std::array<Termino, 2> kR3{{
    {145, 4.273, 6283.076},
    {7, 3.92, 12566.15},
}};

constexpr std::array<Termino, 1> kR4{{
    {4, 2.56, 6283.08},
}};

// Multiples of D, M, M′, F and Ω, then a, b, c, d in 0.0001″ (Δψ = (a + b·JCE) sin, Δε =
// (c + d·JCE) cos).
struct TerminoNutacion {
    // The order must match the array `x` of CalcularSpa, which is multiplied entry by entry: {-2,
    // 0, 0, 2, 2} is the argument −2D + 2F + 2Ω.
    std::array<int, 5> y;
    // a and b go with the sine for Δψ, c and d with the cosine for Δε; b and d are the change per
    // Julian century, not per millennium.
    double a, b, c, d;
};

// The first row, on Ω alone, dominates: −171996 is −17.1996″, or about −0.0048° in longitude at
// its peak.
constexpr std::array<TerminoNutacion, 63> kNutacion{{
    {{0, 0, 0, 0, 1}, -171996, -174.2, 92025, 8.9},
    {{-2, 0, 0, 2, 2}, -13187, -1.6, 5736, -3.1},
    {{0, 0, 0, 2, 2}, -2274, -0.2, 977, -0.5},
    {{0, 0, 0, 0, 2}, 2062, 0.2, -895, 0.5},
    {{0, 1, 0, 0, 0}, 1426, -3.4, 54, -0.1},
    {{0, 0, 1, 0, 0}, 712, 0.1, -7, 0},
    {{-2, 1, 0, 2, 2}, -517, 1.2, 224, -0.6},
    {{0, 0, 0, 2, 1}, -386, -0.4, 200, 0},
    {{0, 0, 1, 2, 2}, -301, 0, 129, -0.1},
    {{-2, -1, 0, 2, 2}, 217, -0.5, -95, 0.3},
    {{-2, 0, 1, 0, 0}, -158, 0, 0, 0},
    {{-2, 0, 0, 2, 1}, 129, 0.1, -70, 0},
    {{0, 0, -1, 2, 2}, 123, 0, -53, 0},
    {{2, 0, 0, 0, 0}, 63, 0, 0, 0},
    {{0, 0, 1, 0, 1}, 63, 0.1, -33, 0},
    {{2, 0, -1, 2, 2}, -59, 0, 26, 0},
    {{0, 0, -1, 0, 1}, -58, -0.1, 32, 0},
    {{0, 0, 1, 2, 1}, -51, 0, 27, 0},
    {{-2, 0, 2, 0, 0}, 48, 0, 0, 0},
    {{0, 0, -2, 2, 1}, 46, 0, -24, 0},
    {{2, 0, 0, 2, 2}, -38, 0, 16, 0},
    {{0, 0, 2, 2, 2}, -31, 0, 13, 0},
    {{0, 0, 2, 0, 0}, 29, 0, 0, 0},
    {{-2, 0, 1, 2, 2}, 29, 0, -12, 0},
    {{0, 0, 0, 2, 0}, 26, 0, 0, 0},
    {{-2, 0, 0, 2, 0}, -22, 0, 0, 0},
    {{0, 0, -1, 2, 1}, 21, 0, -10, 0},
    {{0, 2, 0, 0, 0}, 17, -0.1, 0, 0},
    {{2, 0, -1, 0, 1}, 16, 0, -8, 0},
    {{-2, 2, 0, 2, 2}, -16, 0.1, 7, 0},
    {{0, 1, 0, 0, 1}, -15, 0, 9, 0},
    {{-2, 0, 1, 0, 1}, -13, 0, 7, 0},
    {{0, -1, 0, 0, 1}, -12, 0, 6, 0},
    {{0, 0, 2, -2, 0}, 11, 0, 0, 0},
    {{2, 0, -1, 2, 1}, -10, 0, 5, 0},
    {{2, 0, 1, 2, 2}, -8, 0, 3, 0},
    {{0, 1, 0, 2, 2}, 7, 0, -3, 0},
    {{-2, 1, 1, 0, 0}, -7, 0, 0, 0},
    {{0, -1, 0, 2, 2}, -7, 0, 3, 0},
    {{2, 0, 0, 2, 1}, -7, 0, 3, 0},
    {{2, 0, 1, 0, 0}, 6, 0, 0, 0},
    {{-2, 0, 2, 2, 2}, 6, 0, -3, 0},
    {{-2, 0, 1, 2, 1}, 6, 0, -3, 0},
    {{2, 0, -2, 0, 1}, -6, 0, 3, 0},
    {{2, 0, 0, 0, 1}, -6, 0, 3, 0},
    {{0, -1, 1, 0, 0}, 5, 0, 0, 0},
    {{-2, -1, 0, 2, 1}, -5, 0, 3, 0},
    {{-2, 0, 0, 0, 1}, -5, 0, 3, 0},
    {{0, 0, 2, 2, 1}, -5, 0, 3, 0},
    {{-2, 0, 2, 0, 1}, 4, 0, 0, 0},
    {{-2, 1, 0, 2, 1}, 4, 0, 0, 0},
    {{0, 0, 1, -2, 0}, 4, 0, 0, 0},
    {{-1, 0, 1, 0, 0}, -4, 0, 0, 0},
    {{-2, 1, 0, 0, 0}, -4, 0, 0, 0},
    {{1, 0, 0, 0, 0}, -4, 0, 0, 0},
    {{0, 0, 1, 2, 0}, 3, 0, 0, 0},
    {{0, 0, -2, 2, 2}, -3, 0, 0, 0},
    {{-1, -1, 1, 0, 0}, -3, 0, 0, 0},
    {{0, 1, 1, 0, 0}, -3, 0, 0, 0},
    {{0, -1, 1, 2, 2}, -3, 0, 0, 0},
    {{2, -1, -1, 2, 2}, -3, 0, 0, 0},
    {{0, 0, 3, 2, 2}, -3, 0, 0, 0},
    {{2, -1, 0, 2, 2}, -3, 0, 0, 0},
}};

// Added to the refraction at the horizon below, it gives 0.83337°: the depth of the sun's centre
// at which its upper edge is just hidden.
constexpr double kRadioSolarGrados = 0.26667;
constexpr double kRefraccionHorizonteGrados = 0.5667;
// In metres, like the observer's elevation, which is divided by it to be counted in Earth radii.
constexpr double kRadioEcuatorialM = 6378140.0;
constexpr double kAchatamiento = 0.99664719; // polar over equatorial radius

// std::fmod keeps the sign of its input, so a negative remainder is moved up one turn: −30 stays
// −30 and becomes 330, while 750 gives 30. An input that is not a number comes back as such.
double Reducir360(double grados) {
    const double r = std::fmod(grados, 360.0);
    return r < 0.0 ? r + 360.0 : r;
}

// Raw sum in the unit of the amplitudes; Serie applies the power of time and the scale.
double SumaTerminos(std::span<const Termino> terminos, double jme) {
    double suma = 0.0;
    for (const Termino& t : terminos) {
        suma += t.a * std::cos(t.b + t.c * jme);
    }
    return suma;
}

// Σ_i (Σ terms of series i) · JME^i / 10⁸.
double Serie(std::span<const std::span<const Termino>> series, double jme) {
    double suma = 0.0;
    double potencia = 1.0;
    // The place of a series in the list is its exponent: the power starts at 1 and grows by one
    // factor of JME per series, so the caller must pass them from index 0 up with none skipped.
    for (const std::span<const Termino> s : series) {
        suma += SumaTerminos(s, jme) * potencia;
        potencia *= jme;
    }
    return suma / 1e8;
}

// Horner's rule, with the coefficients from the constant term up: {2, 3} at x = 4 goes 0 → 3 → 3 ·
// 4 + 2 = 14. No coefficients give 0.
double Polinomio(std::span<const double> coeficientes, double x) {
    double r = 0.0;
    // The index is unsigned, so it is tested before it is decremented; a test of i >= 0 would
    // never end the loop.
    for (std::size_t i = coeficientes.size(); i-- > 0;) {
        r = r * x + coeficientes[i];
    }
    return r;
}

// Sin, Cos and Tan take degrees, the unit of every angle in CalcularSpa. The inverse functions
// still return radians and need RadianesAGrados around them.
double Sin(double grados) {
    return std::sin(GradosARadianes(grados));
}
double Cos(double grados) {
    return std::cos(GradosARadianes(grados));
}
double Tan(double grados) {
    return std::tan(GradosARadianes(grados));
}

// Both ends are allowed. NaN and infinities are rejected before the comparison.
bool EnIntervalo(double x, double minimo, double maximo) {
    return std::isfinite(x) && x >= minimo && x <= maximo;
}

} // namespace

PosicionHeliocentrica TierraHeliocentrica(double jme) {
    // The spans only point at the constant tables, which live as long as the program; nothing is
    // copied.
    const std::array<std::span<const Termino>, 6> l{kL0, kL1, kL2, kL3, kL4, kL5};
    const std::array<std::span<const Termino>, 2> b{kB0, kB1};
    const std::array<std::span<const Termino>, 5> r{kR0, kR1, kR2, kR3, kR4};
    // Only the longitude is reduced to a turn. The radius is already in astronomical units and
    // must not be converted as an angle.
    return {Reducir360(RadianesAGrados(Serie(l, jme))), RadianesAGrados(Serie(b, jme)),
            Serie(r, jme)};
}

double DeltaTEstimado(double y) {
    const auto largoPlazo = [](double anio) {
        const double u = (anio - 1820.0) / 100.0;
        return -20.0 + 32.0 * u * u;
    };
    // 1600 itself belongs to the fits and 2150 to the parabola. Past this test and the next, y
    // lies below 2050, on which the search in the table relies.
    if (y < 1600.0 || y >= 2150.0) {
        return largoPlazo(y);
    }
    // The parabola less a linear term that vanishes at 2150, where it joins the plain parabola. At
    // 2050: 149.28 − 56.28 = 93 s.
    if (y >= 2050.0) {
        return largoPlazo(y) - 0.5628 * (2150.0 - y);
    }
    struct Tramo {
        double desde;
        double origen;
        std::array<double, 8> c; // from the constant term up
        // Degree of the fit: only the first grado + 1 coefficients are used, the rest of the array
        // being zeros.
        std::size_t grado;
    };
    // In rising order of `desde`, each stretch running up to the next one's start. The origin from
    // which years are counted can lie inside or beyond the stretch: 1941 to 1961 counts from 1950.
    static constexpr std::array<Tramo, 11> kTramos{{
        {1600, 1600, {120, -0.9808, -0.01532, 1.0 / 7129}, 3},
        {1700, 1700, {8.83, 0.1603, -0.0059285, 0.00013336, -1.0 / 1174000}, 4},
        {1800,
         1800,
         {13.72, -0.332447, 0.0068612, 0.0041116, -0.00037436, 0.0000121272, -0.0000001699,
          0.000000000875},
         7},
        {1860, 1860, {7.62, 0.5737, -0.251754, 0.01680668, -0.0004473624, 1.0 / 233174}, 5},
        {1900, 1900, {-2.79, 1.494119, -0.0598939, 0.0061966, -0.000197}, 4},
        {1920, 1920, {21.20, 0.84493, -0.076100, 0.0020936}, 3},
        {1941, 1950, {29.07, 0.407, -1.0 / 233, 1.0 / 2547}, 3},
        {1961, 1975, {45.45, 1.067, -1.0 / 260, -1.0 / 718}, 3},
        {1986, 2000, {63.86, 0.3345, -0.060374, 0.0017275, 0.000651814, 0.00002373599}, 5},
        {2005, 2000, {62.92, 0.32217, 0.005589}, 2},
        {2050, 0, {}, 0}, // end mark
    }};
    std::size_t i = 0;
    // Looks one entry ahead, so the end mark stops it at the 2005 stretch and is never evaluated
    // itself. For 1950 it stops at the 1941 stretch, whose origin is 1950, and the result is the
    // constant term, 29.07 s.
    while (y >= kTramos[i + 1].desde) {
        ++i;
    }
    const Tramo& t = kTramos[i];
    return Polinomio(std::span(t.c).first(t.grado + 1), y - t.origen);
}

// Works in one pass from the Earth's place to the geocentric sun, then to the sun seen by the
// observer, then to local angles with refraction. Each step reads results of earlier ones, so the
// order matters.
std::optional<ResultadoSpa> CalcularSpa(InstanteUtc instante, const CondicionesSpa& c) {
    const FechaHora utc = FechaUtcDeInstante(instante);
    // Everything is checked before any arithmetic. The elevation only has to be finite, and ΔT is
    // checked only when the caller gives one.
    if (utc.anio < -2000 || utc.anio > 6000 || !EnIntervalo(c.latitud, -90, 90) ||
        !EnIntervalo(c.longitud, -180, 180) || !std::isfinite(c.elevacion) ||
        !EnIntervalo(c.presion, 0, 5000) || !EnIntervalo(c.temperatura, -273, 6000) ||
        (c.deltaT && !EnIntervalo(*c.deltaT, -8000, 8000))) {
        return std::nullopt;
    }
    // The middle of the month stands for the date: June 2020 gives 2020 + 5.5 / 12 = 2020.458, and
    // so a ΔT of about 71.85 s.
    const double deltaT = c.deltaT ? *c.deltaT : DeltaTEstimado(utc.anio + (utc.mes - 0.5) / 12.0);

    ResultadoSpa r{};
    // Time scales: Julian day, ephemeris day, centuries and millennia from J2000.0.
    const double jd = DiaJuliano(instante);
    // Two clocks from here on: jd and jc follow the Earth's rotation and serve the sidereal time,
    // while jde, jce and jme include ΔT and serve the orbit, nutation and obliquity. Swapping them
    // shifts the sun by the ΔT's worth of motion.
    const double jde = jd + deltaT / 86400.0;
    const double jc = (jd - 2451545.0) / 36525.0;
    const double jce = (jde - 2451545.0) / 36525.0;
    const double jme = jce / 10.0;

    r.tierra = TierraHeliocentrica(jme);
    // The sun seen from the Earth lies opposite the Earth seen from the sun: half a turn in
    // longitude, and the latitude with its sign changed.
    const double theta = Reducir360(r.tierra.longitud + 180.0); // geocentric longitude
    const double beta = -r.tierra.latitud;

    // Nutation in longitude and obliquity.
    const std::array<double, 5> x{
        297.85036 + 445267.111480 * jce - 0.0019142 * jce * jce + jce * jce * jce / 189474.0,
        357.52772 + 35999.050340 * jce - 0.0001603 * jce * jce - jce * jce * jce / 300000.0,
        134.96298 + 477198.867398 * jce + 0.0086972 * jce * jce + jce * jce * jce / 56250.0,
        93.27191 + 483202.017538 * jce - 0.0036825 * jce * jce + jce * jce * jce / 327270.0,
        125.04452 - 1934.136261 * jce + 0.0020708 * jce * jce + jce * jce * jce / 450000.0};
    double dPsi = 0.0, dEps = 0.0;
    for (const TerminoNutacion& t : kNutacion) {
        double argumento = 0.0;
        for (std::size_t j = 0; j < x.size(); ++j) {
            argumento += x[j] * t.y[j];
        }
        dPsi += (t.a + t.b * jce) * Sin(argumento);
        dEps += (t.c + t.d * jce) * Cos(argumento);
    }
    // From 0.0001″ to degrees: 10000 · 3600 = 36000000.
    r.nutacionLongitud = dPsi / 36000000.0;
    r.nutacionOblicuidad = dEps / 36000000.0;

    static constexpr std::array<double, 11> kOblicuidadMedia{
        84381.448, -4680.93, -1.55, 1999.25, -51.38, -249.67, -39.05, 7.12, 27.87, 5.79, 2.45};
    // The polynomial runs in units of 10000 years, hence JME / 10; the accepted years keep it
    // within about ±0.4. Its constant term is 84381.448″, or 23.4393°.
    const double epsilon0 = Polinomio(kOblicuidadMedia, jme / 10.0); // arc seconds
    r.oblicuidad = epsilon0 / 3600.0 + r.nutacionOblicuidad;
    const double eps = r.oblicuidad;

    // Light's travel time makes the sun appear slightly behind, by about 0.0057° at 1 AU and more
    // when nearer.
    const double aberracion = -20.4898 / (3600.0 * r.tierra.radio);
    r.longitudAparente = theta + r.nutacionLongitud + aberracion;
    const double lambda = r.longitudAparente;

    // Apparent sidereal time at Greenwich.
    const double nu0 = Reducir360(280.46061837 + 360.98564736629 * (jd - 2451545.0) +
                                  0.000387933 * jc * jc - jc * jc * jc / 38710000.0);
    // Nutation moves the equinox from which sidereal time is counted; its part along the equator
    // turns mean time into apparent time.
    const double nu = nu0 + r.nutacionLongitud * Cos(eps);

    // std::atan2 keeps the quadrant, which the quotient alone would lose, and gives −180..180,
    // hence the reduction.
    r.ascensionGeocentrica = Reducir360(
        RadianesAGrados(std::atan2(Sin(lambda) * Cos(eps) - Tan(beta) * Sin(eps), Cos(lambda))));
    r.declinacionGeocentrica =
        RadianesAGrados(std::asin(Sin(beta) * Cos(eps) + Cos(beta) * Sin(eps) * Sin(lambda)));
    const double alfa = r.ascensionGeocentrica;
    const double delta = r.declinacionGeocentrica;
    // East longitude is positive, so it is added: a place further east sees the sun further along
    // its path.
    r.anguloHorario = Reducir360(nu + c.longitud - alfa);
    const double h = r.anguloHorario;

    // Parallax of the observer on the flattened Earth.
    const double xi = 8.794 / (3600.0 * r.tierra.radio);
    // Latitude on the flattened Earth. px and py are then the observer's distances from the axis
    // and from the equator's plane, in equatorial radii, with the elevation added along the
    // vertical.
    const double u = RadianesAGrados(std::atan(kAchatamiento * Tan(c.latitud)));
    const double px = Cos(u) + c.elevacion / kRadioEcuatorialM * Cos(c.latitud);
    const double py = kAchatamiento * Sin(u) + c.elevacion / kRadioEcuatorialM * Sin(c.latitud);
    const double denominador = Cos(delta) - px * Sin(xi) * Cos(h);
    // Both arguments of std::atan2 have been multiplied by the same cosine, so `denominador`
    // serves here and again for the declination.
    const double dAlfa = RadianesAGrados(std::atan2(-px * Sin(xi) * Sin(h), denominador));
    r.ascensionTopocentrica = alfa + dAlfa;
    r.declinacionTopocentrica =
        RadianesAGrados(std::atan2((Sin(delta) - py * Sin(xi)) * Cos(dAlfa), denominador));
    // Opposite sign to the right ascension, since the hour angle is sidereal time minus it.
    // Neither is reduced again, so they can stand slightly outside 0..360; only their sines and
    // cosines are used from here.
    r.anguloHorarioTopocentrico = h - dAlfa;
    const double deltaP = r.declinacionTopocentrica;
    const double hP = r.anguloHorarioTopocentrico;

    r.elevacionSinRefraccion = RadianesAGrados(
        std::asin(Sin(c.latitud) * Sin(deltaP) + Cos(c.latitud) * Cos(deltaP) * Cos(hP)));
    const double e0 = r.elevacionSinRefraccion;
    // Refraction only while some of the disc can be seen above the horizon.
    const double refraccion = e0 >= -(kRadioSolarGrados + kRefraccionHorizonteGrados)
                                  ? (c.presion / 1010.0) * (283.0 / (273.0 + c.temperatura)) *
                                        1.02 / (60.0 * Tan(e0 + 10.3 / (e0 + 5.11)))
                                  : 0.0;
    // At e0 = 0 with 1010 mbar and 10 °C both weather factors are 1 and the refraction is about
    // 0.48°. Below the cut-off it drops to 0, so the elevation jumps there; the cut-off also keeps
    // e0 + 5.11 well above zero.
    const double e = e0 + refraccion;
    r.zenit = 90.0 - e;

    // Astronomers' azimuth, from south towards west: the scene's own convention.
    const double gamma = Reducir360(RadianesAGrados(
        std::atan2(Sin(hP), Cos(hP) * Sin(c.latitud) - Tan(deltaP) * Cos(c.latitud))));
    // The same direction counted from north, clockwise: a sun due west has gamma 90 and gives 270.
    r.azimutNorte = Reducir360(gamma + 180.0);
    // Brought to the signed range of PosicionSolar: 270, due east, becomes −90, while exactly 180
    // stays positive. The elevation includes refraction, unlike elevacionSinRefraccion.
    r.sol = {gamma > 180.0 ? gamma - 360.0 : gamma, e};
    return r;
}

} // namespace modelo
