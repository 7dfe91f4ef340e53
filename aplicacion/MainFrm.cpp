// The main window: one table of the scenario commands feeds the menu, the keys and the toolbar.
#include "aplicacion/MainFrm.h"

#include "aplicacion/Comandos.h"
#include "aplicacion/DialogoAcercaDe.h"
#include "aplicacion/Exportaciones.h"
#include "aplicacion/FicherosRecientes.h"
#include "aplicacion/HistorialEdiciones.h"
#include "aplicacion/Iconos.h"
#include "aplicacion/IndicadorOcupado.h"
#include "aplicacion/InformePdf.h"
#include "aplicacion/MenuRecientes.h"
#include "aplicacion/PanelHora.h"
#include "aplicacion/PanelObstaculos.h"
#include "aplicacion/PanelSombras.h"
#include "aplicacion/SombrasEscenario.h"
#include "aplicacion/TolveaPanelesDoc.h"
#include "aplicacion/VisionCieloEscenario.h"
#include "modelo/sol/Sol.h"
#include "vista/TolveaPanelesView.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>

#include <array>
#include <optional>

namespace {

// Builds the main window and wires it: the constructor makes the document, its commands and the
// two shading calculators, then the view if OpenGL works, then menus, toolbars and docks. Actions
// send their triggers to the commands, the exporters or the window itself; changes come back as
// signals that repaint the view, recolour the panels or rename the file label. modoColor_ is the
// shared choice of colouring, and ActualizarColores hands it to the view with matching values.
// vista_ stays null without OpenGL, so code that can run in that case checks it first. CrearVer
// has to run before anything reaches SeleccionarPanel or PonerModoColor, which use the docks and
// actions it makes without a check.
enum class Menu { Archivo, Editar };

// One row makes one QAction, which goes both into its menu and onto the toolbar. Strings are UTF-8
// literals with static life, so the row keeps bare pointers.
struct Orden {
    const char* nombre; // object name of the action
    Menu menu;
    const char* texto; // menu text, with the keys it shows after the tab
    const char* ayuda; // status prompt "\n" tooltip
    Icono icono;
    QList<QKeySequence> teclas; // the first is the one the menu shows
    // Also serves as the row's identity: the constructor compares it with OnArchivoGuardar to know
    // where "Guardar como" goes.
    void (CComandos::*manejador)();
    // Puts a separator in the menu only; the toolbar gets none from it.
    bool separadorDespues;
};

// In toolbar order. The menu shows Ctrl+A and Ctrl+G, the usual Ctrl+O and Ctrl+S work too.
const std::array<Orden, 6>& Ordenes() {
    using V = CComandos;
    // Built on the first call, then shared. The count has to match the rows: a seventh row does
    // not compile at size 6, while a larger size than rows would leave an entry with null strings
    // and a null handler.
    static const std::array<Orden, 6> ordenes{{
        {"accionNuevo",
         Menu::Archivo,
         "&Nuevo\tCtrl+N",
         "Crea un nuevo documento\nNuevo",
         Icono::Nuevo,
         {QKeySequence(Qt::CTRL | Qt::Key_N)},
         &V::OnArchivoNuevo,
         false},
        {"accionAbrir",
         Menu::Archivo,
         "&Abrir...\tCtrl+A",
         "Abre un documento ya existente\nAbrir",
         Icono::Abrir,
         {QKeySequence(Qt::CTRL | Qt::Key_A), QKeySequence(Qt::CTRL | Qt::Key_O)},
         &V::OnArchivoAbrir,
         false},
        {"accionGuardar",
         Menu::Archivo,
         "&Guardar\tCtrl+G",
         "Guarda el documento activo\nGuardar",
         Icono::Guardar,
         {QKeySequence(Qt::CTRL | Qt::Key_G), QKeySequence(Qt::CTRL | Qt::Key_S)},
         &V::OnArchivoGuardar,
         true},
        {"accionNave",
         Menu::Editar,
         "Nave",
         "Edita las dimensiones de la Nave\nNave",
         Icono::Nave,
         {},
         &V::OnEditarNave,
         false},
        {"accionPaneles",
         Menu::Editar,
         "Paneles",
         "Calcula la distribucion de Paneles\nPaneles",
         Icono::Paneles,
         {},
         &V::OnEditarPaneles,
         false},
        {"accionFechaHora",
         Menu::Editar,
         "Fecha y hora",
         "Establece la fecha y hora de la simulación\nFecha y hora",
         Icono::FechaHora,
         {},
         &V::OnEditarFechaHora,
         false},
    }};
    return ordenes;
}

// Side of the square icons, used by both toolbars so that their buttons match.
constexpr int kLadoBoton = 32;

// `nombre` is more than a label for the action: PonerModoColor finds the row again by it, so it
// must be unique in kModos.
struct ModoMenu {
    const char* nombre;
    const char* texto;
    vista::ModoColor modo;
};

// Row order is menu order. A new colouring mode needs a row here to be reachable from "Ver" and to
// have its mark kept in step.
constexpr ModoMenu kModos[] = {
    {"accionColorSombras", "Sombras", vista::ModoColor::Sombras},
    {"accionColorFraccion", "Fracción sombreada", vista::ModoColor::FraccionInstante},
    {"accionColorPerdida", "Pérdida en el periodo", vista::ModoColor::PerdidaPeriodo},
    {"accionColorIrradiacion", "Irradiación en el periodo", vista::ModoColor::IrradiacionPeriodo},
    {"accionColorVisionCielo", "Factor de visión del cielo", vista::ModoColor::VisionCielo},
    {"accionColorCadenas", "Cadenas", vista::ModoColor::Cadenas},
    {"accionColorPerdidaElectrica", "Pérdida eléctrica", vista::ModoColor::PerdidaElectrica},
};

// Undoing or redoing "Nave", "Paneles" or an obstacle edit rebuilds the scene: the busy cue
// meanwhile, as for the edit itself. `paso` is QUndoStack::undo or redo, `cual` the step it would
// take.
void ConAvisoDeReconstruccion(QAction* accion, QUndoStack& historial, QWidget* ventana,
                              void (QUndoStack::*paso)(), int (*cual)(const QUndoStack&)) {
    // Taking the stack's own connection over; where it is not there, it stays as it is.
    if (!QObject::disconnect(accion, &QAction::triggered, &historial, paso)) {
        // Connecting ours beside a connection that could not be removed would take two steps for
        // one click.
        return;
    }
    // The stack is captured by reference, so it has to live as long as this connection, which ends
    // with the action or the window.
    QObject::connect(accion, &QAction::triggered, ventana, [&historial, ventana, paso, cual] {
        // Optional, and declared outside the test, so that the cue is created only when needed and
        // still lasts through the undo or redo below.
        std::optional<CIndicadorOcupado> ocupado;
        // Looked up before the step is taken, since taking it moves the index. command() gives
        // null for an index out of range, such as -1 with nothing to undo; the casts then give
        // null too and no cue appears.
        const QUndoCommand* siguiente = historial.command(cual(historial));
        // The type of the edit decides: steps of other kinds run without the cue.
        if (dynamic_cast<const CEdicion<EstadoGeometria>*>(siguiente) != nullptr ||
            dynamic_cast<const CEdicion<EstadoObstaculos>*>(siguiente) != nullptr) {
            ocupado.emplace(ventana, QStringLiteral("Reconstruyendo la escena…"));
        }
        (historial.*paso)();
    });
}

// "Deshacer" and "Rehacer" at the head of "&Editar", enabled only when there is a step to take;
// their texts name it ("Deshacer Paneles").
void AgregarDeshacer(QMenu* editar, QUndoStack& historial, QWidget* dueno) {
    QAction* deshacer = historial.createUndoAction(dueno, QStringLiteral("&Deshacer"));
    deshacer->setObjectName(QStringLiteral("accionDeshacer"));
    deshacer->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    // index() is the step the next redo would take. With three steps and index 2, undo takes step
    // 1 and redo takes step 2.
    ConAvisoDeReconstruccion(deshacer, historial, dueno, &QUndoStack::undo,
                             [](const QUndoStack& h) { return h.index() - 1; });
    QAction* rehacer = historial.createRedoAction(dueno, QStringLiteral("&Rehacer"));
    rehacer->setObjectName(QStringLiteral("accionRehacer"));
    // These texts carry no tab with keys, so the menu shows the first sequence, Ctrl+Y;
    // Ctrl+Shift+Z works as well.
    rehacer->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    ConAvisoDeReconstruccion(rehacer, historial, dueno, &QUndoStack::redo,
                             [](const QUndoStack& h) { return h.index(); });
    editar->addAction(deshacer);
    editar->addAction(rehacer);
    editar->addSeparator();
}

// The status line's words for the current file: its name, or "Sin título", and whether it has
// changes not saved.
QString TextoFichero(const CTolveaPanelesDoc& documento) {
    // An empty path means the scenario has no file yet. Only the file name is shown, without its
    // folder; a changed scenario with no file reads "Sin título (modificado)".
    const QString nombre = documento.Ruta().isEmpty() ? QStringLiteral("Sin título")
                                                      : QFileInfo(documento.Ruta()).fileName();
    return documento.Modificado() ? nombre + QStringLiteral(" (modificado)") : nombre;
}

} // namespace

