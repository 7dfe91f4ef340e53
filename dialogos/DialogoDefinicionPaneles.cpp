// The panel dialog: the panel group, then one group per slope inside "Distribución".
#include "dialogos/DialogoDefinicionPaneles.h"

#include "dialogos/DialogoSeparacionSinSombra.h"
#include "dialogos/EnsayoDistribucion.h"
#include "dialogos/NombresVertientes.h"

#include "modelo/edificio/Orientaciones.h"
#include "modelo/edificio/Vertiente.h"
#include "modelo/escenario/ValidacionEscenario.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <cstddef>
#include <initializer_list>

namespace {

using EditsVertiente = CDialogoDefinicionPaneles::EditsVertiente;

// One slope's group; `lado` ("Derecha", "Izquierda") ends the edits' names like the members'.
EditsVertiente CrearGrupoVertiente(QGroupBox* grupo, const QString& lado) {
    // This grid becomes the group's layout, and the constructor fetches it back to add rows 4 and
    // 5 below the four fields made here. The braces fill EditsVertiente by position and are
    // evaluated left to right, so their order fixes both which edit lands in which member and the
    // creation order.
    auto* rejilla = new QGridLayout(grupo);
    // The captions of the dialog as it always was: "Orientacion" and "Separacion" unaccented.
    return EditsVertiente{
        AgregarFilaNumerica(grupo, rejilla, 0, QStringLiteral("Orientacion"), kGrados,
                            QStringLiteral("orientacion") + lado),
        AgregarFilaNumerica(grupo, rejilla, 1, QStringLiteral("Inclinación"), kGrados,
                            QStringLiteral("inclinacion") + lado),
        AgregarFilaNumerica(grupo, rejilla, 2, QStringLiteral("Separacion"), kMetros,
                            QStringLiteral("separacion") + lado),
        AgregarFilaNumerica(grupo, rejilla, 3, QStringLiteral("Inicio"), kPorCiento,
                            QStringLiteral("inicio") + lado),
    };
}

} // namespace

