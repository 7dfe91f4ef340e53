// The "Obstáculos" dock: the list of the scenario's obstacles and the commands on them.
#include "aplicacion/PanelObstaculos.h"

#include "aplicacion/Comandos.h"
#include "aplicacion/IndicadorOcupado.h"
#include "aplicacion/TolveaPanelesDoc.h"
#include "dialogos/DialogoImportarObj.h"
#include "dialogos/DialogoObstaculo.h"
#include "modelo/edificio/Orientaciones.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QStringList>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

using modelo::TipoObstaculo;

// The kinds "Añadir" offers; an imported mesh comes from its own import.
constexpr TipoObstaculo kTiposAnadir[] = {TipoObstaculo::Caja, TipoObstaculo::Peto,
                                          TipoObstaculo::Cilindro, TipoObstaculo::Arbol};

// Shared by the four commands that change the document, so each shows the same text while the
// scene is rebuilt.
const QString kReconstruyendo = QStringLiteral("Reconstruyendo la escena…");

} // namespace

// The dock keeps no copy of the obstacles. A command asks the document for the change, the
// document's Cambiado rebuilds the rows through Actualizar, and SeleccionCambiada tells the
// listeners which row is left selected. Row i of the list is obstacle i of the scenario, so the
// list must not be sorted or filtered without a mapping between the two.
CPanelObstaculos::CPanelObstaculos(CTolveaPanelesDoc& documento, QWidget* parent)
    : QDockWidget(QStringLiteral("Obstáculos"), parent), documento_(documento),
      lista_(new QTreeWidget), anadir_(new QToolButton), tipos_(new QMenu(this)),
      editar_(new QPushButton(QStringLiteral("Editar..."))),
      duplicar_(new QPushButton(QStringLiteral("Duplicar"))),
      quitar_(new QPushButton(QStringLiteral("Quitar"))) {
    setObjectName(QStringLiteral("panelObstaculos"));
    lista_->setObjectName(QStringLiteral("listaObstaculos"));
    lista_->setColumnCount(3);
    lista_->setHeaderLabels(
        {QStringLiteral("Nombre"), QStringLiteral("Tipo"), QStringLiteral("Dónde")});
    lista_->setRootIsDecorated(false);
    lista_->setUniformRowHeights(true);
    lista_->setSelectionMode(QAbstractItemView::SingleSelection);
    lista_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    anadir_->setObjectName(QStringLiteral("anadirObstaculo"));
    anadir_->setText(QStringLiteral("Añadir"));
    anadir_->setPopupMode(QToolButton::InstantPopup);
    // setMenu does not take ownership of the menu, which is why tipos_ was created with the dock
    // as its parent.
    anadir_->setMenu(tipos_);
    for (const TipoObstaculo tipo : kTiposAnadir) {
        QAction* accion = tipos_->addAction(QString::fromUtf8(modelo::NombreTipoObstaculo(tipo)));
        // The object name carries the enum's number, so renumbering TipoObstaculo changes the
        // names by which these actions can be found.
        accion->setObjectName(QStringLiteral("anadir%1").arg(static_cast<int>(tipo)));
        connect(accion, &QAction::triggered, this, [this, tipo] { Anadir(tipo); });
    }
    // A mesh is not drawn up here: it comes from a file.
    QAction* malla = tipos_->addAction(QStringLiteral("Malla importada (OBJ)..."));
    malla->setObjectName(QStringLiteral("anadir%1").arg(static_cast<int>(TipoObstaculo::Malla)));
    connect(malla, &QAction::triggered, this, [this] { Anadir(TipoObstaculo::Malla); });
    editar_->setObjectName(QStringLiteral("editarObstaculo"));
    duplicar_->setObjectName(QStringLiteral("duplicarObstaculo"));
    quitar_->setObjectName(QStringLiteral("quitarObstaculo"));

    auto* botones = new QHBoxLayout;
    botones->addWidget(anadir_);
    botones->addWidget(editar_);
    botones->addWidget(duplicar_);
    botones->addWidget(quitar_);
    botones->addStretch(1);
    auto* contenido = new QWidget;
    auto* capa = new QVBoxLayout(contenido);
    capa->addWidget(lista_);
    capa->addLayout(botones);
    // The widgets created without a parent get one here: the layouts hand them to `contenido`, and
    // setWidget gives that to the dock.
    setWidget(contenido);

    connect(editar_, &QPushButton::clicked, this, &CPanelObstaculos::Editar);
    connect(duplicar_, &QPushButton::clicked, this, &CPanelObstaculos::Duplicar);
    connect(quitar_, &QPushButton::clicked, this, &CPanelObstaculos::Quitar);
    // The signal brings the item and column, which Editar has no use for: the double click has
    // already selected the row.
    connect(lista_, &QTreeWidget::itemDoubleClicked, this, [this] { Editar(); });
    // The keys of a list: Enter edits the row, Delete removes it.
    auto* editarTecla =
        new QShortcut(QKeySequence(Qt::Key_Return), lista_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(editarTecla, &QShortcut::activated, this, &CPanelObstaculos::Editar);
    auto* quitarTecla =
        new QShortcut(QKeySequence::Delete, lista_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(quitarTecla, &QShortcut::activated, this, &CPanelObstaculos::Quitar);
    // Runs for clicks, for the keyboard and for Seleccionar alike. Comparing with ultimo_ keeps a
    // listener that answers by calling Seleccionar with the same row from starting a loop.
    connect(lista_, &QTreeWidget::itemSelectionChanged, this, [this] {
        ActualizarBotones();
        const int actual = seleccionado();
        if (actual != ultimo_) {
            ultimo_ = actual;
            emit SeleccionCambiada(actual);
        }
    });
    connect(&documento_, &CTolveaPanelesDoc::Cambiado, this,
            [this](CTolveaPanelesDoc::Cambios cambios) { Actualizar(cambios.toInt()); });
    // First fill. Passing kOtroEscenario means no earlier selection is looked for, and as ultimo_
    // is still -1 no signal goes out.
    Actualizar(CTolveaPanelesDoc::kOtroEscenario);
}

// Fills in only what the kind needs; the other fields keep the defaults of CObstaculo. Nothing is
// added to the scenario here: Anadir passes the result to the dialog.
modelo::CObstaculo CPanelObstaculos::Nuevo(TipoObstaculo tipo,
                                           const std::vector<modelo::CObstaculo>& existentes,
                                           const modelo::CNave& nave) {
    modelo::CObstaculo o;
    o.tipo = tipo;
    const int mismos = static_cast<int>(
        std::count_if(existentes.begin(), existentes.end(),
                      [tipo](const modelo::CObstaculo& e) { return e.tipo == tipo; }));
    o.nombre = std::string(modelo::NombreTipoObstaculo(tipo)) + " " + std::to_string(mismos + 1);
    // Values with a few decimals at most, as the file keeps them.
    const double mitad = std::round(nave.largo * 500.0) / 1000.0;
    switch (tipo) {
    case TipoObstaculo::Caja:
        // A chimney halfway up the right slope, in the middle of the hall.
        o.apoyo = modelo::ApoyoObstaculo::VertienteDerecha;
        o.x = mitad;
        // Half the slope's length, rounded in the same way. For an obstacle resting on a slope, y
        // is measured along the slope and not on the ground.
        o.y = std::round(nave.LongitudVertiente() * 500.0) / 1000.0;
        o.largo = 1.0;
        o.ancho = 1.0;
        o.alto = 1.5;
        o.holgura = 0.5;
        break;
    // A parapet gets no x or y: it follows the edges, so only its height and thickness are set.
    case TipoObstaculo::Peto:
        o.alto = 1.0;
        o.grosor = 0.2;
        break;
    case TipoObstaculo::Cilindro:
        // A tank beside the right slope's wall.
        o.x = mitad;
        // On the ground y runs across the hall: a negative value falls outside on the right
        // slope's side, and one above nave.ancho outside on the left.
        o.y = -6.0;
        o.diametro = 4.0;
        o.alto = 8.0;
        break;
    case TipoObstaculo::Arbol:
        // Beside the left slope's wall.
        o.x = mitad;
        // The width is rounded before the 8 is added: a hall 20 wide puts the tree at y = 28.
        o.y = std::round(nave.ancho * 1000.0) / 1000.0 + 8.0;
        o.diametro = 0.4;
        o.alto = 3.0;
        o.copa = {modelo::FormaCopa::Elipsoide, 5.0, 6.0};
        break;
    // Only the kind and the name are set. Anadir does not come here for a mesh, whose shape the
    // import dialog supplies.
    case TipoObstaculo::Malla:
        break;
    }
    return o;
}

QString CPanelObstaculos::Donde(const modelo::CObstaculo& o, const modelo::CNave& nave) {
    return QString::fromStdString(modelo::DondeObstaculo(o, nave));
}

int CPanelObstaculos::seleccionado() const {
    const QList<QTreeWidgetItem*> elegidos = lista_->selectedItems();
    return elegidos.isEmpty() ? -1 : lista_->indexOfTopLevelItem(elegidos.constFirst());
}

// An index without a row, be it negative or past the end, clears the selection instead of failing.
// The current item is cleared too, so that the keyboard focus does not stay on a row that is no
// longer selected.
void CPanelObstaculos::Seleccionar(int indice) {
    QTreeWidgetItem* fila = indice >= 0 ? lista_->topLevelItem(indice) : nullptr;
    if (fila == nullptr) {
        lista_->clearSelection();
        lista_->setCurrentItem(nullptr);
        return;
    }
    lista_->setCurrentItem(fila);
    fila->setSelected(true);
    lista_->scrollToItem(fila);
}

void CPanelObstaculos::Actualizar(int cambios) {
    const modelo::CEscenario& escenario = documento_.escenario();
    // The index has to be read before clear() empties the list. In another scenario the same index
    // would be an unrelated obstacle, so it is dropped.
    const int antes = (cambios & CTolveaPanelesDoc::kOtroEscenario) != 0 ? -1 : seleccionado();
    // Without the blocker, clear() and Seleccionar would tell of passing selections, such as -1,
    // halfway through the rebuild. As it also silences the handler set in the constructor, the
    // buttons and the signal are seen to by hand at the end.
    const QSignalBlocker bloqueo(lista_);
    lista_->clear();
    for (const modelo::CObstaculo& o : escenario.obstaculos) {
        auto* fila = new QTreeWidgetItem(lista_);
        fila->setText(0, QString::fromStdString(o.nombre));
        fila->setText(1, QString::fromUtf8(modelo::NombreTipoObstaculo(o.tipo)));
        fila->setText(2, Donde(o, escenario.nave));
    }
    // The position is kept, not the obstacle: with rows 0 to 2 and row 1 removed, row 1 now shows
    // the old row 2. If row 2 was the one removed, nothing stays selected.
    if (antes >= 0 && antes < lista_->topLevelItemCount()) {
        Seleccionar(antes);
    }
    ActualizarBotones();
    const int actual = seleccionado();
    // The signal is the dock's own, so the blocker on lista_ does not stop it.
    if (actual != ultimo_) {
        ultimo_ = actual;
        emit SeleccionCambiada(actual);
    }
}

void CPanelObstaculos::ActualizarBotones() {
    const bool hay = seleccionado() >= 0;
    editar_->setEnabled(hay);
    duplicar_->setEnabled(hay);
    quitar_->setEnabled(hay);
}

// An empty string is how the document says that a command succeeded, so callers can pass its
// answer without looking at it.
void CPanelObstaculos::Avisar(const std::string& error) {
    if (!error.empty()) {
        CComandos::MostrarMensaje(window(), QString::fromStdString(error));
    }
}

void CPanelObstaculos::Anadir(TipoObstaculo tipo) {
    const modelo::CEscenario& escenario = documento_.escenario();
    // A mesh has its own dialog, which reads a file; the other kinds start from Nuevo. Both ways
    // end in Incorporar, and cancelling either leaves the document untouched.
    if (tipo == TipoObstaculo::Malla) {
        CDialogoImportarObj dialogo(escenario.nave, window());
        if (dialogo.exec() == QDialog::Accepted) {
            Incorporar(dialogo.obstaculo());
        }
        return;
    }
    CDialogoObstaculo dialogo(Nuevo(tipo, escenario.obstaculos, escenario.nave), escenario.nave,
                              window());
    if (dialogo.exec() == QDialog::Accepted) {
        Incorporar(dialogo.obstaculo());
    }
}

void CPanelObstaculos::Incorporar(const modelo::CObstaculo& obstaculo) {
    std::string error;
    {
        // The inner block ends the indicator's life before the row is selected and before any
        // message opens.
        const CIndicadorOcupado ocupado(window(), kReconstruyendo);
        error = documento_.AnadirObstaculo(obstaculo);
    }
    if (error.empty()) {
        // A new obstacle goes last, so its row is size - 1. The rows must already have been
        // rebuilt by the document's signal, or this index would find none and clear the selection.
        Seleccionar(static_cast<int>(documento_.escenario().obstaculos.size()) - 1);
    }
    Avisar(error);
}

void CPanelObstaculos::Editar() {
    const int indice = seleccionado();
    // The shortcuts and the double click do not go through the button's enabled state, so the
    // index is checked here as well; Quitar does so for the same reason.
    if (indice < 0) {
        return;
    }
    const modelo::CEscenario& escenario = documento_.escenario();
    CDialogoObstaculo dialogo(escenario.obstaculos[static_cast<std::size_t>(indice)],
                              escenario.nave, window());
    if (dialogo.exec() != QDialog::Accepted) {
        return;
    }
    std::string error;
    {
        const CIndicadorOcupado ocupado(window(), kReconstruyendo);
        error = documento_.CambiarObstaculo(indice, dialogo.obstaculo());
    }
    Avisar(error);
}

void CPanelObstaculos::Duplicar() {
    const int indice = seleccionado();
    if (indice < 0) {
        return;
    }
    std::string error;
    {
        const CIndicadorOcupado ocupado(window(), kReconstruyendo);
        error = documento_.DuplicarObstaculo(indice);
    }
    if (error.empty()) {
        // The copy goes in right behind its original: duplicating row 2 selects row 3.
        Seleccionar(indice + 1);
    }
    Avisar(error);
}

void CPanelObstaculos::Quitar() {
    const int indice = seleccionado();
    if (indice < 0) {
        return;
    }
    std::string error;
    {
        const CIndicadorOcupado ocupado(window(), kReconstruyendo);
        error = documento_.QuitarObstaculo(indice);
    }
    Avisar(error);
}
