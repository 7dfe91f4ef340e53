// Start-up of the desktop program.
#include "aplicacion/Aplicacion.h"

#include "aplicacion/Comandos.h"
#include "aplicacion/MainFrm.h"
#include "vista/TolveaPanelesView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QSurfaceFormat>
#include <QTranslator>

#include <cstdio>

bool InstalarTraduccionesQt(QCoreApplication& aplicacion) {
    // Month and day names in the date picker follow the default locale, not the translation.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    // Qt's own place first, so that the texts match the Qt in use; then those the program
    // installs beside itself, for a Qt without them.
    const QString carpetas[] = {
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
        QDir(QCoreApplication::applicationDirPath())
            .absoluteFilePath(QStringLiteral(TOLVEA_TRADUCCIONES_RELATIVAS)),
    };
    auto traductor = std::make_unique<QTranslator>();
    for (const QString& carpeta : carpetas) {
        if (traductor->load(QStringLiteral("qtbase_es"), carpeta)) {
            traductor->setParent(&aplicacion); // lives as long as the application
            QCoreApplication::installTranslator(traductor.release());
            return true;
        }
    }
    return false;
}

std::unique_ptr<CMainFrame> IniciarVentanaPrincipal(const QString& fichero, modelo::Reloj reloj) {
    auto marco = std::make_unique<CMainFrame>(std::move(reloj));
    marco->showMaximized();
    if (!fichero.isEmpty()) {
        marco->comandos()->AbrirFichero(fichero);
    }
    return marco;
}

int EjecutarEscritorio(int argc, char** argv, const std::string& fichero) {
    // Before the application exists, so that the window's own context matches the view's.
    QSurfaceFormat::setDefaultFormat(CTolveaPanelesView::FormatoSuperficie());
    QApplication aplicacion(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    QCoreApplication::setApplicationName(QStringLiteral("TolveaPaneles"));
    if (!InstalarTraduccionesQt(aplicacion)) {
        std::fprintf(stderr, "tolveapaneles: no se encuentran las traducciones de Qt al "
                             "español; los diálogos de Qt saldrán en inglés\n");
    }

    const std::unique_ptr<CMainFrame> marco =
        IniciarVentanaPrincipal(QFile::decodeName(fichero.c_str()), modelo::FechaHora::Ahora);
    return QApplication::exec();
}