// Builds the widgets first, then binds the fields, and names the slopes last, since naming reads
// the edits and writes to the groups and labels. Throughout the class index 0 is the right slope
// and 1 the left, the same order as in the model's rows.
CDialogoDefinicionPaneles::CDialogoDefinicionPaneles(QWidget* parent)
    : CDialogoEdicion(parent, QStringLiteral("Distribución de paneles")) {
    auto* raiz = new QVBoxLayout(this);
    auto* grupos = new QHBoxLayout;
    raiz->addLayout(grupos);

    // Widgets are created in tab order: the panel, then the right slope, then the left.
    auto* grupoPanel = new QGroupBox(QStringLiteral("Panel"), this);
    auto* rejillaPanel = new QGridLayout(grupoPanel);
    editAncho_ = AgregarFilaNumerica(grupoPanel, rejillaPanel, 0, QStringLiteral("Ancho"), kMetros,
                                     "anchoPanel");
    editAlto_ = AgregarFilaNumerica(grupoPanel, rejillaPanel, 1, QStringLiteral("Alto"), kMetros,
                                    "altoPanel");
    editSeparacion_ = AgregarFilaNumerica(grupoPanel, rejillaPanel, 2, QStringLiteral("Separacion"),
                                          kMetros, "separacionPaneles");
    // The panel group has three rows against six in each slope group; the empty fourth row takes
    // the spare height and keeps the fields together at the top.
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
    // The order matters: NombrarVertientes and the loop below use the position as the slope index.
    gruposVertiente_ = {grupoDerecha, grupoIzquierda};
    // Adds to each slope a caption with the resulting panel azimuth and a button that looks for a
    // separation. Both span to the last column of the grid (span -1).
    for (std::size_t i = 0; i < gruposVertiente_.size(); ++i) {
        auto* etiqueta = new QLabel(gruposVertiente_[i]);
        etiqueta->setObjectName(i == 0 ? QStringLiteral("azimutPanelesDerecha")
                                       : QStringLiteral("azimutPanelesIzquierda"));
        static_cast<QGridLayout*>(gruposVertiente_[i]->layout())->addWidget(etiqueta, 4, 0, 1, -1);
        azimutPaneles_[i] = etiqueta;
        auto* separar =
            new QPushButton(QStringLiteral("Separación sin sombra..."), gruposVertiente_[i]);
        separar->setObjectName(i == 0 ? QStringLiteral("separacionSinSombraDerecha")
                                      : QStringLiteral("separacionSinSombraIzquierda"));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a field
        // could then open the search instead of accepting the dialog.
        separar->setAutoDefault(false);
        static_cast<QGridLayout*>(gruposVertiente_[i]->layout())->addWidget(separar, 5, 0, 1, -1);
        // Tab reaches it after the slope's last field, before the next slope.
        setTabOrder(i == 0 ? derecha_.inicio : izquierda_.inicio, separar);
        // The index is captured by value because the loop variable is gone by the time of the
        // click.
        connect(separar, &QPushButton::clicked, this,
                [this, i] { BuscarSeparacion(static_cast<int>(i)); });
        const EditsVertiente& edits = i == 0 ? derecha_ : izquierda_;
        // Only these two angles enter the azimuth caption, so the separation and the start need no
        // connection. textChanged also fires when the program sets the text, which keeps the
        // caption right after loading. NombrarVertientes goes over both slopes, so no text may
        // change until the loop has created both labels.
        for (QLineEdit* edit : {edits.orientacion, edits.inclinacion}) {
            connect(edit, &QLineEdit::textChanged, this,
                    &CDialogoDefinicionPaneles::NombrarVertientes);
        }
    }
    grupos->addWidget(grupoDistribucion);

    raiz->addLayout(CrearBotones());

    // Limits of one field on its own, inclusive at both ends. A length of 0 passes here;
    // combinations that cannot be laid out, such as a zero step between panels, are left to
    // ValidarConjunto.
    const Rango longitud{0.0, 1000.0};
    const Rango inclinacion{0.0, 90.0};
    const Rango orientacion{-180.0, 180.0};
    const Rango porcentaje{0.0, 100.0};
    // Named as the model names them: the panel, shared, without a slope; the rows with theirs.
    using C = modelo::CampoEscenario;
    const auto panel = [](C campo, const QString& unidad) {
        return DescripcionCampo{QString::fromUtf8(modelo::NombreCampo(campo)), unidad};
    };
    // The slope in the name tells apart two fields that are otherwise called the same; `vertiente`
    // must be 0 or 1, as it indexes the table of names.
    const auto fila = [](C campo, int vertiente, const QString& unidad) {
        return DescripcionCampo{
            QStringLiteral("%1 (%2)").arg(
                QString::fromUtf8(modelo::NombreCampo(campo)),
                QString::fromUtf8(kNombresVertientes[static_cast<std::size_t>(vertiente)])),
            unidad};
    };
    // Registration order is not screen order: panel height comes before width, the starts follow
    // both slopes, and the panel separation is last. The start is bound as a percentage, unlike
    // the model's fraction.
    AgregarCampo(editAlto_, altoPanel, panel(C::AltoPanel, kMetros), longitud);
    AgregarCampo(editAncho_, anchoPanel, panel(C::AnchoPanel, kMetros), longitud);
    AgregarCampo(derecha_.inclinacion, inclinacionDerecha, fila(C::Inclinacion, 0, kGrados),
                 inclinacion);
    AgregarCampo(derecha_.orientacion, orientacionDerecha, fila(C::Orientacion, 0, kGrados),
                 orientacion);
    AgregarCampo(derecha_.separacion, separacionDerecha, fila(C::SeparacionFilas, 0, kMetros),
                 longitud);
    AgregarCampo(izquierda_.inclinacion, inclinacionIzquierda, fila(C::Inclinacion, 1, kGrados),
                 inclinacion);
    AgregarCampo(izquierda_.orientacion, orientacionIzquierda, fila(C::Orientacion, 1, kGrados),
                 orientacion);
    AgregarCampo(izquierda_.separacion, separacionIzquierda, fila(C::SeparacionFilas, 1, kMetros),
                 longitud);
    AgregarCampo(derecha_.inicio, inicioDerecha, fila(C::Inicio, 0, kPorCiento), porcentaje);
    AgregarCampo(izquierda_.inicio, inicioIzquierda, fila(C::Inicio, 1, kPorCiento), porcentaje);
    AgregarCampo(editSeparacion_, separacionPaneles, panel(C::SeparacionPaneles, kMetros),
                 longitud);
    // Last, when groups, labels and edits all exist. It uses the default hall until FijarNave
    // brings the real one.
    NombrarVertientes();
}

// The titles and azimuths depend on the hall, so they are renewed at once. The copy also serves
// the separation search and the layout trial.
void CDialogoDefinicionPaneles::FijarNave(const modelo::CNave& nave) {
    nave_ = nave;
    NombrarVertientes();
}