// Members are initialised in the order the header declares them, and documento_ comes first there
// because the commands and both calculators receive it by reference. The clock is moved into the
// document, so `reloj` must not be used in the body.
CMainFrame::CMainFrame(modelo::Reloj reloj, QWidget* parent)
    : QMainWindow(parent), documento_(new CTolveaPanelesDoc(std::move(reloj), this)),
      comandos_(new CComandos(*documento_, this)),
      sombras_(new CSombrasEscenario(*documento_, this)),
      visionCielo_(new CVisionCieloEscenario(*documento_, this)),
      barra_(new QToolBar(QStringLiteral("Estándar"), this)) {
    // What the caption says until the view's first paint gives it the program's name.
    setWindowTitle(QStringLiteral("Sin título - TolveaPaneles"));
    setWindowIcon(IconoBarra(Icono::Nave));

    // The probe answers with the reason for failure, and an empty text means a context can be had.
    // It runs before the view is created, so a failing machine never gets one.
    const QString falloGL = CTolveaPanelesView::ProbarOpenGL();
    if (falloGL.isEmpty()) {
        vista_ = new CTolveaPanelesView(this);
        vista_->Prestar(&documento_->escenarioPrestado());
        connect(documento_, &CTolveaPanelesDoc::Cambiado, vista_, &CTolveaPanelesView::Repintar);
        // The probe covers only the start; a failure the view reports later reaches the user
        // through this signal.
        connect(vista_, &CTolveaPanelesView::FalloGL, this,
                [this](const QString& mensaje) { CComandos::MostrarMensaje(this, mensaje); });
        connect(vista_, &CTolveaPanelesView::PanelPulsado, this, &CMainFrame::SeleccionarPanel);
        // A new scenario is framed whole; an opened one is seen from its own camera, about the
        // scene's centre.
        connect(documento_, &CTolveaPanelesDoc::Cambiado, vista_,
                [this](CTolveaPanelesDoc::Cambios cambios) {
                    // Cambiado also comes for edits that leave the camera alone. Without this test
                    // each of them would reset what the user is looking at.
                    if (!cambios.testFlag(CTolveaPanelesDoc::kCamara)) {
                        return;
                    }
                    // Cleared for an opened file too: if it arrives before the view has its first
                    // size, the later resize must not replace the file's camera with a framing of
                    // the whole scene.
                    encuadrePendiente_ = false;
                    // The scenario is lent again before the framing, so AjustarVista works with
                    // the new one.
                    vista_->Prestar(&documento_->escenarioPrestado());
                    if (cambios.testFlag(CTolveaPanelesDoc::kEncuadrar)) {
                        vista_->AjustarVista();
                    }
                });
        // Installed before the view becomes the central widget, so that its first resize cannot be
        // missed by eventFilter.
        vista_->installEventFilter(this);
        setCentralWidget(vista_);
    } else {
        // A plain widget holds the centre, so the docks and toolbars have the same layout around
        // it as around a view.
        auto* vacio = new QWidget(this);
        vacio->setObjectName(QStringLiteral("vistaSinOpenGL"));
        setCentralWidget(vacio);
        // Waits for the event loop, so the message comes once the constructor is done and not over
        // a half-built window. The text is captured by value because the local is gone by then.
        QTimer::singleShot(0, this, [this, falloGL] { CComandos::MostrarMensaje(this, falloGL); });
    }

    QMenu* archivo = menuBar()->addMenu(QStringLiteral("&Archivo"));
    QMenu* editar = menuBar()->addMenu(QStringLiteral("&Editar"));
    QMenu* ver = menuBar()->addMenu(QStringLiteral("&Ver"));
    // Menu order is the order of adding, so this has to come before the loop over the table for
    // undo and redo to head "&Editar".
    AgregarDeshacer(editar, documento_->historial(), this);

    barra_->setObjectName(QStringLiteral("barraEstandar"));
    barra_->setIconSize(QSize(kLadoBoton, kLadoBoton));
    barra_->setMovable(true);
    barra_->setFloatable(true);
    barra_->setAllowedAreas(Qt::AllToolBarAreas);
    addToolBar(Qt::TopToolBarArea, barra_);

    for (const Orden& orden : Ordenes()) {
        // The literals hold accents, as in "simulación", so they are read as UTF-8; object names
        // are plain ASCII.
        const QString ayuda = QString::fromUtf8(orden.ayuda);
        auto* accion = new QAction(IconoBarra(orden.icono), QString::fromUtf8(orden.texto), this);
        accion->setObjectName(QString::fromLatin1(orden.nombre));
        // The help text is cut at its newline: "Crea un nuevo documento\nNuevo" gives the status
        // line the first part and the tooltip "Nuevo".
        accion->setStatusTip(ayuda.section(QLatin1Char('\n'), 0, 0));
        accion->setToolTip(ayuda.section(QLatin1Char('\n'), 1, 1));
        accion->setShortcuts(orden.teclas);
        connect(accion, &QAction::triggered, comandos_, orden.manejador);

        QMenu* menu = orden.menu == Menu::Archivo ? archivo : editar;
        menu->addAction(accion);
        // Handled inside the loop so that the entry lands after "&Guardar" and before the
        // separator which that same row adds next.
        if (orden.manejador == &CComandos::OnArchivoGuardar) {
            // Beside "&Guardar", off the toolbar of the six scenario commands: always a name.
            QAction* como = menu->addAction(QStringLiteral("Guardar &como...\tCtrl+Mayús+S"),
                                            comandos_, &CComandos::OnArchivoGuardarComo);
            como->setObjectName(QStringLiteral("accionGuardarComo"));
            como->setStatusTip(QStringLiteral("Guarda el escenario con otro nombre"));
            como->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
        }
        if (orden.separadorDespues) {
            menu->addSeparator();
        }
        // The same action as in the menu, not a copy: enabling it, or changing its icon or keys,
        // affects both places.
        barra_->addAction(accion);
    }

    // Menu only: the toolbar keeps the six scenario commands.
    QAction* notas =
        editar->addAction(QStringLiteral("&Notas..."), comandos_, &CComandos::OnEditarNotas);
    notas->setObjectName(QStringLiteral("accionNotas"));
    notas->setStatusTip(QStringLiteral("Escribe las notas del escenario"));
    QAction* irradiancia = editar->addAction(QStringLiteral("Modelo de &irradiancia..."), comandos_,
                                             &CComandos::OnEditarModeloIrradiancia);
    irradiancia->setObjectName(QStringLiteral("accionModeloIrradiancia"));
    irradiancia->setStatusTip(QStringLiteral(
        "Elige cómo se calcula la luz en el plano de los paneles: difusa, incidencia y albedo"));
    QAction* modulo = editar->addAction(QStringLiteral("&Módulo y cadenas..."), comandos_,
                                        &CComandos::OnEditarModulo);
    modulo->setObjectName(QStringLiteral("accionModulo"));
    modulo->setStatusTip(QStringLiteral("Elige el módulo de los paneles y los módulos por cadena"));

    // The list belongs to the commands and the menu only offers it; the chosen file goes back to
    // them to be opened.
    auto* recientes = new CMenuRecientes(comandos_->recientes(), archivo);
    connect(recientes, &CMenuRecientes::Elegido, comandos_, &CComandos::OnArchivoReciente);
    archivo->addMenu(recientes);
    archivo->addSeparator();
    // Takes vista_ as it stands now, possibly null, so it has to be created after the OpenGL
    // branch above. The same holds for the PDF report below.
    exportaciones_ = new CExportaciones(*documento_, *sombras_, vista_, this);
    QAction* imagen = archivo->addAction(QStringLiteral("Exportar &imagen..."), exportaciones_,
                                         &CExportaciones::OnExportarImagen);
    imagen->setObjectName(QStringLiteral("accionExportarImagen"));
    imagen->setStatusTip(QStringLiteral("Guarda la vista como imagen PNG"));
    imagen->setEnabled(vista_ != nullptr); // without GL there is no picture
    QAction* csv = archivo->addAction(QStringLiteral("Exportar &sombras..."), exportaciones_,
                                      &CExportaciones::OnExportarSombras);
    csv->setObjectName(QStringLiteral("accionExportarSombras"));
    csv->setStatusTip(
        QStringLiteral("Guarda en CSV las sombras del instante o las pérdidas del periodo"));
    QAction* dxf = archivo->addAction(QStringLiteral("Exportar &DXF..."), exportaciones_,
                                      &CExportaciones::OnExportarDxf);
    dxf->setObjectName(QStringLiteral("accionExportarDxf"));
    dxf->setStatusTip(QStringLiteral("Guarda la planta del tejado y sus paneles en DXF"));
    QAction* obj = archivo->addAction(QStringLiteral("Exportar &OBJ..."), exportaciones_,
                                      &CExportaciones::OnExportarObj);
    obj->setObjectName(QStringLiteral("accionExportarObj"));
    obj->setStatusTip(QStringLiteral("Guarda la escena entera como malla OBJ"));
    informePdf_ = new CInformePdf(*documento_, *sombras_, vista_, this);
    // Left enabled without a view, unlike the image export: the report can be written without its
    // 3-D picture.
    QAction* pdf = archivo->addAction(QStringLiteral("Informe &PDF..."), informePdf_,
                                      &CInformePdf::OnInformePdf);
    pdf->setObjectName(QStringLiteral("accionInformePdf"));
    pdf->setStatusTip(QStringLiteral("Escribe el informe del escenario en PDF"));
    archivo->addSeparator();

    // Goes through close() and not through quitting the application, so closeEvent gets to ask
    // about unsaved changes.
    QAction* salir = archivo->addAction(QStringLiteral("&Salir"), this, &QWidget::close);
    salir->setObjectName(QStringLiteral("accionSalir"));
    QAction* acercaDe =
        menuBar()
            ->addMenu(QStringLiteral("?"))
            ->addAction(QStringLiteral("&Acerca de Vuzuzoz 1.0"), this, &CMainFrame::OnAcercaDe);
    acercaDe->setObjectName(QStringLiteral("accionAcercaDe"));

    // The menu itself was added earlier to fix its place in the bar; it is filled only now because
    // its contents depend on vista_ and on the calculators.
    CrearVer(ver);
    // Menu only, as "Notas...": the dock holds the obstacle commands.
    QAction* obstaculos = editar->addAction(QStringLiteral("&Obstáculos..."), this, [this] {
        // The dock may be closed or hidden behind another tab: it is shown first, then brought to
        // the front, and only then can its contents usefully take the focus.
        panelObstaculos_->show();
        panelObstaculos_->raise();
        panelObstaculos_->widget()->setFocus(Qt::OtherFocusReason);
    });
    obstaculos->setObjectName(QStringLiteral("accionObstaculos"));
    obstaculos->setStatusTip(
        QStringLiteral("Muestra la lista de obstáculos: añadir, editar, duplicar, quitar"));
    // The status line also carries the busy cue of long rebuilds.
    statusBar()->setObjectName(QStringLiteral("barraEstado"));
    // Both signals lead to the same slot whatever the mode: ActualizarColores asks for the values
    // of the current mode, so a change that does not concern it just sends the same colours again.
    connect(sombras_, &CSombrasEscenario::InstanteCambiado, this, &CMainFrame::ActualizarColores);
    connect(sombras_, &CSombrasEscenario::PeriodoCambiado, this, &CMainFrame::ActualizarColores);
    connect(visionCielo_, &CVisionCieloEscenario::Cambiado, this, &CMainFrame::ActualizarColores);
    // The period's diffuse light is shaded by the factors as they stand.
    connect(visionCielo_, &CVisionCieloEscenario::Cambiado, this,
            [this] { sombras_->PonerVisionCielo(visionCielo_->Factores()); });
    // The strings' colours follow the module and strings as they are set.
    connect(documento_, &CTolveaPanelesDoc::Cambiado, this, [this](CTolveaPanelesDoc::Cambios c) {
        // The document signals every kind of change here; those that touch the instant, the period
        // or the geometry reach the colours through the calculators' own signals.
        if (c.testFlag(CTolveaPanelesDoc::kModulo)) {
            ActualizarColores();
        }
    });
    // The colours of the panels that were are no colours of the new ones.
    connect(sombras_, &CSombrasEscenario::GeometriaCambiada, this, [this] {
        // -1 means no panel. The index picked belongs to the old layout and could name a different
        // panel, or none, in the new one.
        SeleccionarPanel(-1);
        ActualizarColores();
    });
    // No signal announces the starting state, so the first colours are sent by hand.
    ActualizarColores();

    // The caption keeps the program's name; the file is named down here.
    auto* fichero = new QLabel(statusBar());
    fichero->setObjectName(QStringLiteral("ficheroActual"));
    statusBar()->addWidget(fichero);
    const auto nombrarFichero = [this, fichero] { fichero->setText(TextoFichero(*documento_)); };
    // The label is the receiver, so the connection ends with it and the lambda cannot write to a
    // deleted label.
    connect(documento_, &CTolveaPanelesDoc::FicheroCambiado, fichero, nombrarFichero);
    // Fills the label once for the starting document, before any signal has come.
    nombrarFichero();

    // Maximised; and where no window manager does that, already as large as the screen.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
        // The available area leaves out taskbars and the like. It is set before the maximised
        // state, so it also serves as the size to go back to.
        setGeometry(pantalla->availableGeometry());
    }
    // Adds the flag to the state there is, keeping any other flags.
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Deletes nothing: the objects were created with this window, or one of its children, as parent,
// and QObject deletes them.
CMainFrame::~CMainFrame() {
    // The children go after this body, the document among the first: nothing may hear from it
    // then, when this window is no longer a CMainFrame.
    documento_->disconnect();
    sombras_->disconnect();
    visionCielo_->disconnect();
}

