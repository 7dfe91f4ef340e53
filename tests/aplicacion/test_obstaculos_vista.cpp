// The obstacles in the window's view, on a display with GL: a click on one selects its row in
// the "Obstáculos" dock (and no panel, even one behind it), a click beside it clears the row;
// the row selected is outlined in the frame in the selection colour, round the obstacle and
// nowhere else, and the outline goes with the selection.
#include "aplicacion/Aplicacion.h"
#include "aplicacion/MainFrm.h"
#include "aplicacion/PanelObstaculos.h"
#include "aplicacion/PanelSombras.h"
#include "aplicacion/TolveaPanelesDoc.h"
#include "modelo/escenario/SeleccionObstaculos.h"
#include "tests/comun/AyudasPrueba.h"
#include "vista/Renderizador.h"
#include "vista/TolveaPanelesView.h"

#include <QImage>
#include <QSignalSpy>
#include <QSurfaceFormat>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using modelo::CObstaculo;
using modelo::Vector3;

CObstaculo Silo() {
    CObstaculo o;
    o.nombre = "Silo";
    o.x = 10.0;
    o.y = -9.0;
    o.largo = 4.0;
    o.ancho = 4.0;
    o.alto = 8.0;
    return o;
}

// A chimney on the right slope, among its panels.
CObstaculo Chimenea() {
    CObstaculo o;
    o.nombre = "Chimenea";
    o.apoyo = modelo::ApoyoObstaculo::VertienteDerecha;
    o.x = 10.0;
    o.y = 3.0;
    o.largo = 1.5;
    o.ancho = 1.5;
    o.alto = 2.0;
    return o;
}

// Where the last frame drew a point of the arrays, in the widget's coordinates.
QPointF EnVentana(const CTolveaPanelesView& vista, const Vector3& p) {
    const modelo::CMatriz m = vista.matrices().proyeccionCamara * vista.matrices().vistaCamara;
    const auto& e = m.elementos;
    double r[4];
    for (int f = 0; f < 4; ++f) {
        r[f] = e[f] * p[0] + e[4 + f] * p[1] + e[8 + f] * p[2] + e[12 + f];
    }
    return {(r[0] / r[3] + 1.0) / 2.0 * vista.width(), (1.0 - r[1] / r[3]) / 2.0 * vista.height()};
}

// The mean of the highest corners of obstacle `i`: the middle of a box's top.
Vector3 Cima(const modelo::CEscenario& e, int i) {
    const std::vector<double> v = modelo::TriangulosObstaculo(e, i);
    double alto = -1e300;
    for (std::size_t k = 2; k < v.size(); k += 3) {
        alto = std::max(alto, v[k]);
    }
    Vector3 suma{0.0, 0.0, 0.0};
    int n = 0;
    for (std::size_t k = 0; k < v.size(); k += 3) {
        if (v[k + 2] > alto - 1e-9) {
            suma = modelo::Suma(suma, {v[k], v[k + 1], v[k + 2]});
            ++n;
        }
    }
    return modelo::Escalar(suma, 1.0 / n);
}

// The obstacle's box on the screen, in the widget's coordinates.
QRectF CajaEnVentana(const CTolveaPanelesView& vista, const modelo::CEscenario& e, int i) {
    const std::vector<double> v = modelo::TriangulosObstaculo(e, i);
    double minimo[2] = {1e300, 1e300};
    double maximo[2] = {-1e300, -1e300};
    for (std::size_t k = 0; k < v.size(); k += 3) {
        const QPointF p = EnVentana(vista, {v[k], v[k + 1], v[k + 2]});
        minimo[0] = std::min(minimo[0], p.x());
        minimo[1] = std::min(minimo[1], p.y());
        maximo[0] = std::max(maximo[0], p.x());
        maximo[1] = std::max(maximo[1], p.y());
    }
    return {QPointF(minimo[0], minimo[1]), QPointF(maximo[0], maximo[1])};
}

bool DeSeleccion(QRgb c) {
    const auto [r, g, b] = vista::kColorSeleccion;
    return std::abs(qRed(c) - r * 255) < 40 && std::abs(qGreen(c) - g * 255) < 40 &&
           std::abs(qBlue(c) - b * 255) < 40;
}

struct Contorno {
    int dentro = 0; // pixels of the selection colour within the box
    int fuera = 0;  // and beyond it
};

// The selection colour in the frame, inside `caja` (widget coordinates, grown by a few pixels
// for the line's width) and outside it.
Contorno ContarContorno(CTolveaPanelesView& vista, const QRectF& caja) {
    const QImage imagen = vista.grabFramebuffer();
    const double escala = static_cast<double>(imagen.width()) / vista.width();
    const QRectF amplia = caja.adjusted(-4, -4, 4, 4);
    Contorno c;
    for (int y = 0; y < imagen.height(); ++y) {
        for (int x = 0; x < imagen.width(); ++x) {
            if (DeSeleccion(imagen.pixel(x, y))) {
                (amplia.contains(QPointF((x + 0.5) / escala, (y + 0.5) / escala)) ? c.dentro
                                                                                  : c.fuera)++;
            }
        }
    }
    return c;
}

// Whether a dock shows: the one in front of a tab, not one behind it.
bool AlFrente(const QWidget& panel) {
    return panel.isVisible() && !panel.visibleRegion().isEmpty();
}

} // namespace

class PruebaObstaculosVista : public QObject {
    Q_OBJECT

public:
    static void initMain() {
        QSurfaceFormat::setDefaultFormat(CTolveaPanelesView::FormatoSuperficie());
    }

private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("TolveaPaneles")); }
    void init();
    void cleanup() { marco_.reset(); }

    void clicEligeElObstaculo();
    void delanteDeLosPaneles();
    void laFilaSeContornea();

