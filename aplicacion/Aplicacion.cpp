// Start-up of the desktop program.
#include "aplicacion/Aplicacion.h"

#include "aplicacion/Comandos.h"
#include "aplicacion/MainFrm.h"
#include "vista/TolveaPanelesView.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSurfaceFormat>
#include <QTranslator>

#include <cstdio>

ArgumentosEscritorio LeerArgumentos(const QStringList& argumentos) {
    ArgumentosEscritorio leidos;
    for (qsizetype i = 1; i < argumentos.size(); ++i) {
        const QString& argumento = argumentos[i];
        if (argumento.startsWith(QLatin1Char('-'))) {
            leidos.error = QStringLiteral("Opción desconocida: %1").arg(argumento);
            return leidos;
        }
        if (!leidos.fichero.isEmpty()) {
            leidos.error = QStringLiteral("Sólo se puede abrir un escenario.");
            return leidos;
        }
        leidos.fichero = argumento;
    }
    return leidos;
}

bool InstalarTraduccionesQt(QCoreApplication& aplicacion) {
    // Month and day names in the date picker follow the default locale, not the translation.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    auto traductor = std::make_unique<QTranslator>();
    if (!traductor->load(QStringLiteral("qtbase_es"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    traductor->setParent(&aplicacion); // lives as long as the application
    QCoreApplication::installTranslator(traductor.release());
    return true;
}

std::unique_ptr<CMainFrame> IniciarVentanaPrincipal(const QString& fichero) {
    auto marco = std::make_unique<CMainFrame>();
    marco->showMaximized();
    if (!fichero.isEmpty()) {
        marco->comandos()->AbrirFichero(fichero);
    }
    return marco;
}

int EjecutarEscritorio(int argc, char** argv) {
    // Before the application exists, so that the window's own context matches the view's.
    QSurfaceFormat::setDefaultFormat(CTolveaPanelesView::FormatoSuperficie());
    QApplication aplicacion(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    QCoreApplication::setApplicationName(QStringLiteral("TolveaPaneles"));
    if (!InstalarTraduccionesQt(aplicacion)) {
        std::fprintf(stderr, "tolveapaneles: no se encuentran las traducciones de Qt al "
                             "español; los diálogos de Qt saldrán en inglés\n");
    }

    const ArgumentosEscritorio argumentos = LeerArgumentos(QCoreApplication::arguments());
    if (!argumentos.error.isEmpty()) {
        std::fprintf(stderr, "tolveapaneles: %s\nPruebe «tolveapaneles --help».\n",
                     qPrintable(argumentos.error));
        return 2;
    }
    const std::unique_ptr<CMainFrame> marco = IniciarVentanaPrincipal(argumentos.fichero);
    return QApplication::exec();
}