// Reads the edits rather than the members, so the search uses what is typed now, even before it is
// accepted. The separation field may be empty or unreadable; the other six must hold numbers.
void CDialogoDefinicionPaneles::BuscarSeparacion(int vertiente) {
    const EditsVertiente& edits = Lado(vertiente);
    modelo::CVertiente filas;
    // Every field the rows depend on but the separation, which is what is sought.
    const std::initializer_list<std::pair<QLineEdit*, double*>> campos = {
        {editAlto_, &filas.altoPanel},
        {editAncho_, &filas.anchoPanel},
        {editSeparacion_, &filas.separacionPaneles},
        {edits.orientacion, &filas.orientacion},
        {edits.inclinacion, &filas.inclinacion},
        {edits.inicio, &filas.inicio}};
    // Stops at the first unreadable field, in the order of the list, and puts the focus there;
    // nothing has been changed by then.
    for (const auto& [edit, valor] : campos) {
        const std::optional<double> numero = LeerNumero(edit->text());
        if (!numero) {
            QMessageBox::warning(this, QStringLiteral("Separación sin sombra"),
                                 QStringLiteral("%1: escriba un número antes de buscar la "
                                                "separación.")
                                     .arg(DescripcionDe(edit).nombre));
            edit->setFocus();
            return;
        }
        *valor = *numero;
    }
    // The loop stored the start as typed, in percent; the model wants a fraction, so 25 becomes
    // 0.25.
    filas.inicio /= 100.0;
    // Only the chosen slope is filled in; the other keeps its default values.
    std::array<modelo::CVertiente, 2> vertientes{};
    vertientes[static_cast<std::size_t>(vertiente)] = filas;
    CDialogoSeparacionSinSombra ayudante(nave_, vertientes, vertiente, latitud_, anio_, this);
    // Cancelling, or accepting without a separation found, leaves the field as it was.
    if (ayudante.exec() == QDialog::Accepted && ayudante.Separacion()) {
        // Goes to the edit only: the member changes when the whole dialog is accepted. The
        // shortest exact text loses nothing of the value found.
        edits.separacion->setText(FormatearNumero(*ayudante.Separacion()));
    }
}

// Runs on each change of an angle, so it must cope with half-typed text. The title depends on the
// hall alone and is set even when the angles cannot be read.
void CDialogoDefinicionPaneles::NombrarVertientes() {
    for (int i = 0; i < 2; ++i) {
        const auto n = static_cast<std::size_t>(i);
        gruposVertiente_[n]->setTitle(QString::fromStdString(modelo::NombreVertiente(nave_, i)));
        const EditsVertiente& edits = Lado(i);
        const std::optional<double> orientacion = LeerNumero(edits.orientacion->text());
        const std::optional<double> inclinacion = LeerNumero(edits.inclinacion->text());
        // Typing "-45" passes through "-", which is no number: the caption shows a dash for that
        // moment, and the loop still goes on to the other slope.
        if (!orientacion || !inclinacion) {
            azimutPaneles_[n]->setText(QStringLiteral("Paneles: —"));
            continue;
        }
        modelo::CVertiente vertiente;
        vertiente.orientacion = *orientacion;
        vertiente.inclinacion = *inclinacion;
        // An empty result means that the panels face no direction, and the caption then calls them
        // horizontal.
        const std::optional<double> azimut = modelo::AzimutPaneles(nave_, i, vertiente);
        azimutPaneles_[n]->setText(
            azimut ? QStringLiteral("Paneles: %1")
                         .arg(QString::fromStdString(modelo::DescribirAzimut(*azimut)))
                   : QStringLiteral("Paneles: horizontales"));
    }
}

// Assembles both slopes from the edits, applies the model's rules, and tries the layout only if
// these pass. The three panel values are repeated in each slope because the dialog has them once
// and the model's slopes hold their own.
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
        // After the division, so that the start is rounded as the fraction the model holds: 12.5 %
        // is rounded as 0.125, not as 12.5.
        modelo::RedondearComoFichero(v);
    }
    const std::optional<modelo::ValorRechazado> rechazo = modelo::ValidarVertientes(vertientes);
    if (!rechazo) {
        return ValidarDistribucion(vertientes);
    }
    const EditsVertiente& lado = Lado(rechazo->vertiente);
    // The start has no case of its own below: it is the choice for its own refusal and for any
    // field not listed.
    QLineEdit* edit = lado.inicio;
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
    case modelo::CampoEscenario::Inclinacion:
        edit = lado.inclinacion;
        break;
    case modelo::CampoEscenario::Orientacion:
        edit = lado.orientacion;
        break;
    case modelo::CampoEscenario::SeparacionFilas:
        edit = lado.separacion;
        break;
    default:
        break;
    }
    // Crossing rows come from three values together, so the field chosen by the switch is replaced
    // here.
    if (rechazo->motivo == modelo::MotivoRechazo::FilasSeCruzan) {
        // Flat panels reaching over the next row: of the three values, the one the user changed.
        edit = PrimeroCambiado({lado.separacion, lado.inclinacion, editAlto_}, lado.separacion);
        const QString vertiente =
            QString::fromUtf8(kNombresVertientes[static_cast<std::size_t>(rechazo->vertiente)]);
        // The slope is written into the text because the edit may be the panel height, which both
        // slopes share and whose name does not tell where the rows cross.
        return Rechazar(edit, ConValorDe(edit) + QStringLiteral("en la %1 ").arg(vertiente) +
                                  QString::fromStdString(rechazo->razon));
    }
    // The field's own name: the panel, shared by both slopes, is named without one.
    return Rechazar(edit, QString::fromStdString(rechazo->razon));
}

