// The building dialog: rows in the order the user reads them, checked in member order.
#include "dialogos/DialogoDefinicionNave.h"

#include "dialogos/EnsayoDistribucion.h"

#include "modelo/edificio/Nave.h"
#include "modelo/escenario/ValidacionEscenario.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

// The rows go length, width, height on screen, but the fields are registered height, width,
// length. The two orders are independent: the row number places an edit, and the AgregarCampo
// calls tie it to its member.
CDialogoDefinicionNave::CDialogoDefinicionNave(QWidget* parent)
    : CDialogoEdicion(parent, QStringLiteral("Dimensiones de la nave")) {
    auto* raiz = new QVBoxLayout(this);
    auto* rejilla = new QGridLayout;
    raiz->addLayout(rejilla);

    editLargo_ = AgregarFilaNumerica(this, rejilla, 0, QStringLiteral("Largo"), kMetros, "largo");
    editAncho_ = AgregarFilaNumerica(this, rejilla, 1, QStringLiteral("Ancho"), kMetros, "ancho");
    editAlto_ = AgregarFilaNumerica(this, rejilla, 2, QStringLiteral("Alto"), kMetros, "alto");
    editOrientacion_ = AgregarFilaNumerica(this, rejilla, 3, QStringLiteral("Orientación"), kGrados,
                                           "orientacion");
    editInclinacion_ = AgregarFilaNumerica(this, rejilla, 4, QStringLiteral("Inclinación tejado"),
                                           kGrados, "inclinacionTejado");
    raiz->addLayout(CrearBotones());

    // Named as the model names them, so that its refusals read the same. Lengths have no range
    // of their own; ValidarConjunto refuses the impossible ones.
    const auto campo = [](modelo::CampoEscenario c, const QString& unidad) {
        return DescripcionCampo{QString::fromUtf8(modelo::NombreCampo(c)), unidad};
    };
    using C = modelo::CampoEscenario;
    // Each member is bound by reference, so what CargarDesdeNave writes there is what the field
    // shows and compares against.
    AgregarCampo(editAlto_, alto, campo(C::Alto, kMetros));
    AgregarCampo(editAncho_, ancho, campo(C::Ancho, kMetros));
    AgregarCampo(editLargo_, largo, campo(C::Largo, kMetros));
    AgregarCampo(editOrientacion_, orientacion, campo(C::OrientacionNave, kGrados),
                 Rango{-180.0, 180.0});
    // A negative pitch is a butterfly roof, as the file and the shading have always taken it;
    // ValidarConjunto refuses ±90° and eaves on the ground.
    AgregarCampo(editInclinacion_, inclinacionTejado, campo(C::InclinacionTejado, kGrados),
                 Rango{-90.0, 90.0});
}

// Takes a copy, so the slopes tried by ValidarDistribucion are those of the moment of the call.
void CDialogoDefinicionNave::FijarVertientes(const std::array<modelo::CVertiente, 2>& vertientes) {
    vertientes_ = vertientes;
}

// Works on a temporary hall filled from the edits, so a refusal leaves the dialog's members
// untouched. The layout is tried only once the hall itself is accepted, and on the same rounded
// values.
std::optional<FalloValidacion> CDialogoDefinicionNave::ValidarConjunto() const {
    modelo::CNave nave;
    nave.alto = ValorDe(editAlto_);
    nave.ancho = ValorDe(editAncho_);
    nave.largo = ValorDe(editLargo_);
    nave.orientacion = ValorDe(editOrientacion_);
    nave.inclinacionTejado = ValorDe(editInclinacion_);
    // Rounding comes before the rules, so that a value which only breaks or meets a limit once
    // rounded is judged as it will be held.
    modelo::RedondearComoFichero(nave);
    const std::optional<modelo::ValorRechazado> rechazo = modelo::ValidarNave(nave);
    if (!rechazo) {
        return ValidarDistribucion(nave);
    }
    // Starting from the orientation gives its own refusal, and a refusal of any field without a
    // case, an edit to point at.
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
    return Rechazar(edit, QString::fromStdString(rechazo->razon));
}

// Lays out the stored slopes on the candidate hall and turns a failure into a refusal of one
// field. Several dimensions can cause the same failure, so the field is picked from those that
// bear on it.
std::optional<FalloValidacion>
CDialogoDefinicionNave::ValidarDistribucion(const modelo::CNave& nave) const {
    // A slope without panels is left out of the trial, so it cannot block a change of the hall.
    const std::array<bool, 2> conPaneles{vertientes_[0].numPaneles != 0,
                                         vertientes_[1].numPaneles != 0};
    const std::optional<FalloDistribucion> fallo =
        EnsayarDistribucion(nave, vertientes_, conPaneles);
    if (!fallo) {
        return std::nullopt;
    }
    // The hall's fields that bring the refusal about; of them, the one the user changed.
    const bool enElTejado =
        fallo->bajoElSuelo && fallo->bajoElSuelo->motivo == modelo::MotivoRechazo::PanelEnElTejado;
    // Three cases, each with its candidates and the edit to name if none of them was changed:
    // panels into the roof blame pitch or width, falling back to the pitch; other panels below
    // ground blame height, width or pitch, falling back to the height; any other failure blames
    // width, length or pitch, falling back to the length.
    QLineEdit* edit = enElTejado ? PrimeroCambiado({editInclinacion_, editAncho_}, editInclinacion_)
                      : fallo->bajoElSuelo
                          ? PrimeroCambiado({editAlto_, editAncho_, editInclinacion_}, editAlto_)
                          : PrimeroCambiado({editAncho_, editLargo_, editInclinacion_}, editLargo_);
    // The message joins the value of the chosen edit to the consequence, so the edit must be
    // settled first.
    return Rechazar(edit, ConValorDe(edit) + ConsecuenciaDe(*fallo));
}

// Fills members, not edits. The slopes go along because validation needs them, although the dialog
// never changes them.
void CargarDesdeNave(CDialogoDefinicionNave& dialogo, const modelo::CNave& nave,
                     const std::array<modelo::CVertiente, 2>& vertientes) {
    dialogo.FijarVertientes(vertientes);
    dialogo.alto = nave.alto;
    dialogo.ancho = nave.ancho;
    dialogo.largo = nave.largo;
    dialogo.orientacion = nave.orientacion;
    dialogo.inclinacionTejado = nave.inclinacionTejado;
}

// Copies the members as they stand: the rounding in ValidarConjunto was applied to its temporary
// hall, not to these. Whatever else the hall holds is left alone.
void GuardarEnNave(const CDialogoDefinicionNave& dialogo, modelo::CNave& nave) {
    nave.alto = dialogo.alto;
    nave.ancho = dialogo.ancho;
    nave.largo = dialogo.largo;
    nave.orientacion = dialogo.orientacion;
    nave.inclinacionTejado = dialogo.inclinacionTejado;
}
