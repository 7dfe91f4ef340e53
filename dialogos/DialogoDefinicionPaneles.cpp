// The panel dialog: the panel group, then one group per slope inside "Distribución".
#include "dialogos/DialogoDefinicionPaneles.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

struct EditsVertiente {
    QLineEdit* orientacion;
    QLineEdit* inclinacion;
    QLineEdit* separacion;
    QLineEdit* inicio;
};

// One slope's group; `lado` ("Derecha", "Izquierda") ends the edits' names like the members'.
EditsVertiente CrearGrupoVertiente(QGroupBox* grupo, const QString& lado) {
    auto* rejilla = new QGridLayout(grupo);
    const QString grados = QStringLiteral("º");
    return EditsVertiente{
        AgregarFilaNumerica(grupo, rejilla, 0, QStringLiteral("Orientacion"), grados,
                            QStringLiteral("orientacion") + lado),
        AgregarFilaNumerica(grupo, rejilla, 1, QStringLiteral("Inclinación"), grados,
                            QStringLiteral("inclinacion") + lado),
        AgregarFilaNumerica(grupo, rejilla, 2, QStringLiteral("Separacion"), QStringLiteral("m"),
                            QStringLiteral("separacion") + lado),
        AgregarFilaNumerica(grupo, rejilla, 3, QStringLiteral("Inicio"), QStringLiteral("%"),
                            QStringLiteral("inicio") + lado),
    };
}

} // namespace

CDialogoDefinicionPaneles::CDialogoDefinicionPaneles(QWidget* parent)
    : CDialogoEdicion(parent, QStringLiteral("Distribución de paneles")) {
    auto* raiz = new QVBoxLayout(this);
    auto* grupos = new QHBoxLayout;
    raiz->addLayout(grupos);

    // Widgets are created in tab order: the panel, then the right slope, then the left.
    auto* grupoPanel = new QGroupBox(QStringLiteral("Panel"), this);
    auto* rejillaPanel = new QGridLayout(grupoPanel);
    const QString metros = QStringLiteral("m");
    QLineEdit* editAncho = AgregarFilaNumerica(grupoPanel, rejillaPanel, 0, QStringLiteral("Ancho"),
                                               metros, "anchoPanel");
    QLineEdit* editAlto = AgregarFilaNumerica(grupoPanel, rejillaPanel, 1, QStringLiteral("Alto"),
                                              metros, "altoPanel");
    QLineEdit* editSeparacion = AgregarFilaNumerica(
        grupoPanel, rejillaPanel, 2, QStringLiteral("Separacion"), metros, "separacionPaneles");
    rejillaPanel->setRowStretch(3, 1);
    grupos->addWidget(grupoPanel);

    auto* grupoDistribucion = new QGroupBox(QStringLiteral("Distribución"), this);
    auto* filaVertientes = new QHBoxLayout(grupoDistribucion);
    auto* grupoDerecha = new QGroupBox(QStringLiteral("Vertiente Derecha"), grupoDistribucion);
    const EditsVertiente derecha = CrearGrupoVertiente(grupoDerecha, QStringLiteral("Derecha"));
    auto* grupoIzquierda = new QGroupBox(QStringLiteral("Vertiente Izquierda"), grupoDistribucion);
    const EditsVertiente izquierda =
        CrearGrupoVertiente(grupoIzquierda, QStringLiteral("Izquierda"));
    filaVertientes->addWidget(grupoDerecha);
    filaVertientes->addWidget(grupoIzquierda);
    grupos->addWidget(grupoDistribucion);

    raiz->addLayout(CrearBotones());

    const Rango longitud{0.0, 1000.0};
    const Rango inclinacion{0.0, 90.0};
    const Rango orientacion{-180.0, 180.0};
    const Rango porcentaje{0.0, 100.0};
    AgregarCampo(editAlto, altoPanel, longitud);
    AgregarCampo(editAncho, anchoPanel, longitud);
    AgregarCampo(derecha.inclinacion, inclinacionDerecha, inclinacion);
    AgregarCampo(derecha.orientacion, orientacionDerecha, orientacion);
    AgregarCampo(derecha.separacion, separacionDerecha, longitud);
    AgregarCampo(izquierda.inclinacion, inclinacionIzquierda, inclinacion);
    AgregarCampo(izquierda.orientacion, orientacionIzquierda, orientacion);
    AgregarCampo(izquierda.separacion, separacionIzquierda, longitud);
    AgregarCampo(derecha.inicio, inicioDerecha, porcentaje);
    AgregarCampo(izquierda.inicio, inicioIzquierda, porcentaje);
    AgregarCampo(editSeparacion, separacionPaneles, longitud);
}

void CargarDesdePaneles(CDialogoDefinicionPaneles& dialogo,
                        const modelo::DefinicionPaneles& paneles) {
    dialogo.altoPanel = paneles.altoPanel;
    dialogo.anchoPanel = paneles.anchoPanel;
    dialogo.separacionPaneles = paneles.separacionPaneles;
    const modelo::FilasVertiente& derecha = paneles.filas[0];
    const modelo::FilasVertiente& izquierda = paneles.filas[1];
    dialogo.inclinacionDerecha = derecha.inclinacion;
    dialogo.orientacionDerecha = derecha.orientacion;
    dialogo.separacionDerecha = derecha.separacionFilas;
    dialogo.inicioDerecha = derecha.inicio * 100.0;
    dialogo.inclinacionIzquierda = izquierda.inclinacion;
    dialogo.orientacionIzquierda = izquierda.orientacion;
    dialogo.separacionIzquierda = izquierda.separacionFilas;
    dialogo.inicioIzquierda = izquierda.inicio * 100.0;
}

void GuardarEnPaneles(const CDialogoDefinicionPaneles& dialogo,
                      modelo::DefinicionPaneles& paneles) {
    paneles.altoPanel = dialogo.altoPanel;
    paneles.anchoPanel = dialogo.anchoPanel;
    paneles.separacionPaneles = dialogo.separacionPaneles;
    modelo::FilasVertiente& derecha = paneles.filas[0];
    modelo::FilasVertiente& izquierda = paneles.filas[1];
    derecha.inclinacion = dialogo.inclinacionDerecha;
    derecha.orientacion = dialogo.orientacionDerecha;
    derecha.separacionFilas = dialogo.separacionDerecha;
    derecha.inicio = dialogo.inicioDerecha / 100.0;
    izquierda.inclinacion = dialogo.inclinacionIzquierda;
    izquierda.orientacion = dialogo.orientacionIzquierda;
    izquierda.separacionFilas = dialogo.separacionIzquierda;
    izquierda.inicio = dialogo.inicioIzquierda / 100.0;
}