// Called once by the constructor. It creates modos_, mapaColor_ and the three docks, and needs the
// document, the calculators and vista_ to be settled by then.
void CMainFrame::CrearVer(QMenu* ver) {
    modos_ = new QActionGroup(this);
    // Makes the modes behave as radio buttons: checking one unchecks the one before.
    modos_->setExclusive(true);
    for (const ModoMenu& m : kModos) {
        QAction* accion = ver->addAction(QString::fromUtf8(m.texto));
        accion->setObjectName(QString::fromLatin1(m.nombre));
        accion->setCheckable(true);
        // modoColor_ starts as Sombras, so that entry opens with the mark.
        accion->setChecked(m.modo == modoColor_);
        modos_->addAction(accion);
        // Bound to triggered and not to toggled: PonerModoColor calls setChecked, which emits
        // toggled, and listening to that would call it again from within.
        connect(accion, &QAction::triggered, this, [this, modo = m.modo] { PonerModoColor(modo); });
    }
    ver->addSeparator();
    QAction* ajustar = ver->addAction(QStringLiteral("Ajustar vista"), this, [this] {
        if (vista_ != nullptr) {
            vista_->AjustarVista();
        }
    });
    ajustar->setObjectName(QStringLiteral("accionAjustarVista"));
    ajustar->setStatusTip(QStringLiteral("Encuadra la escena entera"));
    ajustar->setEnabled(vista_ != nullptr);
    CrearVistas(ver->addMenu(QStringLiteral("&Vista")));

    panelHora_ = new CPanelHora(*documento_, this);
    addDockWidget(Qt::BottomDockWidgetArea, panelHora_);
    panelSombras_ = new CPanelSombras(*sombras_, this);
    panelSombras_->PonerVisionCielo(visionCielo_);
    addDockWidget(Qt::RightDockWidgetArea, panelSombras_);
    // The slopes are named by where they face: the hall's orientation names them.
    const auto nombrarVertientes = [this] {
        // Run on any change of the document, not just of the hall, and once below for the names at
        // the start.
        panelSombras_->NombrarVertientes(documento_->escenario().nave);
    };
    connect(documento_, &CTolveaPanelesDoc::Cambiado, panelSombras_, nombrarVertientes);
    nombrarVertientes();
    // Behind "Sombras", which stays in front as before.
    panelObstaculos_ = new CPanelObstaculos(*documento_, this);
    tabifyDockWidget(panelSombras_, panelObstaculos_);
    panelSombras_->raise();
    // The list's row is the obstacle outlined; a click on one in the view selects its row.
    if (vista_ != nullptr) {
        connect(panelObstaculos_, &CPanelObstaculos::SeleccionCambiada, vista_,
                &CTolveaPanelesView::SeleccionarObstaculo);
        connect(vista_, &CTolveaPanelesView::ObstaculoPulsado, panelObstaculos_,
                &CPanelObstaculos::Seleccionar);
        // What was clicked is told in its dock: that one to the front of their tabs.
        connect(vista_, &CTolveaPanelesView::ObstaculoPulsado, panelObstaculos_, [this](int o) {
            // Indexes start at 0, so the first obstacle counts. A negative one names no obstacle,
            // and the tab the user has in front stays there.
            if (o >= 0) {
                panelObstaculos_->raise();
            }
        });
        // The constructor already sends this click to SeleccionarPanel; this second connection
        // only brings the dock forward.
        connect(vista_, &CTolveaPanelesView::PanelPulsado, panelSombras_, [this](int p) {
            if (p >= 0) {
                panelSombras_->raise();
            }
        });
    }
    ver->addSeparator();
    // The casts give the list a single element type; three different pointer types in braces would
    // not compile.
    for (QDockWidget* panel :
         {static_cast<QDockWidget*>(panelHora_), static_cast<QDockWidget*>(panelSombras_),
          static_cast<QDockWidget*>(panelObstaculos_)}) {
        // Qt's own action for the dock: its mark follows the dock's visibility, also when the dock
        // is closed with its own button.
        QAction* mostrar = panel->toggleViewAction();
        mostrar->setText(QStringLiteral("Panel «%1»").arg(panel->windowTitle()));
        ver->addAction(mostrar);
    }

    // On the toolbar: the colour map of the shading now, or back to the shadows.
    auto* barraVer = new QToolBar(QStringLiteral("Ver"), this);
    barraVer->setObjectName(QStringLiteral("barraVer"));
    barraVer->setIconSize(QSize(kLadoBoton, kLadoBoton));
    addToolBar(Qt::TopToolBarArea, barraVer);
    // Kept out of the modos_ group, since it stands for two states and not for one mode;
    // PonerModoColor keeps its check in step.
    mapaColor_ =
        barraVer->addAction(IconoBarra(Icono::MapaColor), QStringLiteral("Mapa de sombras"));
    mapaColor_->setObjectName(QStringLiteral("accionMapaColor"));
    mapaColor_->setCheckable(true);
    mapaColor_->setToolTip(QStringLiteral("Colorea los paneles por su fracción sombreada"));
    mapaColor_->setStatusTip(mapaColor_->toolTip());
    connect(mapaColor_, &QAction::triggered, this, [this](bool activo) {
        // The button is down for any mode but Sombras. With "Pérdida en el periodo" chosen in the
        // menu, a press releases it and goes back to Sombras; the next press gives
        // FraccionInstante, not the loss again.
        PonerModoColor(activo ? vista::ModoColor::FraccionInstante : vista::ModoColor::Sombras);
    });
}

