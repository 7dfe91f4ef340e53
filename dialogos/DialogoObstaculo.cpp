// The obstacle dialog: the rows of its kind, the support and the parapet's edges, the model's
// checks on "OK".
#include "dialogos/DialogoObstaculo.h"

#include "modelo/edificio/Orientaciones.h"
#include "modelo/escenario/ValidacionEscenario.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using modelo::CampoObstaculo;
using modelo::TipoObstaculo;

// Edits a private copy of one obstacle through rows chosen by its kind. The constructor creates
// just the widgets that kind uses and ties each numeric edit to a member of the copy; the pointers
// of the others stay null, and the later methods test them to know what is there. MostrarOtros
// fills what is not numeric. On "OK", ValidarConjunto checks the obstacle that Leido builds from
// the fields, and GuardarOtros stores that same reading. CampoDe turns the field the model refuses
// into the widget to focus.
QString NombreCampo(CampoObstaculo campo) {
    return QString::fromUtf8(modelo::NombreCampoObstaculo(campo));
}

// Both arrays and bordes_ share one order: right eave, left eave, gable at 0, gable at largo.
// MostrarOtros and Leido rely on it by index, so a change here has to be made there too.
const char* kNombresBordes[4] = {"Alero derecho", "Alero izquierdo", "Hastial x = 0",
                                 "Hastial x = largo"};
const char* kObjetosBordes[4] = {"aleroDerecho", "aleroIzquierdo", "hastialOrigen", "hastialFinal"};

QString TextoUnidad(modelo::UnidadMalla unidad) {
    switch (unidad) {
    case modelo::UnidadMalla::Metro:
        return QStringLiteral("m");
    case modelo::UnidadMalla::Centimetro:
        return QStringLiteral("cm");
    case modelo::UnidadMalla::Milimetro:
        return QStringLiteral("mm");
    }
    // Reached only by a value outside the three units, which gives an empty text.
    return {};
}

} // namespace

QString CDialogoObstaculo::Titulo(TipoObstaculo tipo) {
    return QStringLiteral("Obstáculo: %1")
        .arg(QString::fromUtf8(modelo::NombreTipoObstaculo(tipo)));
}