// Tries both slopes with panels, whereas the building dialog tries only those that already carry
// them. Each outcome is sent to the field that can cure it, on the slope that failed.
std::optional<FalloValidacion> CDialogoDefinicionPaneles::ValidarDistribucion(
    const std::array<modelo::CVertiente, 2>& vertientes) const {
    const std::optional<FalloDistribucion> fallo =
        EnsayarDistribucion(nave_, vertientes, {true, true});
    if (!fallo) {
        return std::nullopt;
    }
    const EditsVertiente& lado = Lado(fallo->vertiente);
    switch (fallo->resultado) {
    // A separation of 0 lies within the field's own range of 0 to 1000 m, so it can get as far as
    // this.
    case modelo::ResultadoDistribucion::SeparacionFilasNula:
        return Rechazar(lado.separacion, QStringLiteral("debe ser mayor que 0 m."));
    // The step is panel width plus panel separation: 0 m and 0 m are each within range, yet their
    // sum leaves no step to advance by.
    case modelo::ResultadoDistribucion::PasoPanelNulo:
        return Rechazar(editAncho_, QStringLiteral("con la separación de paneles, debe sumar más "
                                                   "de 0 m."));
    case modelo::ResultadoDistribucion::DemasiadasFilas:
        return Rechazar(lado.separacion, ConValorDe(lado.separacion) + ConsecuenciaDe(*fallo));
    case modelo::ResultadoDistribucion::DemasiadosPaneles: {
        // The fields the count of the slope depends on; of them, the one the user changed.
        QLineEdit* edit = PrimeroCambiado(
            {editAncho_, lado.orientacion, lado.separacion, lado.inicio, editSeparacion_},
            lado.separacion);
        return Rechazar(edit, ConValorDe(edit) + ConsecuenciaDe(*fallo));
    }
    // Outcomes without a case go on to the checks below the switch.
    default:
        break;
    }
    // Built directly instead of through Rechazar, so the text shown is exactly what Mensaje()
    // returns.
    if (fallo->bajoElSuelo) {
        // The model's own words: the panel height, on the slope where the panels hang.
        return FalloValidacion{editAlto_, QString::fromStdString(fallo->bajoElSuelo->Mensaje())};
    }
    // What remains is put on the row separation, with the consequence alone and no typed value
    // before it.
    return Rechazar(lado.separacion, ConsecuenciaDe(*fallo));
}

// The hall goes in first, so the titles are already right when the values arrive. Row set 0 goes
// to the right slope and 1 to the left.
void CargarDesdePaneles(CDialogoDefinicionPaneles& dialogo,
                        const modelo::DefinicionPaneles& paneles, const modelo::CNave& nave) {
    dialogo.FijarNave(nave);
    dialogo.altoPanel = paneles.altoPanel;
    dialogo.anchoPanel = paneles.anchoPanel;
    dialogo.separacionPaneles = paneles.separacionPaneles;
    const modelo::FilasVertiente& derecha = paneles.filas[0];
    const modelo::FilasVertiente& izquierda = paneles.filas[1];
    dialogo.inclinacionDerecha = derecha.inclinacion;
    dialogo.orientacionDerecha = derecha.orientacion;
    dialogo.separacionDerecha = derecha.separacionFilas;
    // The dialog works in percent: a fraction of 0.25 is shown as 25. GuardarEnPaneles divides by
    // the same 100, and the two must change together.
    dialogo.inicioDerecha = derecha.inicio * 100.0;
    dialogo.inclinacionIzquierda = izquierda.inclinacion;
    dialogo.orientacionIzquierda = izquierda.orientacion;
    dialogo.separacionIzquierda = izquierda.separacionFilas;
    dialogo.inicioIzquierda = izquierda.inicio * 100.0;
}

// The reverse of CargarDesdePaneles, with the same pairing of indices and slopes. The hall is not
// written back, as this dialog only reads it.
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
    // Back from percent to the model's fraction: 25 is stored as 0.25.
    derecha.inicio = dialogo.inicioDerecha / 100.0;
    izquierda.inclinacion = dialogo.inclinacionIzquierda;
    izquierda.orientacion = dialogo.orientacionIzquierda;
    izquierda.separacionFilas = dialogo.separacionIzquierda;
    izquierda.inicio = dialogo.inicioIzquierda / 100.0;
}
