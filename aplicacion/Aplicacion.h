// The desktop program's start-up: application names, Qt's Spanish texts, the main window and the
// scenario named on the command line.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class CMainFrame;
class QCoreApplication;

// What the desktop command line asks for once Qt has taken its own options out.
struct ArgumentosEscritorio {
    QString fichero; // a ".esc" to open at start, or empty
    QString error;   // non-empty when the line cannot be understood
};
ArgumentosEscritorio LeerArgumentos(const QStringList& argumentos);

// Qt's own dialogs, buttons and dates speak Spanish, whatever the desktop's language; false when
// the translation cannot be found.
bool InstalarTraduccionesQt(QCoreApplication& aplicacion);

// The main window shown maximised, with the scenario of `fichero` when it names one: if that
// cannot be read the user is told "Error en el fichero" and the default scenario stays.
std::unique_ptr<CMainFrame> IniciarVentanaPrincipal(const QString& fichero);

// The whole desktop program; its exit status.
int EjecutarEscritorio(int argc, char** argv);