// One action for each fixed view. They are not checkable, so the menu does not tell which view is
// in use.
void CMainFrame::CrearVistas(QMenu* vistas) {
    vistas->setObjectName(QStringLiteral("menuVista"));
    // `tecla` is the digit alone; Ctrl is added when the shortcut is set.
    struct Entrada {
        const char* nombre;
        const char* texto;
        const char* ayuda;
        vista::VistaFija vista;
        Qt::Key tecla;
    };
    // Order is menu order, and the perspective goes first because the loop puts a separator right
    // after it.
    static constexpr Entrada kVistas[] = {
        {"accionVistaPerspectiva", "&Perspectiva", "Vuelve a la órbita en perspectiva",
         vista::VistaFija::Perspectiva, Qt::Key_0},
        {"accionVistaPlanta", "P&lanta", "Desde arriba, sin perspectiva, el norte arriba",
         vista::VistaFija::Planta, Qt::Key_1},
        {"accionVistaFachadaDerecha", "Fachada &derecha",
         "El lado de la Vertiente Derecha, de frente y sin perspectiva",
         vista::VistaFija::FachadaDerecha, Qt::Key_2},
        {"accionVistaFachadaIzquierda", "Fachada &izquierda",
         "El lado de la Vertiente Izquierda, de frente y sin perspectiva",
         vista::VistaFija::FachadaIzquierda, Qt::Key_3},
        {"accionVistaHastialInicial", "Hastial i&nicial",
         "El hastial del origen de la nave, de frente y sin perspectiva",
         vista::VistaFija::HastialInicial, Qt::Key_4},
        {"accionVistaHastialFinal", "Hastial &final",
         "El hastial del otro extremo, de frente y sin perspectiva", vista::VistaFija::HastialFinal,
         Qt::Key_5},
        {"accionVistaDesdeElSol", "Desde el &sol",
         "Lo que ve el sol: un panel en sombra es uno que el sol no ve",
         vista::VistaFija::DesdeElSol, Qt::Key_6},
    };
    for (const Entrada& e : kVistas) {
        QAction* accion = vistas->addAction(QString::fromUtf8(e.texto));
        accion->setObjectName(QString::fromLatin1(e.nombre));
        accion->setStatusTip(QString::fromUtf8(e.ayuda));
        accion->setShortcut(QKeySequence(Qt::CTRL | e.tecla));
        // A disabled action does not answer to its keys either, so without a view Ctrl+0 to Ctrl+6
        // do nothing.
        accion->setEnabled(vista_ != nullptr);
        connect(accion, &QAction::triggered, this, [this, v = e.vista] { PonerVista(v); });
        if (e.vista == vista::VistaFija::Perspectiva) {
            vistas->addSeparator();
        }
    }
}