private:
    CTolveaPanelesDoc& Documento() { return *marco_->documento(); }
    CTolveaPanelesView& Vista() { return *marco_->vista(); }
    // Seen from above, the frame drawn.
    void DesdeArriba();
    void Clic(const QPointF& punto) {
        QTest::mouseClick(&Vista(), Qt::LeftButton, {}, punto.toPoint());
    }

    std::unique_ptr<CMainFrame> marco_;
};

void PruebaObstaculosVista::init() {
    marco_ = IniciarVentanaPrincipal(QString(), prueba::RelojFijo());
    QVERIFY(QTest::qWaitForWindowExposed(marco_.get()));
    QVERIFY2(marco_->vista()->isValid(), "the view has no GL context");
}

void PruebaObstaculosVista::DesdeArriba() {
    marco_->PonerVista(vista::VistaFija::Planta);
    const vista::MatricesFotograma antes = Vista().matrices();
    Vista().update();
    QTRY_VERIFY(Vista().matrices().vistaCamara.elementos != antes.vistaCamara.elementos);
}

void PruebaObstaculosVista::clicEligeElObstaculo() {
    // "Sombras" in front, as the window starts.
    QVERIFY(AlFrente(*marco_->panelSombras()));
    QVERIFY(!AlFrente(*marco_->panelObstaculos()));
    QCOMPARE(QString::fromStdString(Documento().AnadirObstaculo(Silo())), QString());
    DesdeArriba();
    QSignalSpy pulsados(&Vista(), &CTolveaPanelesView::ObstaculoPulsado);
    const QPointF cima = EnVentana(Vista(), Cima(Documento().escenario(), 0));
    QVERIFY(Vista().rect().contains(cima.toPoint()));
    Clic(cima);
    QCOMPARE(pulsados.count(), 1);
    QCOMPARE(pulsados.takeFirst().at(0).toInt(), 0);
    // Its dock comes to the front of the tab it shares with "Sombras".
    QTRY_VERIFY(AlFrente(*marco_->panelObstaculos()));
    QVERIFY(!AlFrente(*marco_->panelSombras()));
    QCOMPARE(marco_->panelObstaculos()->seleccionado(), 0);
    QCOMPARE(Vista().ObstaculoSeleccionado(), 0);

    // On the ground beside it: nothing there, the row cleared.
    const QRectF caja = CajaEnVentana(Vista(), Documento().escenario(), 0);
    Clic(QPointF(caja.center().x(), caja.bottom() + 3.0 * caja.height()));
    QCOMPARE(pulsados.takeFirst().at(0).toInt(), -1);
    QCOMPARE(marco_->panelObstaculos()->seleccionado(), -1);
    QCOMPARE(Vista().ObstaculoSeleccionado(), -1);
}

void PruebaObstaculosVista::delanteDeLosPaneles() {
    CTolveaPanelesDoc& d = Documento();
    QCOMPARE(d.AplicarPaneles(d.escenario().Paneles()), modelo::ResultadoDistribucion::Correcta);
    QCOMPARE(QString::fromStdString(d.AnadirObstaculo(Chimenea())), QString());
    QVERIFY(d.escenario().vertientes[0].numPaneles > 0);
    DesdeArriba();
    QSignalSpy paneles(&Vista(), &CTolveaPanelesView::PanelPulsado);
    Clic(EnVentana(Vista(), Cima(d.escenario(), 0)));
    // The chimney, not a panel nor the roof below it.
    QCOMPARE(paneles.takeFirst().at(0).toInt(), -1);
    QCOMPARE(marco_->panelObstaculos()->seleccionado(), 0);
    QCOMPARE(marco_->panelSombras()->panel(), -1);
}

void PruebaObstaculosVista::laFilaSeContornea() {
    CTolveaPanelesDoc& d = Documento();
    QCOMPARE(QString::fromStdString(d.AnadirObstaculo(Silo())), QString());
    QCOMPARE(QString::fromStdString(d.AnadirObstaculo(Chimenea())), QString());
    DesdeArriba();
    // Nothing selected: nothing in the selection colour.
    const QRectF silo = CajaEnVentana(Vista(), d.escenario(), 0);
    const Contorno ninguno = ContarContorno(Vista(), silo);
    QCOMPARE(ninguno.dentro + ninguno.fuera, 0);

    marco_->panelObstaculos()->Seleccionar(0);
    QCOMPARE(Vista().ObstaculoSeleccionado(), 0);
    const Contorno contorno = ContarContorno(Vista(), silo);
    // Round the silo: at least its top's four edges, a few pixels each.
    QVERIFY2(contorno.dentro > 2.0 * (silo.width() + silo.height()),
             qPrintable(QStringLiteral("%1 píxeles").arg(contorno.dentro)));
    QCOMPARE(contorno.fuera, 0);

    // The other row outlines the other obstacle, and the silo no more.
    marco_->panelObstaculos()->Seleccionar(1);
    QCOMPARE(Vista().ObstaculoSeleccionado(), 1);
    const QRectF chimenea = CajaEnVentana(Vista(), d.escenario(), 1);
    const Contorno otro = ContarContorno(Vista(), chimenea);
    QVERIFY(otro.dentro > 0);
    QCOMPARE(otro.fuera, 0);

    // The obstacle taken out by an undo takes its outline with it.
    d.historial().undo();
    QCOMPARE(marco_->panelObstaculos()->seleccionado(), -1);
    QCOMPARE(Vista().ObstaculoSeleccionado(), -1);
    const Contorno deshecho = ContarContorno(Vista(), silo);
    QCOMPARE(deshecho.dentro + deshecho.fuera, 0);
}

QTEST_MAIN(PruebaObstaculosVista)
#include "test_obstaculos_vista.moc"
