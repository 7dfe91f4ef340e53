// The module dialog: a choice of the catalogue, the datasheet's fields, the strings' length.
#include "dialogos/DialogoModulo.h"

#include "modelo/electrico/DiodoSimple.h"
#include "modelo/electrico/ModulosPorCadena.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Lets the user take a module from the catalogue or keep the scenario's own, edit its datasheet
// and set how many go in a string. One table of rows drives the numeric fields: it creates them,
// labels them and limits them, and its keys link each box to a module member in both directions.
// Choosing an entry copies its data into the boxes, and from then on the boxes alone count, so an
// edited catalogue module is stored as edited. Validation goes from whole numbers to the model's
// checks and then to the diode fit, and only afterwards does GuardarOtros() replace the public
// members.
const QString kVatios = QStringLiteral("W");
const QString kVoltios = QStringLiteral("V");
const QString kAmperios = QStringLiteral("A");
const QString kPorKelvin = QStringLiteral("%/K");

// One numeric field of the datasheet. `clave` serves as the box's object name, as the key in
// ValorCampo() and Leido(), and as the name looked for in the model's messages. `entero` marks
// counts, which ValidarConjunto() refuses with decimals. The unit is a pointer, so the table does
// not copy the string.
struct Fila {
    const char* clave;
    const char* etiqueta;
    const QString* unidad;
    bool entero;
    double minimo, maximo;
};

const QString kSinUnidad;

// The catalogue's fields, as its file names them, with the datasheet's units.
const Fila kFilas[] = {
    {"pmpp", "Pmpp", &kVatios, false, 1e-3, 1e5},
    {"vmpp", "Vmpp", &kVoltios, false, 1e-3, 1e4},
    {"impp", "Impp", &kAmperios, false, 1e-3, 1e3},
    {"voc", "Voc", &kVoltios, false, 1e-3, 1e4},
    {"isc", "Isc", &kAmperios, false, 1e-3, 1e3},
    {"coef_pmpp", "Coef. de Pmpp", &kPorKelvin, false, -2.0, 0.0},
    {"coef_voc", "Coef. de Voc", &kPorKelvin, false, -1.0, 0.0},
    {"coef_isc", "Coef. de Isc", &kPorKelvin, false, -0.5, 0.5},
    {"celulas_serie", "Células en serie", &kSinUnidad, true, 1, 500},
    {"columnas", "Columnas de células", &kSinUnidad, true, 1, 100},
    {"filas", "Filas de células", &kSinUnidad, true, 1, 200},
    {"diodos", "Diodos de paso", &kSinUnidad, true, 1, 100},
    {"largo", "Largo", &kMetros, false, 1e-3, 5.0},
    {"ancho", "Ancho", &kMetros, false, 1e-3, 5.0},
};

// The last return takes any key not tested above, so a row added to kFilas needs a branch here,
// and a line in Leido(), or its box would show the width.
double ValorCampo(const modelo::ModuloFV& m, const std::string& clave) {
    if (clave == "pmpp")
        return m.pmpp;
    if (clave == "vmpp")
        return m.vmpp;
    if (clave == "impp")
        return m.impp;
    if (clave == "voc")
        return m.voc;
    if (clave == "isc")
        return m.isc;
    if (clave == "coef_pmpp")
        return m.coefPmpp;
    if (clave == "coef_voc")
        return m.coefVoc;
    if (clave == "coef_isc")
        return m.coefIsc;
    if (clave == "celulas_serie")
        return m.celulasSerie;
    if (clave == "columnas")
        return m.columnas;
    if (clave == "filas")
        return m.filas;
    if (clave == "diodos")
        return m.diodos;
    if (clave == "largo")
        return m.largo;
    return m.ancho;
}

} // namespace

