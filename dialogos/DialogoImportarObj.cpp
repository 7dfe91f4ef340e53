// The OBJ import dialog: the file and how to read it, the placement, the file read on "OK".
#include "dialogos/DialogoImportarObj.h"

#include "modelo/edificio/Orientaciones.h"
#include "modelo/ficheros/LecturaObj.h"
#include "modelo/texto/SeisDecimales.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using modelo::CampoObstaculo;

// Lets the user pick an OBJ file, say how it is to be read and where it stands, and turns that
// into one mesh obstacle. The dialog works on a copy of the obstacle it was given: opening fills
// the controls from it, and Leido() builds a new one from the controls. ValidarConjunto() reads
// the file and keeps its triangles in leida_, and Leido() hands them on, so validation has to come
// before GuardarOtros(), which merely stores what Leido() returns. Unit and axis stay settings of
// the obstacle and are not applied to the triangles here.
QString NombreCampo(CampoObstaculo campo) {
    return QString::fromUtf8(modelo::NombreCampoObstaculo(campo));
}

const DescripcionCampo kCampoX{NombreCampo(CampoObstaculo::X), kMetros};
const DescripcionCampo kCampoY{NombreCampo(CampoObstaculo::Y), kMetros};
const DescripcionCampo kCampoRotacion{NombreCampo(CampoObstaculo::Rotacion), kGrados};

// Uses the same encoding as the path Leido() stores in the obstacle, so that the file checked here
// and the one named in the saved obstacle are the same.
std::filesystem::path RutaLocal(const QString& ruta) {
    return std::filesystem::path(QFile::encodeName(ruta).toStdString());
}

} // namespace

// Sets just the name and the kind; everything else comes from the defaults of CObstaculo, so a
// change there also changes what the dialog shows when opened without an obstacle.
modelo::CObstaculo CDialogoImportarObj::Inicial() {
    modelo::CObstaculo o;
    o.nombre = "Malla importada";
    o.tipo = modelo::TipoObstaculo::Malla;
    return o;
}

