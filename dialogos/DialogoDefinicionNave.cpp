// The building dialog: rows in the order the user reads them, checked in member order.
#include "dialogos/DialogoDefinicionNave.h"

#include "modelo/edificio/Nave.h"
#include "modelo/escenario/ValidacionEscenario.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

CDialogoDefinicionNave::CDialogoDefinicionNave(QWidget* parent)
    : CDialogoEdicion(parent, QStringLiteral("Dimensiones de la nave")) {
    auto* raiz = new QVBoxLayout(this);
    auto* rejilla = new QGridLayout;
    raiz->addLayout(rejilla);

    const QString metros = QStringLiteral("m");
    const QString grados = QStringLiteral("º");
    editLargo_ = AgregarFilaNumerica(this, rejilla, 0, QStringLiteral("Largo"), metros, "largo");
    editAncho_ = AgregarFilaNumerica(this, rejilla, 1, QStringLiteral("Ancho"), metros, "ancho");
    editAlto_ = AgregarFilaNumerica(this, rejilla, 2, QStringLiteral("Alto"), metros, "alto");
    editOrientacion_ =
        AgregarFilaNumerica(this, rejilla, 3, QStringLiteral("Orientación"), grados, "orientacion");
    editInclinacion_ = AgregarFilaNumerica(this, rejilla, 4, QStringLiteral("Inclinación tejado"),
                                           grados, "inclinacionTejado");
    raiz->addLayout(CrearBotones());

    // Lengths have no range of their own; ValidarConjunto refuses the impossible ones.
    AgregarCampo(editAlto_, alto);
    AgregarCampo(editAncho_, ancho);
    AgregarCampo(editLargo_, largo);
    AgregarCampo(editOrientacion_, orientacion, Rango{-180.0, 180.0});
    AgregarCampo(editInclinacion_, inclinacionTejado, Rango{0.0, 90.0});
}

std::optional<FalloValidacion> CDialogoDefinicionNave::ValidarConjunto() const {
    modelo::CNave nave;
    nave.alto = ValorDe(editAlto_);
    nave.ancho = ValorDe(editAncho_);
    nave.largo = ValorDe(editLargo_);
    nave.orientacion = ValorDe(editOrientacion_);
    nave.inclinacionTejado = ValorDe(editInclinacion_);
    modelo::RedondearComoFichero(nave);
    const std::optional<modelo::ValorRechazado> rechazo = modelo::ValidarNave(nave);
    if (!rechazo) {
        return std::nullopt;
    }
    QLineEdit* edit = editOrientacion_;
    switch (rechazo->campo) {
    case modelo::CampoEscenario::Alto:
        edit = editAlto_;
        break;
    case modelo::CampoEscenario::Ancho:
        edit = editAncho_;
        break;
    case modelo::CampoEscenario::Largo:
        edit = editLargo_;
        break;
    case modelo::CampoEscenario::InclinacionTejado:
        edit = editInclinacion_;
        break;
    default:
        break;
    }
    return FalloValidacion{edit, QString::fromStdString(rechazo->Mensaje())};
}

void CargarDesdeNave(CDialogoDefinicionNave& dialogo, const modelo::CNave& nave) {
    dialogo.alto = nave.alto;
    dialogo.ancho = nave.ancho;
    dialogo.largo = nave.largo;
    dialogo.orientacion = nave.orientacion;
    dialogo.inclinacionTejado = nave.inclinacionTejado;
}

void GuardarEnNave(const CDialogoDefinicionNave& dialogo, modelo::CNave& nave) {
    nave.alto = dialogo.alto;
    nave.ancho = dialogo.ancho;
    nave.largo = dialogo.largo;
    nave.orientacion = dialogo.orientacion;
    nave.inclinacionTejado = dialogo.inclinacionTejado;
}
