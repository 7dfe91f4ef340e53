// The compass: its place in the frame, its bearings, and its drawing in pixel coordinates.
#include "vista/Brujula.h"

#include "modelo/geometria/Angulos.h"
#include "modelo/sol/Sol.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace vista {

namespace {

// Of the frame's narrower side, within a size that stays readable and one that stays modest.
constexpr double kRadioEnLado = 0.07;
constexpr double kRadioMinimo = 18.0;
constexpr double kRadioMaximo = 48.0;
constexpr double kMargen = 10.0;
constexpr int kSegmentos = 48;

constexpr GLfloat kFondo[4] = {0.0f, 0.0f, 0.0f, 0.55f};
constexpr GLfloat kBlanco[3] = {1.0f, 1.0f, 1.0f};
constexpr GLfloat kRojo[3] = {0.9f, 0.1f, 0.1f};
constexpr GLfloat kSur[3] = {0.8f, 0.8f, 0.8f};
constexpr GLfloat kSol[3] = {1.0f, 0.85f, 0.0f};
constexpr GLfloat kSolBajo[3] = {0.5f, 0.5f, 0.5f};

// In units of the radius, along the compass.
constexpr double kPuntaNorte = 0.58;
constexpr double kPuntaSur = 0.42;
constexpr double kMedioAnchoFlecha = 0.16;
constexpr double kCentroLetra = 0.78;
constexpr double kMedioAltoLetra = 0.13;
constexpr double kMedioAnchoLetra = 0.09;
constexpr double kAnillo = 0.97;
constexpr double kRadioSol = 0.14;

void Circulo(GLenum modo, double x, double y, double radio) {
    glBegin(modo);
    if (modo == GL_TRIANGLE_FAN) {
        glVertex2d(x, y);
    }
    for (int i = 0; i <= kSegmentos; ++i) {
        const double a = 2.0 * 3.141592653589793 * i / kSegmentos;
        glVertex2d(x + radio * std::cos(a), y + radio * std::sin(a));
    }
    glEnd();
}

} // namespace

Brujula ColocarBrujula(int ancho, int alto) {
    const double lado = std::min(ancho, alto);
    const double radio = std::clamp(std::round(kRadioEnLado * lado), kRadioMinimo, kRadioMaximo);
    // Room for itself and its margin twice over, or nothing.
    if (lado < 2.0 * (2.0 * radio + kMargen)) {
        return {};
    }
    return {ancho - kMargen - radio, kMargen + radio, radio};
}

std::array<double, 2> DireccionEnBrujula(double azimutCamara, double azimut) {
    // Screen right is (−sin c, cos c) on the ground, the camera's look (−cos c, −sin c).
    const double a = modelo::GradosARadianes(azimut - azimutCamara);
    return {std::sin(a), -std::cos(a)};
}

void DibujarBrujula(int ancho, int alto, double azimutCamara, const modelo::CObservador& sol) {
    const Brujula b = ColocarBrujula(ancho, alto);
    if (!(b.radio > 0.0)) {
        return;
    }
    glViewport(0, 0, ancho, alto);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, ancho, 0.0, alto, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LINE_SMOOTH);

    // A point at `largo` radii along the compass direction d, turned by `lado` radii to its left.
    const auto punto = [&](const std::array<double, 2>& d, double largo, double lado) {
        glVertex2d(b.x + b.radio * (largo * d[0] - lado * d[1]),
                   b.y + b.radio * (largo * d[1] + lado * d[0]));
    };

    glColor4fv(kFondo);
    Circulo(GL_TRIANGLE_FAN, b.x, b.y, b.radio);
    glLineWidth(1.5f);
    glColor3fv(kBlanco);
    Circulo(GL_LINE_LOOP, b.x, b.y, kAnillo * b.radio);

    const std::array<double, 2> norte = DireccionEnBrujula(azimutCamara, kAzimutNorte);
    const std::array<double, 2> haciaSol = DireccionEnBrujula(azimutCamara, sol.azimut);
    const bool sobreHorizonte = modelo::SolSobreHorizonte(sol.elevacion);
    if (sobreHorizonte) {
        glLineWidth(2.0f);
        glColor3fv(kSol);
        glBegin(GL_LINES);
        punto(haciaSol, 0.0, 0.0);
        punto(haciaSol, kAnillo, 0.0);
        glEnd();
    }

    glBegin(GL_TRIANGLES);
    glColor3fv(kRojo);
    punto(norte, kPuntaNorte, 0.0);
    punto(norte, 0.0, kMedioAnchoFlecha);
    punto(norte, 0.0, -kMedioAnchoFlecha);
    glColor3fv(kSur);
    punto(norte, -kPuntaSur, 0.0);
    punto(norte, 0.0, -kMedioAnchoFlecha);
    punto(norte, 0.0, kMedioAnchoFlecha);
    glEnd();

    // The letter stands upright wherever north lies.
    const double cx = b.x + kCentroLetra * b.radio * norte[0];
    const double cy = b.y + kCentroLetra * b.radio * norte[1];
    const double w = kMedioAnchoLetra * b.radio;
    const double h = kMedioAltoLetra * b.radio;
    glLineWidth(2.0f);
    glColor3fv(kBlanco);
    glBegin(GL_LINE_STRIP);
    glVertex2d(cx - w, cy - h);
    glVertex2d(cx - w, cy + h);
    glVertex2d(cx + w, cy - h);
    glVertex2d(cx + w, cy + h);
    glEnd();

    const double sx = b.x + kAnillo * b.radio * haciaSol[0];
    const double sy = b.y + kAnillo * b.radio * haciaSol[1];
    glColor3fv(sobreHorizonte ? kSol : kSolBajo);
    Circulo(GL_TRIANGLE_FAN, sx, sy, kRadioSol * b.radio);
}

} // namespace vista