CDialogoImportarObj::CDialogoImportarObj(const modelo::CNave& nave, QWidget* parent,
                                         const modelo::CObstaculo& inicial)
    : CDialogoEdicion(parent, QStringLiteral("Importar obstáculo OBJ")), obstaculo_(inicial) {
    // The kind is forced here as well as in Leido(), so that obstaculo() returns a mesh even if
    // the dialog is cancelled.
    obstaculo_.tipo = modelo::TipoObstaculo::Malla;
    auto* raiz = new QVBoxLayout(this);
    auto* rejilla = new QGridLayout;
    raiz->addLayout(rejilla);
    const auto fila = [&](int numero, const QString& texto, QWidget* campo) {
        auto* rotulo = new QLabel(texto, this);
        rotulo->setBuddy(campo);
        rejilla->addWidget(rotulo, numero, 0);
        rejilla->addWidget(campo, numero, 1);
    };

    nombre_ = new QLineEdit(this);
    nombre_->setObjectName(QStringLiteral("nombre"));
    fila(0, NombreCampo(CampoObstaculo::Nombre), nombre_);

    fichero_ = new QLineEdit(this);
    fichero_->setObjectName(QStringLiteral("fichero"));
    fichero_->setPlaceholderText(QStringLiteral("edificio.obj"));
    examinar_ = new QPushButton(QStringLiteral("Examinar..."), this);
    examinar_->setObjectName(QStringLiteral("examinar"));
    connect(examinar_, &QPushButton::clicked, this, &CDialogoImportarObj::Examinar);
    auto* rotuloFichero = new QLabel(NombreCampo(CampoObstaculo::Fichero), this);
    rotuloFichero->setBuddy(fichero_);
    rejilla->addWidget(rotuloFichero, 1, 0);
    rejilla->addWidget(fichero_, 1, 1);
    rejilla->addWidget(examinar_, 1, 2);

    unidad_ = new QComboBox(this);
    unidad_->setObjectName(QStringLiteral("unidad"));
    // The enum value travels as the item's data: MostrarOtros() finds the entry with findData()
    // and Leido() casts currentData() back. Entries can be reordered or reworded without touching
    // either, but one added without its data would be read as 0.
    unidad_->addItem(QStringLiteral("Metros (m)"), static_cast<int>(modelo::UnidadMalla::Metro));
    unidad_->addItem(QStringLiteral("Centímetros (cm)"),
                     static_cast<int>(modelo::UnidadMalla::Centimetro));
    unidad_->addItem(QStringLiteral("Milímetros (mm)"),
                     static_cast<int>(modelo::UnidadMalla::Milimetro));
    fila(2, QStringLiteral("Unidad del fichero"), unidad_);

    eje_ = new QComboBox(this);
    eje_->setObjectName(QStringLiteral("eje"));
    eje_->addItem(QStringLiteral("Z hacia arriba (CAD)"),
                  static_cast<int>(modelo::EjeVerticalMalla::Z));
    eje_->addItem(QStringLiteral("Y hacia arriba (modelado)"),
                  static_cast<int>(modelo::EjeVerticalMalla::Y));
    fila(3, QStringLiteral("Eje vertical"), eje_);

    apoyo_ = new QComboBox(this);
    apoyo_->setObjectName(QStringLiteral("apoyo"));
    apoyo_->addItem(QStringLiteral("Suelo"), static_cast<int>(modelo::ApoyoObstaculo::Suelo));
    // Slope 0 is the right one and slope 1 the left one, the numbering NombreVertiente() is called
    // with. The names are taken from the hall once, at construction.
    for (int v = 0; v < 2; ++v) {
        apoyo_->addItem(QString::fromStdString(modelo::NombreVertiente(nave, v)),
                        static_cast<int>(v == 0 ? modelo::ApoyoObstaculo::VertienteDerecha
                                                : modelo::ApoyoObstaculo::VertienteIzquierda));
    }
    fila(4, QStringLiteral("Apoyo"), apoyo_);

    x_ = AgregarFilaNumerica(this, rejilla, 5, kCampoX.nombre, kCampoX.unidad, QStringLiteral("x"));
    y_ = AgregarFilaNumerica(this, rejilla, 6, kCampoY.nombre, kCampoY.unidad, QStringLiteral("y"));
    rotacion_ = AgregarFilaNumerica(this, rejilla, 7, kCampoRotacion.nombre, kCampoRotacion.unidad,
                                    QStringLiteral("rotacion"));
    x_->setToolTip(QStringLiteral("Donde queda el origen del fichero: en el suelo, x a lo largo "
                                  "de la nave; en una vertiente, sus coordenadas"));
    // The numeric fields are bound to these copies and not to obstaculo_, which has to keep the
    // given obstacle until GuardarOtros() replaces it.
    xValor_ = obstaculo_.x;
    yValor_ = obstaculo_.y;
    rotacionValor_ = obstaculo_.rotacion;
    AgregarCampo(x_, xValor_, kCampoX);
    AgregarCampo(y_, yValor_, kCampoY);
    AgregarCampo(rotacion_, rotacionValor_, kCampoRotacion);

    auto* limites = new QLabel(
        QStringLiteral("Hasta %1 MiB y %2 triángulos; sólo cuentan los vértices y las caras.")
            .arg(modelo::kMaximoBytesObj / (1024 * 1024))
            .arg(modelo::kMaximoTriangulosObj),
        this);
    limites->setObjectName(QStringLiteral("limites"));
    limites->setWordWrap(true);
    raiz->addWidget(limites);
    raiz->addLayout(CrearBotones());
}

void CDialogoImportarObj::MostrarOtros() {
    nombre_->setText(QString::fromStdString(obstaculo_.nombre));
    fichero_->setText(QFile::decodeName(QByteArray::fromStdString(obstaculo_.fichero)));
    unidad_->setCurrentIndex(unidad_->findData(static_cast<int>(obstaculo_.unidad)));
    eje_->setCurrentIndex(eje_->findData(static_cast<int>(obstaculo_.eje)));
    apoyo_->setCurrentIndex(apoyo_->findData(static_cast<int>(obstaculo_.apoyo)));
    // Forgetting the mesh makes the first "OK" after each opening read the file again, even for
    // the same path, so that changes made on disk in between are picked up.
    leida_.reset();
    rutaLeida_.clear();
    fichero_->setFocus(Qt::OtherFocusReason);
}

