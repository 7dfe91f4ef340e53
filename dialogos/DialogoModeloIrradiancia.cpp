// The light model's dialog: two lists, the modifier's parameter, the albedo and the turbidity.
#include "dialogos/DialogoModeloIrradiancia.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <vector>

namespace {

// Edits a copy of the energy settings that govern the light model, and writes it back whole when
// accepted. The turbidity goes through the base dialog's numeric fields, while the modifier's
// parameter and the albedo are plain text read here, because the first may be blank and the second
// may hold several numbers. Leidos() gathers everything but the albedo, which ValidarConjunto()
// and GuardarOtros() each parse from its box. AlCambiarIam() keeps the parameter's label, text and
// enabling in step with the modifier, and iamMostrado_ tells it whether the modifier has really
// changed.
const QString kNombreParametro = QStringLiteral("Parámetro del modificador");

// The switch has no default, so a compiler with enum warnings on points here when a modifier is
// added; the last return serves values outside the enum.
QString TextoParametro(modelo::ModeloIam modelo) {
    switch (modelo) {
    case modelo::ModeloIam::Ninguno:
        return kNombreParametro;
    case modelo::ModeloIam::Ashrae:
        return QStringLiteral("Parámetro del modificador (b0)");
    case modelo::ModeloIam::Fisico:
        return QStringLiteral("Parámetro del modificador (índice de refracción n)");
    case modelo::ModeloIam::MartinRuiz:
        return QStringLiteral("Parámetro del modificador (ar)");
    }
    return kNombreParametro;
}

// "Albedo: razón", the reason's first letter as the model gives it (lower case).
QString Nombrado(modelo::CampoEnergia campo, const std::string& razon) {
    return TextoRechazo(QString::fromUtf8(modelo::NombreCampoEnergia(campo)),
                        QString::fromStdString(razon));
}

} // namespace

