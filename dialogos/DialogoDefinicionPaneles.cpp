// The panel dialog: the panel group, then one group per slope inside "Distribución".
#include "dialogos/DialogoDefinicionPaneles.h"

#include "modelo/edificio/Vertiente.h"
#include "modelo/escenario/ValidacionEscenario.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <array>
#include <initializer_list>

namespace {

using EditsVertiente = CDialogoDefinicionPaneles::EditsVertiente;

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
    editAncho_ = AgregarFilaNumerica(grupoPanel, rejillaPanel, 0, QStringLiteral("Ancho"), metros,
                                     "anchoPanel");
    editAlto_ = AgregarFilaNumerica(grupoPanel, rejillaPanel, 1, QStringLiteral("Alto"), metros,
                                    "altoPanel");
    editSeparacion_ = AgregarFilaNumerica(grupoPanel, rejillaPanel, 2, QStringLiteral("Separacion"),
                                          metros, "separacionPaneles");
    rejillaPanel->setRowStretch(3, 1);
    grupos->addWidget(grupoPanel);

    auto* grupoDistribucion = new QGroupBox(QStringLiteral("Distribución"), this);
    auto* filaVertientes = new QHBoxLayout(grupoDistribucion);
    auto* grupoDerecha = new QGroupBox(QStringLiteral("Vertiente Derecha"), grupoDistribucion);
    derecha_ = CrearGrupoVertiente(grupoDerecha, QStringLiteral("Derecha"));
    auto* grupoIzquierda = new QGroupBox(QStringLiteral("Vertiente Izquierda"), grupoDistribucion);
    izquierda_ = CrearGrupoVertiente(grupoIzquierda, QStringLiteral("Izquierda"));
    filaVertientes->addWidget(grupoDerecha);
    filaVertientes->addWidget(grupoIzquierda);
    grupos->addWidget(grupoDistribucion);

    raiz->addLayout(CrearBotones());

    const Rango longitud{0.0, 1000.0};
    const Rango inclinacion{0.0, 90.0};
    const Rango orientacion{-180.0, 180.0};
    const Rango porcentaje{0.0, 100.0};
    AgregarCampo(editAlto_, altoPanel, longitud);
    AgregarCampo(editAncho_, anchoPanel, longitud);
    AgregarCampo(derecha_.inclinacion, inclinacionDerecha, inclinacion);
    AgregarCampo(derecha_.orientacion, orientacionDerecha, orientacion);
    AgregarCampo(derecha_.separacion, separacionDerecha, longitud);
    AgregarCampo(izquierda_.inclinacion, inclinacionIzquierda, inclinacion);
    AgregarCampo(izquierda_.orientacion, orientacionIzquierda, orientacion);
    AgregarCampo(izquierda_.separacion, separacionIzquierda, longitud);
    AgregarCampo(derecha_.inicio, inicioDerecha, porcentaje);
    AgregarCampo(izquierda_.inicio, inicioIzquierda, porcentaje);
    AgregarCampo(editSeparacion_, separacionPaneles, longitud);
}

std::optional<FalloValidacion> CDialogoDefinicionPaneles::ValidarConjunto() const {
    std::array<modelo::CVertiente, 2> vertientes;
    for (std::size_t i = 0; i < vertientes.size(); ++i) {
        modelo::CVertiente& v = vertientes[i];
        const EditsVertiente& edits = i == 0 ? derecha_ : izquierda_;
        v.altoPanel = ValorDe(editAlto_);
        v.anchoPanel = ValorDe(editAncho_);
        v.separacionPaneles = ValorDe(editSeparacion_);
        v.orientacion = ValorDe(edits.orientacion);
        v.inclinacion = ValorDe(edits.inclinacion);
        v.separacionFilas = ValorDe(edits.separacion);
        v.inicio = ValorDe(edits.inicio) / 100.0;
        modelo::RedondearComoFichero(v);
    }
    const std::optional<modelo::ValorRechazado> rechazo = modelo::ValidarVertientes(vertientes);
    if (!rechazo) {
        return std::nullopt;
    }
    const EditsVertiente& lado = rechazo->vertiente == 1 ? izquierda_ : derecha_;
    QLineEdit* edit = nullptr;
    switch (rechazo->campo) {
    case modelo::CampoEscenario::AltoPanel:
        edit = editAlto_;
        break;
    case modelo::CampoEscenario::AnchoPanel:
        edit = editAncho_;
        break;
    case modelo::CampoEscenario::SeparacionPaneles:
        edit = editSeparacion_;
        break;
    default: // of the slope's own fields only the start has a rule beyond its range
        return FalloValidacion{lado.inicio, QString::fromStdString(rechazo->Mensaje())};
    }
    // The panel is shared by both slopes: named without a slope.
    return FalloValidacion{edit, QString::fromUtf8(modelo::NombreCampo(rechazo->campo)) +
                                     QStringLiteral(": ") + QString::fromStdString(rechazo->razon)};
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