// Only fills in the path; the file is not opened until ValidarConjunto(). With
// "/datos/nave/edificio.obj" typed the chooser starts in "/datos/nave", and with nothing typed it
// is given no folder.
void CDialogoImportarObj::Examinar() {
    const QString actual = fichero_->text().trimmed();
    const QString ruta = QFileDialog::getOpenFileName(
        this, QStringLiteral("Importar obstáculo OBJ"),
        actual.isEmpty() ? QString() : QFileInfo(actual).absolutePath(),
        QStringLiteral("Mallas OBJ (*.obj);;Todos los ficheros (*)"));
    // Cancelling the chooser gives an empty path, and the one already typed is then kept.
    if (!ruta.isEmpty()) {
        fichero_->setText(ruta);
    }
}

// Starts from obstaculo_ so that members without a control here keep their values, then overwrites
// those that have one. The mesh is whatever leida_ holds, null included, so the result is complete
// only once ValidarConjunto() has read the file.
modelo::CObstaculo CDialogoImportarObj::Leido() const {
    modelo::CObstaculo o = obstaculo_;
    o.tipo = modelo::TipoObstaculo::Malla;
    o.nombre = nombre_->text().toStdString();
    o.fichero = QFile::encodeName(fichero_->text().trimmed()).toStdString();
    o.unidad = static_cast<modelo::UnidadMalla>(unidad_->currentData().toInt());
    o.eje = static_cast<modelo::EjeVerticalMalla>(eje_->currentData().toInt());
    o.apoyo = static_cast<modelo::ApoyoObstaculo>(apoyo_->currentData().toInt());
    // As the file keeps them, so that what is used is what is saved.
    o.x = modelo::RedondearComoFichero(ValorDe(x_));
    o.y = modelo::RedondearComoFichero(ValorDe(y_));
    o.rotacion = modelo::RedondearComoFichero(ValorDe(rotacion_));
    // Shares the mesh with leida_ instead of copying its triangles.
    o.malla = leida_;
    return o;
}

// Const, yet it fills the mutable leida_ and rutaLeida_, on which Leido() depends. The path is
// trimmed as in Leido(), so surrounding spaces neither count as a name nor cause a new reading.
std::optional<FalloValidacion> CDialogoImportarObj::ValidarConjunto() const {
    const QString ruta = fichero_->text().trimmed();
    if (ruta.isEmpty()) {
        return FalloValidacion{fichero_,
                               TextoRechazo(NombreCampo(CampoObstaculo::Fichero),
                                            QStringLiteral("falta el fichero OBJ que importar."))};
    }
    // Only a change of path or a failed reading leads to reading again. If "OK" is refused over
    // the rotation, correcting it, or changing the unit or the axis, reuses the mesh, which is
    // kept in the file's own units.
    if (!leida_ || rutaLeida_ != ruta) {
        // In the file's own units and axes: the obstacle applies them, as on every later load.
        modelo::Resultado<modelo::CMalla> malla = modelo::AbrirMallaObj(
            RutaLocal(ruta), modelo::UnidadMalla::Metro, modelo::EjeVerticalMalla::Z);
        if (!malla) {
            // Drops the mesh of an earlier path so that it cannot be paired with this one. As
            // leida_ is then null, the same path is tried again on the next "OK".
            leida_.reset();
            return FalloValidacion{fichero_, TextoRechazo(NombreCampo(CampoObstaculo::Fichero),
                                                          QString::fromStdString(malla.Mensaje()))};
        }
        leida_ = std::make_shared<const modelo::CMalla>(std::move(malla).Valor());
        rutaLeida_ = ruta;
    }
    // Built after leida_ is set, so the model checks the obstacle with its triangles and with the
    // rounded numbers that GuardarOtros() will store.
    const modelo::CObstaculo o = Leido();
    if (const std::optional<modelo::ObstaculoRechazado> r = modelo::ValidarObstaculo(o)) {
        // Chooses the control that goes with the refusal; a field without a branch of its own
        // falls to the file's box.
        QWidget* campo = r->campo == CampoObstaculo::Nombre     ? static_cast<QWidget*>(nombre_)
                         : r->campo == CampoObstaculo::X        ? x_
                         : r->campo == CampoObstaculo::Y        ? y_
                         : r->campo == CampoObstaculo::Rotacion ? rotacion_
                                                                : fichero_;
        return FalloValidacion{campo, QString::fromStdString(r->Mensaje())};
    }
    return std::nullopt;
}

// Must follow a successful ValidarConjunto(), which leaves in leida_ the mesh that belongs to the
// path typed.
void CDialogoImportarObj::GuardarOtros() {
    obstaculo_ = Leido();
}
