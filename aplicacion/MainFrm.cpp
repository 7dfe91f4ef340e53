// The main window: one table of the scenario commands feeds the menu, the keys and the toolbar.
#include "aplicacion/MainFrm.h"

#include "aplicacion/Comandos.h"
#include "aplicacion/DialogoAcercaDe.h"
#include "aplicacion/FicherosRecientes.h"
#include "aplicacion/Iconos.h"
#include "aplicacion/MenuRecientes.h"
#include "aplicacion/TolveaPanelesDoc.h"
#include "vista/TolveaPanelesView.h"

#include <QAction>
#include <QCloseEvent>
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

namespace {

enum class Menu { Archivo, Editar };

struct Orden {
    const char* nombre; // object name of the action
    Menu menu;
    const char* texto; // menu text, with the keys it shows after the tab
    const char* ayuda; // status prompt "\n" tooltip
    Icono icono;
    QList<QKeySequence> teclas; // the first is the one the menu shows
    void (CComandos::*manejador)();
    bool separadorDespues;
};

// In toolbar order. The menu shows Ctrl+A and Ctrl+G, the usual Ctrl+O and Ctrl+S work too.
const std::array<Orden, 6>& Ordenes() {
    using V = CComandos;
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

constexpr int kLadoBoton = 32;

// "Deshacer" and "Rehacer" at the head of "&Editar", enabled only when there is a step to take;
// their texts name it ("Deshacer Paneles").
void AgregarDeshacer(QMenu* editar, QUndoStack& historial, QObject* dueno) {
    QAction* deshacer = historial.createUndoAction(dueno, QStringLiteral("&Deshacer"));
    deshacer->setObjectName(QStringLiteral("accionDeshacer"));
    deshacer->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    QAction* rehacer = historial.createRedoAction(dueno, QStringLiteral("&Rehacer"));
    rehacer->setObjectName(QStringLiteral("accionRehacer"));
    rehacer->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    editar->addAction(deshacer);
    editar->addAction(rehacer);
    editar->addSeparator();
}

// The status line's words for the current file: its name, or "Sin título", and whether it has
// changes not saved.
QString TextoFichero(const CTolveaPanelesDoc& documento) {
    const QString nombre = documento.Ruta().isEmpty() ? QStringLiteral("Sin título")
                                                      : QFileInfo(documento.Ruta()).fileName();
    return documento.Modificado() ? nombre + QStringLiteral(" (modificado)") : nombre;
}

} // namespace

CMainFrame::CMainFrame(QWidget* parent)
    : QMainWindow(parent), documento_(new CTolveaPanelesDoc(this)),
      comandos_(new CComandos(*documento_, this)),
      barra_(new QToolBar(QStringLiteral("Estándar"), this)) {
    // What the caption says until the view's first paint gives it the program's name.
    setWindowTitle(QStringLiteral("Sin título - TolveaPaneles"));
    setWindowIcon(IconoBarra(Icono::Nave));

    const QString falloGL = CTolveaPanelesView::ProbarOpenGL();
    if (falloGL.isEmpty()) {
        vista_ = new CTolveaPanelesView(this);
        vista_->Prestar(&documento_->escenarioPrestado());
        connect(documento_, &CTolveaPanelesDoc::Cambiado, vista_, &CTolveaPanelesView::Repintar);
        connect(vista_, &CTolveaPanelesView::FalloGL, this,
                [this](const QString& mensaje) { CComandos::MostrarMensaje(this, mensaje); });
        setCentralWidget(vista_);
    } else {
        auto* vacio = new QWidget(this);
        vacio->setObjectName(QStringLiteral("vistaSinOpenGL"));
        setCentralWidget(vacio);
        QTimer::singleShot(0, this, [this, falloGL] { CComandos::MostrarMensaje(this, falloGL); });
    }

    QMenu* archivo = menuBar()->addMenu(QStringLiteral("&Archivo"));
    QMenu* editar = menuBar()->addMenu(QStringLiteral("&Editar"));
    AgregarDeshacer(editar, documento_->historial(), this);

    barra_->setObjectName(QStringLiteral("barraEstandar"));
    barra_->setIconSize(QSize(kLadoBoton, kLadoBoton));
    barra_->setMovable(true);
    barra_->setFloatable(true);
    barra_->setAllowedAreas(Qt::AllToolBarAreas);
    addToolBar(Qt::TopToolBarArea, barra_);

    for (const Orden& orden : Ordenes()) {
        const QString ayuda = QString::fromUtf8(orden.ayuda);
        auto* accion = new QAction(IconoBarra(orden.icono), QString::fromUtf8(orden.texto), this);
        accion->setObjectName(QString::fromLatin1(orden.nombre));
        accion->setStatusTip(ayuda.section(QLatin1Char('\n'), 0, 0));
        accion->setToolTip(ayuda.section(QLatin1Char('\n'), 1, 1));
        accion->setShortcuts(orden.teclas);
        connect(accion, &QAction::triggered, comandos_, orden.manejador);

        QMenu* menu = orden.menu == Menu::Archivo ? archivo : editar;
        menu->addAction(accion);
        if (orden.separadorDespues) {
            menu->addSeparator();
        }
        barra_->addAction(accion);
    }

    auto* recientes = new CMenuRecientes(comandos_->recientes(), archivo);
    connect(recientes, &CMenuRecientes::Elegido, comandos_, &CComandos::OnArchivoReciente);
    archivo->addMenu(recientes);
    archivo->addSeparator();

    QAction* salir = archivo->addAction(QStringLiteral("&Salir"), this, &QWidget::close);
    salir->setObjectName(QStringLiteral("accionSalir"));
    QAction* acercaDe =
        menuBar()
            ->addMenu(QStringLiteral("?"))
            ->addAction(QStringLiteral("&Acerca de Vuzuzoz 1.0"), this, &CMainFrame::OnAcercaDe);
    acercaDe->setObjectName(QStringLiteral("accionAcercaDe"));

    // The caption keeps the program's name; the file is named down here.
    auto* fichero = new QLabel(statusBar());
    fichero->setObjectName(QStringLiteral("ficheroActual"));
    statusBar()->addWidget(fichero);
    const auto nombrarFichero = [this, fichero] { fichero->setText(TextoFichero(*documento_)); };
    connect(documento_, &CTolveaPanelesDoc::FicheroCambiado, fichero, nombrarFichero);
    nombrarFichero();

    // Maximised; and where no window manager does that, already as large as the screen.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
        setGeometry(pantalla->availableGeometry());
    }
    setWindowState(windowState() | Qt::WindowMaximized);
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::OnAcercaDe() {
    CDialogoAcercaDe dialogo(this);
    dialogo.exec();
}

void CMainFrame::closeEvent(QCloseEvent* evento) {
    if (comandos_->PreguntarGuardarCambios()) {
        evento->accept();
    } else {
        evento->ignore();
    }
}