// The numeric fields are bound to members of obstaculo_, the dialog's own copy, so the caller's
// obstacle is not touched and the result is fetched with obstaculo(). The kind is read once here
// and decides the rows for the dialog's whole life.
CDialogoObstaculo::CDialogoObstaculo(const modelo::CObstaculo& obstaculo, const modelo::CNave& nave,
                                     QWidget* parent)
    : CDialogoEdicion(parent, Titulo(obstaculo.tipo)), obstaculo_(obstaculo) {
    const TipoObstaculo tipo = obstaculo_.tipo;
    auto* raiz = new QVBoxLayout(this);
    auto* rejilla = new QGridLayout;
    raiz->addLayout(rejilla);
    int fila = 0;

    nombre_ = new QLineEdit(this);
    nombre_->setObjectName(QStringLiteral("nombre"));
    auto* rotuloNombre = new QLabel(NombreCampo(CampoObstaculo::Nombre), this);
    rotuloNombre->setBuddy(nombre_);
    rejilla->addWidget(rotuloNombre, fila, 0);
    rejilla->addWidget(nombre_, fila, 1, 1, 2);
    ++fila;

    // Adds one row to the main grid and binds its edit to `miembro`. It advances `fila` itself, so
    // the order of the calls is the order on screen: for a box the name takes row 0, the support
    // 1, x, y and rotation 2 to 4, and the sizes 5 to 7.
    const auto numerica = [&](CampoObstaculo campo, const QString& unidad, const char* objeto,
                              double& miembro) {
        QLineEdit* edit = AgregarFilaNumerica(this, rejilla, fila++, NombreCampo(campo), unidad,
                                              QString::fromLatin1(objeto));
        AgregarCampo(edit, miembro, {NombreCampo(campo), unidad});
        return edit;
    };

    // A parapet gets no support or position, so apoyo_, x_, y_ and rotacion_ stay null and Leido
    // carries those members over unchanged.
    if (tipo != TipoObstaculo::Peto) {
        // Where it stands names what x and y measure: the hall's ground frame, or the slope's.
        apoyo_ = new QComboBox(this);
        apoyo_->setObjectName(QStringLiteral("apoyo"));
        // Each entry carries its enum value as data. Reading and showing go by that value, not by
        // the position in the list.
        apoyo_->addItem(QStringLiteral("Suelo"), static_cast<int>(modelo::ApoyoObstaculo::Suelo));
        apoyo_->addItem(QString::fromStdString(modelo::NombreVertiente(nave, 0)),
                        static_cast<int>(modelo::ApoyoObstaculo::VertienteDerecha));
        apoyo_->addItem(QString::fromStdString(modelo::NombreVertiente(nave, 1)),
                        static_cast<int>(modelo::ApoyoObstaculo::VertienteIzquierda));
        auto* rotuloApoyo = new QLabel(QStringLiteral("Apoyo"), this);
        rotuloApoyo->setBuddy(apoyo_);
        rejilla->addWidget(rotuloApoyo, fila, 0);
        rejilla->addWidget(apoyo_, fila, 1, 1, 2);
        ++fila;
        x_ = numerica(CampoObstaculo::X, kMetros, "posicionX", obstaculo_.x);
        y_ = numerica(CampoObstaculo::Y, kMetros, "posicionY", obstaculo_.y);
        rotacion_ = numerica(CampoObstaculo::Rotacion, kGrados, "rotacion", obstaculo_.rotacion);
        // Connected once the entries are in: adding the first one moves the index from -1 to 0,
        // and the slot would then use holgura_, which is still null at this point.
        connect(apoyo_, &QComboBox::currentIndexChanged, this,
                &CDialogoObstaculo::ActualizarHolgura);
    }

    switch (tipo) {
    case TipoObstaculo::Caja:
        largo_ = numerica(CampoObstaculo::Largo, kMetros, "largo", obstaculo_.largo);
        ancho_ = numerica(CampoObstaculo::Ancho, kMetros, "ancho", obstaculo_.ancho);
        alto_ = numerica(CampoObstaculo::Alto, kMetros, "alto", obstaculo_.alto);
        break;
    case TipoObstaculo::Cilindro:
        diametro_ = numerica(CampoObstaculo::Diametro, kMetros, "diametro", obstaculo_.diametro);
        alto_ = numerica(CampoObstaculo::Alto, kMetros, "alto", obstaculo_.alto);
        break;
    case TipoObstaculo::Peto: {
        alto_ = numerica(CampoObstaculo::Alto, kMetros, "alto", obstaculo_.alto);
        grosor_ = numerica(CampoObstaculo::Grosor, kMetros, "grosor", obstaculo_.grosor);
        auto* grupo = new QGroupBox(NombreCampo(CampoObstaculo::Bordes), this);
        grupo->setObjectName(QStringLiteral("bordes"));
        auto* capa = new QVBoxLayout(grupo);
        for (int b = 0; b < 4; ++b) {
            // The four boxes are created together or not at all, so testing bordes_[0] is enough
            // elsewhere.
            bordes_[b] = new QCheckBox(QString::fromUtf8(kNombresBordes[b]), grupo);
            bordes_[b]->setObjectName(QString::fromLatin1(kObjetosBordes[b]));
            capa->addWidget(bordes_[b]);
        }
        raiz->addWidget(grupo);
        break;
    }
    case TipoObstaculo::Arbol: {
        // The trunk's rows and the crown's, each in a group of its own.
        auto* tronco = new QGroupBox(QStringLiteral("Tronco"), this);
        auto* capaTronco = new QGridLayout(tronco);
        // The tree's rows go into the grids of their groups, each counting from 0, so they cannot
        // use `numerica`, which writes to the main grid. The plain diameter and height are the
        // trunk's; the crown has its own in `copa`.
        diametro_ =
            AgregarFilaNumerica(tronco, capaTronco, 0, NombreCampo(CampoObstaculo::Diametro),
                                kMetros, QStringLiteral("diametro"));
        AgregarCampo(diametro_, obstaculo_.diametro,
                     {NombreCampo(CampoObstaculo::Diametro), kMetros});
        alto_ = AgregarFilaNumerica(tronco, capaTronco, 1, NombreCampo(CampoObstaculo::Alto),
                                    kMetros, QStringLiteral("alto"));
        AgregarCampo(alto_, obstaculo_.alto, {NombreCampo(CampoObstaculo::Alto), kMetros});
        raiz->addWidget(tronco);
        auto* grupo = new QGroupBox(QStringLiteral("Copa"), this);
        auto* capa = new QGridLayout(grupo);
        formaCopa_ = new QComboBox(grupo);
        formaCopa_->setObjectName(QStringLiteral("formaCopa"));
        formaCopa_->addItem(QStringLiteral("Elipsoide"),
                            static_cast<int>(modelo::FormaCopa::Elipsoide));
        formaCopa_->addItem(QStringLiteral("Cono"), static_cast<int>(modelo::FormaCopa::Cono));
        auto* rotuloForma = new QLabel(QStringLiteral("Forma"), grupo);
        rotuloForma->setBuddy(formaCopa_);
        capa->addWidget(rotuloForma, 0, 0);
        capa->addWidget(formaCopa_, 0, 1, 1, 2);
        diametroCopa_ =
            AgregarFilaNumerica(grupo, capa, 1, NombreCampo(CampoObstaculo::DiametroCopa), kMetros,
                                QStringLiteral("diametroCopa"));
        AgregarCampo(diametroCopa_, obstaculo_.copa.diametro,
                     {NombreCampo(CampoObstaculo::DiametroCopa), kMetros});
        altoCopa_ = AgregarFilaNumerica(grupo, capa, 2, NombreCampo(CampoObstaculo::AltoCopa),
                                        kMetros, QStringLiteral("altoCopa"));
        AgregarCampo(altoCopa_, obstaculo_.copa.alto,
                     {NombreCampo(CampoObstaculo::AltoCopa), kMetros});
        raiz->addWidget(grupo);
        break;
    }
    // The three texts go to one arg call, which replaces them in a single pass. With chained
    // calls, a file name containing "%2" would be taken for a placeholder.
    case TipoObstaculo::Malla: {
        // The file, its unit and its axis are the import's; here it is only placed.
        auto* fichero = new QLabel(
            QStringLiteral("%1 (%2, %3 arriba)")
                .arg(QString::fromStdString(obstaculo_.fichero), TextoUnidad(obstaculo_.unidad),
                     obstaculo_.eje == modelo::EjeVerticalMalla::Z ? QStringLiteral("Z")
                                                                   : QStringLiteral("Y")),
            this);
        fichero->setObjectName(QStringLiteral("fichero"));
        fichero->setTextInteractionFlags(Qt::TextSelectableByMouse);
        rejilla->addWidget(new QLabel(NombreCampo(CampoObstaculo::Fichero), this), fila, 0);
        rejilla->addWidget(fichero, fila, 1, 1, 2);
        ++fila;
        break;
    }
    }

    // Below the sizes, on every kind: the room the panels keep.
    auto* filaHolgura = new QGridLayout;
    // A grid of its own, added after the groups of a parapet or a tree; a row in the main grid
    // would appear above them.
    raiz->addLayout(filaHolgura);
    holgura_ = AgregarFilaNumerica(this, filaHolgura, 0, NombreCampo(CampoObstaculo::Holgura),
                                   kMetros, QStringLiteral("holgura"));
    AgregarCampo(holgura_, obstaculo_.holgura, {NombreCampo(CampoObstaculo::Holgura), kMetros});
    holgura_->setToolTip(QStringLiteral("Lo que los paneles se apartan de su huella en el tejado"));
    raiz->addLayout(CrearBotones());
}