// Public, so it checks the view itself and does not count on the menu entries being disabled.
void CMainFrame::PonerVista(vista::VistaFija vista) {
    if (vista_ == nullptr) {
        return;
    }
    // The sun is tested when the view is asked for, with the scenario's elevation at that moment.
    // Below the horizon the message is shown and the current view stays as it was.
    if (vista == vista::VistaFija::DesdeElSol &&
        !modelo::SolSobreHorizonte(documento_->escenario().sol.elevacion)) {
        CComandos::MostrarMensaje(
            this, QStringLiteral("El sol está bajo el horizonte: no hay vista desde el sol."));
        return;
    }
    vista_->PonerVista(vista);
}

// The one way to change the mode, from menu, toolbar or other code, so that the marks, the button
// and the view agree. It needs modos_ and mapaColor_, so it can be called only after CrearVer.
void CMainFrame::PonerModoColor(vista::ModoColor modo) {
    modoColor_ = modo;
    // The actions carry no mode, so each is matched with its row by object name. setChecked does
    // not emit triggered, and so this cannot come back here.
    for (QAction* accion : modos_->actions()) {
        for (const ModoMenu& m : kModos) {
            if (accion->objectName() == QLatin1String(m.nombre)) {
                accion->setChecked(m.modo == modo);
            }
        }
    }
    // Sets the button from the mode and not from the click, so a mode chosen in the menu moves it
    // too.
    mapaColor_->setChecked(modo != vista::ModoColor::Sombras);
    ActualizarColores();
}

