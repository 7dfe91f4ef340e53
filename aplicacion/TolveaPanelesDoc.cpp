// The document: the scenario, its modified flag and file, and the model side of the commands.
#include "aplicacion/TolveaPanelesDoc.h"

#include <QFile>

#include <filesystem>

namespace {

constexpr CTolveaPanelesDoc::Cambios kTodo =
    CTolveaPanelesDoc::kEscena | CTolveaPanelesDoc::kSol | CTolveaPanelesDoc::kCamara;

std::filesystem::path RutaLocal(const QString& ruta) {
    return std::filesystem::path(QFile::encodeName(ruta).toStdString());
}

} // namespace

CTolveaPanelesDoc::CTolveaPanelesDoc(QObject* parent) : QObject(parent) {}

void CTolveaPanelesDoc::Nuevo() {
    escenario_.Nuevo();
    modificado_ = false;
    ruta_.clear();
    emit Cambiado(kTodo);
}

modelo::InformeFichero CTolveaPanelesDoc::Abrir(const QString& ruta) {
    const modelo::InformeFichero r = modelo::AbrirEscenario(escenario_, RutaLocal(ruta));
    if (r == modelo::ResultadoFichero::Correcto) {
        modificado_ = false;
        ruta_ = ruta;
        emit Cambiado(kTodo);
    }
    return r;
}

modelo::InformeFichero CTolveaPanelesDoc::Guardar(const QString& ruta) {
    const modelo::InformeFichero r = modelo::GuardarEscenario(escenario_, RutaLocal(ruta));
    if (r == modelo::ResultadoFichero::Correcto) {
        modificado_ = false;
        ruta_ = ruta;
    }
    return r;
}

modelo::ResultadoDistribucion CTolveaPanelesDoc::AplicarNave(const modelo::CNave& nave) {
    const modelo::ResultadoDistribucion r = escenario_.AplicarNave(nave);
    if (r == modelo::ResultadoDistribucion::Correcta) {
        Modificar(kEscena);
    }
    return r;
}

modelo::ResultadoDistribucion
CTolveaPanelesDoc::AplicarPaneles(const modelo::DefinicionPaneles& paneles) {
    const modelo::ResultadoDistribucion r = escenario_.AplicarPaneles(paneles);
    if (r == modelo::ResultadoDistribucion::Correcta) {
        Modificar(kEscena);
    }
    return r;
}

bool CTolveaPanelesDoc::AplicarFechaHora(double latitud, const modelo::FechaHora& fecha,
                                         const modelo::FechaHora& hora) {
    if (!escenario_.AplicarFechaHora(latitud, fecha, hora)) {
        return false;
    }
    Modificar(kSol);
    return true;
}

void CTolveaPanelesDoc::Modificar(Cambios cambios) {
    modificado_ = true;
    emit Cambiado(cambios);
}
