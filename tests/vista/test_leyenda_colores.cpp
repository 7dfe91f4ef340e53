// The legend of the colour modes: the range it names, its marks in the user's decimals, a
// width that holds them, and its bar painted with the frame's own scale.
#include "vista/LeyendaColores.h"

#include <QImage>
#include <QLocale>
#include <QTest>

#include <cmath>

class PruebaLeyenda : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }
    void marcas_data();
    void marcas();
    void barraConLaEscala();
    void irradiacionEnKwhPorMetro();
};

void PruebaLeyenda::marcas_data() {
    QTest::addColumn<bool>("conValores");
    QTest::addColumn<double>("minimo");
    QTest::addColumn<double>("maximo");
    QTest::addColumn<QStringList>("esperadas");
    QTest::newRow("todo el recorrido")
        << true << 0.0 << 1.0 << QStringList{"0 %", "25 %", "50 %", "75 %", "100 %"};
    QTest::newRow("un año de 5 a 9 %")
        << true << 0.05 << 0.09 << QStringList{"5,0 %", "6,0 %", "7,0 %", "8,0 %", "9,0 %"};
    QTest::newRow("todos al 7 %") << true << 0.065 << 0.075
                                  << QStringList{"6,50 %", "6,75 %", "7,00 %", "7,25 %", "7,50 %"};
    QTest::newRow("sin valores, el recorrido entero")
        << false << 0.05 << 0.09 << QStringList{"0 %", "25 %", "50 %", "75 %", "100 %"};
}

void PruebaLeyenda::marcas() {
    QFETCH(bool, conValores);
    QFETCH(double, minimo);
    QFETCH(double, maximo);
    QFETCH(QStringList, esperadas);

    CLeyendaColores leyenda;
    leyenda.Mostrar(vista::ModoColor::PerdidaPeriodo, conValores, {minimo, maximo});
    QVERIFY(leyenda.isVisible());
    QCOMPARE(leyenda.marcas(), esperadas);
    const vista::RangoEscala esperado =
        conValores ? vista::RangoEscala{minimo, maximo} : vista::RangoEscala{};
    QCOMPARE(leyenda.rango(), esperado);
    // Wide enough for the widest mark beside the bar.
    const QFontMetrics m(leyenda.font());
    for (const QString& marca : esperadas) {
        QVERIFY(leyenda.width() > m.horizontalAdvance(marca) + 18);
    }
    // The shadows mode has no legend.
    leyenda.Mostrar(vista::ModoColor::Sombras, conValores, {minimo, maximo});
    QVERIFY(!leyenda.isVisible());
}

// The bar runs from the lit end at the top to the dark end at the bottom, whatever the range.
void PruebaLeyenda::barraConLaEscala() {
    CLeyendaColores leyenda;
    leyenda.Mostrar(vista::ModoColor::FraccionInstante, true, {0.02, 0.05});
    const QImage imagen = leyenda.grab().toImage();
    const QFontMetrics m(leyenda.font());
    const int x = 8 + 9;                   // the middle of the bar
    const int arriba = 8 + m.height() + 8; // its first row
    const int abajo = arriba + 140 - 1;    // its last row
    const auto cerca = [](QColor leido, const vista::ColorEscala& c) {
        return std::abs(leido.red() - qRound(255 * c[0])) <= 3 &&
               std::abs(leido.green() - qRound(255 * c[1])) <= 3 &&
               std::abs(leido.blue() - qRound(255 * c[2])) <= 3;
    };
    const qreal escala = imagen.devicePixelRatio();
    QVERIFY(cerca(imagen.pixelColor(qRound(x * escala), qRound(arriba * escala)),
                  vista::ColorDeValor(0.0)));
    QVERIFY(cerca(imagen.pixelColor(qRound(x * escala), qRound(abajo * escala)),
                  vista::ColorDeValor(1.0)));
}

// The irradiation comes with its sign turned, the most light the range's minimum: the marks give
// it back in kWh/m², the most at the lit top.
void PruebaLeyenda::irradiacionEnKwhPorMetro() {
    CLeyendaColores leyenda;
    leyenda.Mostrar(vista::ModoColor::IrradiacionPeriodo, true, {-1250.0, -850.0});
    QCOMPARE(leyenda.titulo(), QStringLiteral("Irradiación en el periodo"));
    QCOMPARE(leyenda.marcas(), QStringList({"1250 kWh/m²", "1150 kWh/m²", "1050 kWh/m²",
                                            "950 kWh/m²", "850 kWh/m²"}));
    leyenda.Mostrar(vista::ModoColor::IrradiacionPeriodo, true, {-5.2, -4.8});
    QCOMPARE(leyenda.marcas(), QStringList({"5,20 kWh/m²", "5,10 kWh/m²", "5,00 kWh/m²",
                                            "4,90 kWh/m²", "4,80 kWh/m²"}));
    const QFontMetrics m(leyenda.font());
    QVERIFY(leyenda.width() > m.horizontalAdvance(QStringLiteral("5,20 kWh/m²")) + 18);
    // No panel with a value: no numbers.
    leyenda.Mostrar(vista::ModoColor::IrradiacionPeriodo, true,
                    vista::RangoDeValores({std::nan(""), std::nan("")}));
    QCOMPARE(leyenda.marcas(), QStringList({"—", "—", "—", "—", "—"}));
    // Back to a loss: percentages again.
    leyenda.Mostrar(vista::ModoColor::PerdidaPeriodo, true, {0.0, 1.0});
    QCOMPARE(leyenda.marcas().front(), QStringLiteral("0 %"));
}

QTEST_MAIN(PruebaLeyenda)
#include "test_leyenda_colores.moc"