void CMainFrame::ActualizarColores() {
    if (vista_ != nullptr) {
        // The sky factors come from their own calculator; the values of the other modes come from
        // sombras_. Without a view there is nothing to colour, but modoColor_ keeps the choice.
        vista_->MostrarColores(modoColor_, modoColor_ == vista::ModoColor::VisionCielo
                                               ? visionCielo_->ValoresColor()
                                               : sombras_->ValoresColor(modoColor_));
    }
}

// Takes the view's picks and also -1 from the constructor's geometry connection, which clears the
// outline and the numbers together.
void CMainFrame::SeleccionarPanel(int panel) {
    if (vista_ != nullptr) {
        vista_->SeleccionarPanel(panel);
    }
    // Outside the test on purpose: the dock exists without OpenGL as well.
    panelSombras_->MostrarPanel(panel);
}

void CMainFrame::OnAcercaDe() {
    CDialogoAcercaDe dialogo(this);
    dialogo.exec();
}

bool CMainFrame::eventFilter(QObject* objeto, QEvent* evento) {
    // Framing needs the view's shape, which it has only once laid out in the shown window.
    if (encuadrePendiente_ && objeto == vista_ && evento->type() == QEvent::Resize &&
        !vista_->size().isEmpty()) {
        // Cleared before framing, so that later resizes keep the camera the user has set.
        encuadrePendiente_ = false;
        vista_->AjustarVista();
    }
    // The event is only watched, not consumed, so the view still gets its own resize.
    return QMainWindow::eventFilter(objeto, evento);
}

void CMainFrame::closeEvent(QCloseEvent* evento) {
    // The answer decides: false ignores the event, and the window stays open with the scenario as
    // it was.
    if (comandos_->PreguntarGuardarCambios()) {
        evento->accept();
    } else {
        evento->ignore();
    }
}