CDialogoModulo::CDialogoModulo(QWidget* parent)
    : CDialogoEdicion(parent, QStringLiteral("Módulo y cadenas")) {
    auto* raiz = new QVBoxLayout(this);
    auto* rejilla = new QGridLayout;
    raiz->addLayout(rejilla);
    int fila = 0;
    comboModulo_ = new QComboBox(this);
    comboModulo_->setObjectName(QStringLiteral("comboModulo"));
    auto* rotulo = new QLabel(QStringLiteral("&Módulo:"), this);
    rotulo->setBuddy(comboModulo_);
    rejilla->addWidget(rotulo, fila, 0);
    rejilla->addWidget(comboModulo_, fila++, 1, 1, 2);
    editNombre_ = new QLineEdit(this);
    editNombre_->setObjectName(QStringLiteral("editNombre"));
    auto* rotuloNombre = new QLabel(QStringLiteral("&Nombre:"), this);
    rotuloNombre->setBuddy(editNombre_);
    rejilla->addWidget(rotuloNombre, fila, 0);
    rejilla->addWidget(editNombre_, fila++, 1, 1, 2);
    campos_.reserve(std::size(kFilas));
    for (const Fila& f : kFilas) {
        QLineEdit* edit = AgregarFilaNumerica(this, rejilla, fila++, QString::fromUtf8(f.etiqueta),
                                              *f.unidad, QString::fromUtf8(f.clave));
        // Pushed in the order of kFilas, so that campos_[k] and kFilas[k] are the same field; the
        // loops that need the limits or `entero` rely on this.
        campos_.push_back({f.clave, edit, 0.0});
    }
    comboTipo_ = new QComboBox(this);
    comboTipo_->setObjectName(QStringLiteral("comboTipoCelula"));
    comboTipo_->addItems({QStringLiteral("Enteras"), QStringLiteral("Medias")});
    auto* rotuloTipo = new QLabel(QStringLiteral("&Células:"), this);
    rotuloTipo->setBuddy(comboTipo_);
    rejilla->addWidget(rotuloTipo, fila, 0);
    rejilla->addWidget(comboTipo_, fila++, 1);
    editPorCadena_ =
        AgregarFilaNumerica(this, rejilla, fila++, QStringLiteral("Módulos por cadena"), kSinUnidad,
                            QStringLiteral("modulosPorCadena"));
    checkGuardar_ = new QCheckBox(QStringLiteral("&Guardar en mis módulos"), this);
    checkGuardar_->setObjectName(QStringLiteral("checkGuardar"));
    rejilla->addWidget(checkGuardar_, fila++, 1, 1, 2);
    raiz->addLayout(CrearBotones());

    // A second loop, run once campos_ is complete: each field is bound to the `valor` inside its
    // element, and a vector that grew afterwards could move it.
    for (std::size_t k = 0; k < campos_.size(); ++k) {
        AgregarCampo(campos_[k].edit, campos_[k].valor,
                     {QString::fromUtf8(kFilas[k].etiqueta), *kFilas[k].unidad},
                     Rango{kFilas[k].minimo, kFilas[k].maximo});
    }
    AgregarCampo(editPorCadena_, porCadena_, {QStringLiteral("Módulos por cadena"), kSinUnidad},
                 Rango{static_cast<double>(modelo::kMinimoModulosPorCadena),
                       static_cast<double>(modelo::kMaximoModulosPorCadena)});
    // `activated` is emitted for the user's choices only, not for setCurrentIndex(), so
    // MostrarOtros() has to call AlElegir() itself.
    connect(comboModulo_, &QComboBox::activated, this, &CDialogoModulo::AlElegir);
}

// Null for a key outside kFilas. Leido() passes the result straight on, so its keys must match the
// table; ValidarConjunto() tests it, as its key comes from a message.
QLineEdit* CDialogoModulo::EditDe(const std::string& clave) const {
    for (const Campo& c : campos_) {
        if (clave == c.clave) {
            return c.edit;
        }
    }
    return nullptr;
}

// Index 0 is "Sin módulo" and -1 is an empty selection; both mean that there is no module.
bool CDialogoModulo::ConModulo() const {
    return comboModulo_->currentIndex() > 0;
}

// Writes to the boxes only: neither `modulo` nor the bound values change here.
void CDialogoModulo::Rellenar(const modelo::ModuloFV& m) {
    editNombre_->setText(QString::fromStdString(m.nombre));
    for (Campo& c : campos_) {
        c.edit->setText(FormatearNumero(ValorCampo(m, c.clave)));
    }
    comboTipo_->setCurrentIndex(m.tipoCelula == modelo::TipoCelula::Media ? 1 : 0);
}

// The list holds "Sin módulo" at 0, the catalogue from 1 to n and, if there is one, the scenario's
// own module at n + 1. With three catalogue modules, index 2 is catalogo[1] and index 4 is
// propio_. Index 0 refills nothing: the boxes keep their text and are disabled.
void CDialogoModulo::AlElegir(int indice) {
    const int n = static_cast<int>(catalogo.size());
    if (indice >= 1 && indice <= n) {
        Rellenar(catalogo[static_cast<std::size_t>(indice - 1)]);
    } else if (indice == n + 1 && propio_) {
        Rellenar(*propio_);
    }
    const bool con = indice > 0;
    editNombre_->setEnabled(con);
    comboTipo_->setEnabled(con);
    checkGuardar_->setEnabled(con);
    for (Campo& c : campos_) {
        c.edit->setEnabled(con);
    }
}