void CDialogoObstaculo::MostrarOtros() {
    nombre_->setText(QString::fromStdString(obstaculo_.nombre));
    if (apoyo_ != nullptr) {
        // findData gives -1 for a value that is not in the list, which leaves the combo with
        // nothing chosen.
        apoyo_->setCurrentIndex(apoyo_->findData(static_cast<int>(obstaculo_.apoyo)));
    }
    if (formaCopa_ != nullptr) {
        formaCopa_->setCurrentIndex(formaCopa_->findData(static_cast<int>(obstaculo_.copa.forma)));
    }
    if (bordes_[0] != nullptr) {
        const modelo::BordesPeto& b = obstaculo_.bordes;
        bordes_[0]->setChecked(b.aleroDerecho);
        bordes_[1]->setChecked(b.aleroIzquierdo);
        bordes_[2]->setChecked(b.hastialOrigen);
        bordes_[3]->setChecked(b.hastialFinal);
    }
    // Needed even after setting the combo: no signal comes when the index does not change, as with
    // an obstacle on the ground, already at entry 0, and a parapet has no combo to send one.
    ActualizarHolgura();
}

void CDialogoObstaculo::GuardarOtros() {
    // The numeric members are written already; the rest, and every value as the file keeps it.
    const modelo::CObstaculo leido = Leido();
    // Replacing the whole obstacle also overwrites the numeric members with their rounded values,
    // so obstaculo() returns the same reading that ValidarConjunto checks.
    obstaculo_ = leido;
}