CDialogoModeloIrradiancia::CDialogoModeloIrradiancia(QWidget* parent)
    : CDialogoEdicion(parent, QStringLiteral("Modelo de irradiancia")),
      transposicion_(new QComboBox(this)), iam_(new QComboBox(this)),
      rotuloParametro_(new QLabel(this)) {
    auto* rejilla = new QGridLayout;
    transposicion_->setObjectName(QStringLiteral("comboTransposicion"));
    transposicion_->addItem(QStringLiteral("Isotrópico (Liu y Jordan)"),
                            static_cast<int>(modelo::ModeloTransposicion::Isotropico));
    transposicion_->addItem(QStringLiteral("Hay y Davies"),
                            static_cast<int>(modelo::ModeloTransposicion::HayDavies));
    transposicion_->addItem(QStringLiteral("Perez (1990)"),
                            static_cast<int>(modelo::ModeloTransposicion::Perez));
    auto* rotuloTransposicion = new QLabel(QStringLiteral("Modelo de &transposición"), this);
    rotuloTransposicion->setBuddy(transposicion_);
    rejilla->addWidget(rotuloTransposicion, 0, 0);
    rejilla->addWidget(transposicion_, 0, 1, 1, 2);

    iam_->setObjectName(QStringLiteral("comboIam"));
    iam_->addItem(QStringLiteral("Ninguno (sólo el coseno)"),
                  static_cast<int>(modelo::ModeloIam::Ninguno));
    iam_->addItem(QStringLiteral("ASHRAE"), static_cast<int>(modelo::ModeloIam::Ashrae));
    iam_->addItem(QStringLiteral("Físico (De Soto y otros)"),
                  static_cast<int>(modelo::ModeloIam::Fisico));
    iam_->addItem(QStringLiteral("Martin y Ruiz"), static_cast<int>(modelo::ModeloIam::MartinRuiz));
    auto* rotuloIam = new QLabel(QStringLiteral("&Modificador de incidencia"), this);
    rotuloIam->setBuddy(iam_);
    rejilla->addWidget(rotuloIam, 1, 0);
    rejilla->addWidget(iam_, 1, 1, 1, 2);

    // Unlike the turbidity, this box is not passed to AgregarCampo(): it is blank and disabled
    // without a modifier, so ValidarConjunto() checks it only when there is one.
    parametro_ = AgregarFilaNumerica(this, rejilla, 2, kNombreParametro, QString(),
                                     QStringLiteral("editParametroIam"));
    // The row's own label is replaced by one that names the parameter.
    if (QLayoutItem* item = rejilla->itemAtPosition(2, 0)) {
        if (QWidget* viejo = item->widget()) {
            // The label has to leave the grid before the new one takes its cell; deleteLater()
            // puts off its destruction until control returns to the event loop.
            rejilla->removeWidget(viejo);
            viejo->deleteLater();
        }
    }
    rotuloParametro_->setBuddy(parametro_);
    rejilla->addWidget(rotuloParametro_, 2, 0);

    albedo_ = new QLineEdit(this);
    albedo_->setObjectName(QStringLiteral("editAlbedo"));
    albedo_->setToolTip(QStringLiteral("Un valor de 0 a 1 para todo el año, o doce separados por "
                                       "«;», de enero a diciembre"));
    auto* rotuloAlbedo = new QLabel(QStringLiteral("&Albedo del suelo"), this);
    rotuloAlbedo->setBuddy(albedo_);
    rejilla->addWidget(rotuloAlbedo, 3, 0);
    rejilla->addWidget(albedo_, 3, 1, 1, 2);

    linke_ = AgregarFilaNumerica(this, rejilla, 4, QStringLiteral("Turbidez de &Linke"), QString(),
                                 QStringLiteral("editLinke"));
    // Bound to the member linke and not to ajustes.linke, so ajustes stays as it was until
    // GuardarOtros().
    AgregarCampo(linke_, linke, {QStringLiteral("Turbidez de Linke"), QString()}, Rango{1.0, 10.0});

    auto* nota = new QLabel(QStringLiteral("La turbidez sólo cuenta en el cielo despejado, sin "
                                           "fichero de clima."),
                            this);
    nota->setWordWrap(true);
    auto* columna = new QVBoxLayout(this);
    columna->addLayout(rejilla);
    columna->addWidget(nota);
    columna->addLayout(CrearBotones());
    // Connected after the lists are filled and parametro_ exists: adding the first item to an
    // empty combo box changes its index from -1 to 0 and emits this signal, and AlCambiarIam()
    // uses parametro_.
    connect(iam_, &QComboBox::currentIndexChanged, this, &CDialogoModeloIrradiancia::AlCambiarIam);
}

// One value gives no separator and twelve give eleven. The ";" must stay the character on which
// ValidarConjunto() and GuardarOtros() split.
QString CDialogoModeloIrradiancia::TextoAlbedo(const modelo::AlbedoSuelo& albedo) {
    QStringList textos;
    for (const double v : modelo::ValoresAlbedo(albedo)) {
        textos << FormatearNumero(v);
    }
    return textos.join(QStringLiteral("; "));
}

void CDialogoModeloIrradiancia::MostrarOtros() {
    transposicion_->setCurrentIndex(
        transposicion_->findData(static_cast<int>(ajustes.transposicion)));
    // Set before AlCambiarIam() runs below, so that it sees no change and leaves the saved
    // parameter alone. With ASHRAE saved at 0.04 the box keeps 0.04 instead of taking the
    // modifier's default.
    iamMostrado_ = ajustes.iam;
    {
        // Holds back the slot until the parameter's text is in place; it is then called by hand,
        // which also covers the case where the index does not change.
        const QSignalBlocker bloqueo(iam_);
        iam_->setCurrentIndex(iam_->findData(static_cast<int>(ajustes.iam)));
    }
    parametro_->setText(ajustes.iam == modelo::ModeloIam::Ninguno
                            ? QString()
                            : FormatearNumero(ajustes.parametroIam));
    AlCambiarIam();
    albedo_->setText(TextoAlbedo(ajustes.albedo));
    // The numeric fields are shown before this: the turbidity's member is set here.
    linke = ajustes.linke;
    linke_->setText(FormatearNumero(linke));
}