void CDialogoModulo::MostrarOtros() {
    comboModulo_->clear();
    comboModulo_->addItem(QStringLiteral("Sin módulo"));
    int elegido = 0;
    for (std::size_t k = 0; k < catalogo.size(); ++k) {
        comboModulo_->addItem(QString::fromStdString(catalogo[k].nombre));
        // The comparison is with the whole module, so one that shares only its name with the
        // catalogue is listed as the scenario's own. Of several equal entries the first is
        // selected.
        if (modulo && *modulo == catalogo[k] && elegido == 0) {
            elegido = static_cast<int>(k) + 1;
        }
    }
    propio_.reset();
    if (modulo && elegido == 0) {
        // Kept apart so that the user can try catalogue entries and then return to the scenario's
        // module.
        propio_ = modulo;
        comboModulo_->addItem(QString::fromStdString(modulo->nombre) +
                              QStringLiteral(" (del escenario)"));
        elegido = comboModulo_->count() - 1;
    }
    // Without a module the fields show the first of the catalogue, ready to be chosen.
    if (modulo) {
        Rellenar(*modulo);
    } else if (!catalogo.empty()) {
        Rellenar(catalogo.front());
    }
    // The numeric fields show their members: put the shown values there first.
    for (Campo& c : campos_) {
        // Read back from the text so that the bound value is exactly what the box shows, with the
        // rounding of FormatearNumero().
        c.valor = LeerNumero(c.edit->text()).value_or(0.0);
    }
    porCadena_ = modulosPorCadena;
    editPorCadena_->setText(FormatearNumero(porCadena_));
    comboModulo_->setCurrentIndex(elegido);
    // Fills the boxes again with the same module, or with none at index 0; what matters here is
    // enabling or disabling them to suit the selection.
    AlElegir(elegido);
    checkGuardar_->setChecked(false);
    comboModulo_->setFocus(Qt::OtherFocusReason);
}

// Builds the module from the boxes alone, whichever entry is selected. The counts are rounded to
// integers, which would turn 60.5 into 61, so ValidarConjunto() refuses decimals before calling
// this.
modelo::ModuloFV CDialogoModulo::Leido() const {
    modelo::ModuloFV m;
    m.nombre = editNombre_->text().trimmed().toStdString();
    const auto v = [&](const char* clave) { return ValorDe(EditDe(clave)); };
    m.pmpp = v("pmpp"), m.vmpp = v("vmpp"), m.impp = v("impp"), m.voc = v("voc");
    m.isc = v("isc"), m.coefPmpp = v("coef_pmpp"), m.coefVoc = v("coef_voc");
    m.coefIsc = v("coef_isc");
    m.celulasSerie = static_cast<int>(std::lround(v("celulas_serie")));
    m.columnas = static_cast<int>(std::lround(v("columnas")));
    m.filas = static_cast<int>(std::lround(v("filas")));
    m.diodos = static_cast<int>(std::lround(v("diodos")));
    m.largo = v("largo"), m.ancho = v("ancho");
    m.tipoCelula =
        comboTipo_->currentIndex() == 1 ? modelo::TipoCelula::Media : modelo::TipoCelula::Entera;
    return m;
}

std::optional<FalloValidacion> CDialogoModulo::ValidarConjunto() const {
    // Checked before asking whether there is a module, since the strings' length is stored even
    // without one. For 12.5 the floor is 12, so it is refused.
    if (ValorDe(editPorCadena_) != std::floor(ValorDe(editPorCadena_))) {
        return Rechazar(editPorCadena_, QStringLiteral("debe ser un número entero."));
    }
    if (!ConModulo()) {
        return std::nullopt;
    }
    for (std::size_t k = 0; k < campos_.size(); ++k) {
        const double x = ValorDe(campos_[k].edit);
        if (kFilas[k].entero && x != std::floor(x)) {
            return Rechazar(campos_[k].edit, QStringLiteral("debe ser un número entero."));
        }
    }
    const modelo::ModuloFV m = Leido();
    if (const std::optional<std::string> error = modelo::ValidarModulo(m)) {
        // The model names the catalogue's field first: its edit takes the focus.
        QWidget* edit = editNombre_;
        // The message is searched for a key between « and »: with «voc» in it, the focus goes to
        // the Voc box. Without the quotes, or with a text that is no key, it stays on the name.
        const auto desde = error->find("«");
        const auto hasta = error->find("»", desde);
        if (desde != std::string::npos && hasta != std::string::npos) {
            // The quote takes two bytes in UTF-8, so its size is added instead of 1.
            const std::size_t inicio = desde + std::string("«").size();
            if (QLineEdit* campo = EditDe(error->substr(inicio, hasta - inicio))) {
                edit = campo;
            }
        }
        return FalloValidacion{edit, QString::fromStdString(*error)};
    }
    // Runs last, on a module the model has already accepted, and only to learn whether the fit
    // succeeds; its result is not kept. A failure depends on several values together, so the focus
    // simply goes to the first of the numeric fields.
    if (const auto ajuste = modelo::AjustarDeSoto(m); !ajuste) {
        return FalloValidacion{EditDe("pmpp"), QString::fromStdString(ajuste.Mensaje())};
    }
    return std::nullopt;
}

void CDialogoModulo::GuardarOtros() {
    // porCadena_ is the value bound to the box, already known to be whole, so the rounding only
    // changes its type.
    modulosPorCadena = static_cast<int>(std::lround(porCadena_));
    if (!ConModulo()) {
        // Clears the module and the wish to save it together, so that the caller is not asked to
        // add to the catalogue a module that is absent.
        modulo.reset();
        guardarEnCatalogo = false;
        return;
    }
    modulo = Leido();
    guardarEnCatalogo = checkGuardar_->isChecked();
}