// A parapet's clearance counts whatever the support; for the other kinds it counts on any support
// but the ground. Disabling the edit does not clear it, and Leido still reads it, so the value
// survives a change to "Suelo" and back.
void CDialogoObstaculo::ActualizarHolgura() {
    const bool cuenta = obstaculo_.tipo == TipoObstaculo::Peto ||
                        (apoyo_ != nullptr && apoyo_->currentData().toInt() !=
                                                  static_cast<int>(modelo::ApoyoObstaculo::Suelo));
    holgura_->setEnabled(cuenta);
}

// Starts from the current obstacle so that what has no field here, such as the kind or a mesh's
// file, unit and axis, passes through. The rounding comes last, over all that was read.
modelo::CObstaculo CDialogoObstaculo::Leido() const {
    modelo::CObstaculo o = obstaculo_;
    o.nombre = nombre_->text().toStdString();
    // A null edit means the kind has no such row, and the member keeps its value.
    const auto leer = [](const QLineEdit* edit, double& valor) {
        if (edit != nullptr) {
            valor = ValorDe(edit);
        }
    };
    leer(x_, o.x);
    leer(y_, o.y);
    leer(rotacion_, o.rotacion);
    leer(largo_, o.largo);
    leer(ancho_, o.ancho);
    leer(alto_, o.alto);
    leer(diametro_, o.diametro);
    leer(grosor_, o.grosor);
    leer(diametroCopa_, o.copa.diametro);
    leer(altoCopa_, o.copa.alto);
    leer(holgura_, o.holgura);
    if (apoyo_ != nullptr) {
        o.apoyo = static_cast<modelo::ApoyoObstaculo>(apoyo_->currentData().toInt());
    }
    if (formaCopa_ != nullptr) {
        o.copa.forma = static_cast<modelo::FormaCopa>(formaCopa_->currentData().toInt());
    }
    if (bordes_[0] != nullptr) {
        // Filled by position, so the boxes must follow the order of the members of BordesPeto.
        o.bordes = {bordes_[0]->isChecked(), bordes_[1]->isChecked(), bordes_[2]->isChecked(),
                    bordes_[3]->isChecked()};
    }
    // As the scenario will hold it.
    modelo::RedondearComoFichero(o);
    return o;
}

// Gives null both for a field with no case here and for one that this kind does not show, such as
// X on a parapet. Callers must allow for it.
QWidget* CDialogoObstaculo::CampoDe(CampoObstaculo campo) const {
    switch (campo) {
    case CampoObstaculo::Nombre:
        return nombre_;
    case CampoObstaculo::X:
        return x_;
    case CampoObstaculo::Y:
        return y_;
    case CampoObstaculo::Rotacion:
        return rotacion_;
    case CampoObstaculo::Largo:
        return largo_;
    case CampoObstaculo::Ancho:
        return ancho_;
    case CampoObstaculo::Alto:
        return alto_;
    case CampoObstaculo::Diametro:
        return diametro_;
    case CampoObstaculo::Grosor:
        return grosor_;
    // The edges are refused as a group, so the focus goes to the first box.
    case CampoObstaculo::Bordes:
        return bordes_[0];
    case CampoObstaculo::DiametroCopa:
        return diametroCopa_;
    case CampoObstaculo::AltoCopa:
        return altoCopa_;
    case CampoObstaculo::Holgura:
        return holgura_;
    default:
        break;
    }
    return nullptr;
}

std::optional<FalloValidacion> CDialogoObstaculo::ValidarConjunto() const {
    // Leido returns a separate obstacle, so a refused value does not reach obstaculo_ from here.
    const std::optional<modelo::ObstaculoRechazado> r = modelo::ValidarObstaculo(Leido());
    if (!r) {
        return std::nullopt;
    }
    // A field the dialog does not show (the mesh's own) takes the name's place for the focus.
    QWidget* campo = CampoDe(r->campo);
    // The name edit exists for every kind, so the failure has a widget to point to.
    return FalloValidacion{
        campo != nullptr ? campo : nombre_,
        TextoRechazo(QString::fromStdString(r->nombre), QString::fromStdString(r->razon))};
}