void CDialogoModeloIrradiancia::AlCambiarIam() {
    const auto modelo = static_cast<modelo::ModeloIam>(iam_->currentData().toInt());
    // Only a real change replaces the text. Going from ASHRAE to none and back therefore shows the
    // default, not the number typed before.
    if (modelo != iamMostrado_) {
        iamMostrado_ = modelo;
        parametro_->setText(modelo == modelo::ModeloIam::Ninguno
                                ? QString()
                                : FormatearNumero(modelo::ParametroIamPorDefecto(modelo)));
    }
    rotuloParametro_->setText(TextoParametro(modelo));
    parametro_->setEnabled(modelo != modelo::ModeloIam::Ninguno);
}

// Starts from ajustes, so the albedo and other members not read here keep their stored values.
// Without a modifier the parameter is stored as 0.0; an unreadable one would also give 0.0, but
// ValidarConjunto() refuses it first.
modelo::AjustesEnergia CDialogoModeloIrradiancia::Leidos() const {
    modelo::AjustesEnergia a = ajustes;
    a.transposicion =
        static_cast<modelo::ModeloTransposicion>(transposicion_->currentData().toInt());
    a.iam = static_cast<modelo::ModeloIam>(iam_->currentData().toInt());
    a.parametroIam =
        a.iam == modelo::ModeloIam::Ninguno ? 0.0 : LeerNumero(parametro_->text()).value_or(0.0);
    a.linke = ValorDe(linke_);
    return a;
}

std::optional<FalloValidacion> CDialogoModeloIrradiancia::ValidarConjunto() const {
    const modelo::AjustesEnergia a = Leidos();
    // Checked on the text itself, because in Leidos() an unreadable parameter can no longer be
    // told from a typed 0.
    if (a.iam != modelo::ModeloIam::Ninguno && !LeerNumero(parametro_->text())) {
        return FalloValidacion{
            parametro_, ErrorDeNumero(parametro_->text(), {TextoParametro(a.iam), QString()})};
    }
    std::vector<double> albedos;
    // Empty parts are kept: "0.2" gives one part, while "0.2;" gives two, the second empty.
    // Whether the number of values and their ranges are right is left to CrearAlbedo().
    for (const QString& parte : albedo_->text().split(QLatin1Char(';'))) {
        const std::optional<double> v = LeerNumero(parte);
        if (!v) {
            return FalloValidacion{
                albedo_, ErrorDeNumero(parte.trimmed(), {QStringLiteral("Albedo"), QString()})};
        }
        albedos.push_back(*v);
    }
    if (const modelo::Resultado<modelo::AlbedoSuelo> r = modelo::CrearAlbedo(albedos); !r) {
        return FalloValidacion{albedo_, Nombrado(modelo::CampoEnergia::Albedo, r.Mensaje())};
    }
    // The albedo inside `a` is still the stored one; the typed one has just been checked on its
    // own by CrearAlbedo().
    if (const std::optional<modelo::RechazoEnergia> r = modelo::ValidarAjustesEnergia(a)) {
        // Any refusal that is not about the turbidity sends the focus to the modifier's parameter.
        QWidget* campo = r->campo == modelo::CampoEnergia::Linke ? linke_ : parametro_;
        return FalloValidacion{campo,
                               TextoRechazo(QString::fromUtf8(modelo::NombreCampoEnergia(r->campo)),
                                            QString::fromStdString(r->razon))};
    }
    return std::nullopt;
}

// Parses the albedo again because ValidarConjunto() keeps nothing of it; both loops must split and
// read the text alike. If CrearAlbedo() refused the values, the albedo copied from ajustes would
// stay.
void CDialogoModeloIrradiancia::GuardarOtros() {
    modelo::AjustesEnergia a = Leidos();
    std::vector<double> albedos;
    for (const QString& parte : albedo_->text().split(QLatin1Char(';'))) {
        albedos.push_back(LeerNumero(parte).value_or(0.0));
    }
    if (modelo::Resultado<modelo::AlbedoSuelo> r = modelo::CrearAlbedo(albedos)) {
        a.albedo = std::move(r).Valor();
    }
    ajustes = a;
}
