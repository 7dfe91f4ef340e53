// The desktop program's start-up: application names, Qt's Spanish texts, the main window and the
// scenario named on the command line.
#pragma once

#include "modelo/sol/FechaHora.h"

#include <QString>

#include <memory>
#include <string>

class CMainFrame;
class QCoreApplication;

// Qt's own dialogs, buttons and dates speak Spanish, whatever the desktop's language; false when
// the translation cannot be found.
bool InstalarTraduccionesQt(QCoreApplication& aplicacion);

// The main window shown maximised, with the scenario of `fichero` when it names one: if that
// cannot be read the user is told "Error en el fichero" and the default scenario, at the moment
// `reloj` gives, stays.
std::unique_ptr<CMainFrame> IniciarVentanaPrincipal(const QString& fichero, modelo::Reloj reloj);

// The whole desktop program, on the local clock, with the ".esc" named on the command line (or
// none, empty) read from it already; its exit status.
int EjecutarEscritorio(int argc, char** argv, const std::string& fichero);
