// The building dialog: rows in the order the user reads them, checked in member order.
#include "dialogos/DialogoDefinicionNave.h"

#include "modelo/Nave.h"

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
    QLineEdit* editLargo =
        AgregarFilaNumerica(this, rejilla, 0, QStringLiteral("Largo"), metros, "largo");
    QLineEdit* editAncho =
        AgregarFilaNumerica(this, rejilla, 1, QStringLiteral("Ancho"), metros, "ancho");
    QLineEdit* editAlto =
        AgregarFilaNumerica(this, rejilla, 2, QStringLiteral("Alto"), metros, "alto");
    QLineEdit* editOrientacion =
        AgregarFilaNumerica(this, rejilla, 3, QStringLiteral("Orientación"), grados, "orientacion");
    QLineEdit* editInclinacion = AgregarFilaNumerica(
        this, rejilla, 4, QStringLiteral("Inclinación tejado"), grados, "inclinacionTejado");
    raiz->addLayout(CrearBotones());

    // Lengths take any number, zero and negatives included.
    AgregarCampo(editAlto, alto);
    AgregarCampo(editAncho, ancho);
    AgregarCampo(editLargo, largo);
    AgregarCampo(editOrientacion, orientacion, Rango{-180.0, 180.0});
    AgregarCampo(editInclinacion, inclinacionTejado, Rango{0.0, 90.0});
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
