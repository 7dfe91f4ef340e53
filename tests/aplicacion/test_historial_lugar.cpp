// Undo and redo of "Fecha y hora" with a place: a change of place is a step of its own, never
// merged into the time moves around it, and the occurrence of a repeated autumn hour comes back
// with the step that changed it.
#include "aplicacion/TolveaPanelesDoc.h"
#include "modelo/ficheros/FicheroEscenario.h"

#include "tests/comun/AyudasPrueba.h"

#include <QTest>

#include <optional>
#include <string>
#include <vector>

namespace {

using modelo::FechaHora;
using modelo::ModoHora;
using modelo::Ocurrencia;

struct Estado {
    std::string texto;
    prueba::InstantaneaEscenario todo;
};

Estado Tomar(const CTolveaPanelesDoc& d) {
    Estado e{modelo::TextoEscenario(d.escenario()), prueba::Instantanea(d.escenario())};
    e.todo.escena = nullptr;
    e.todo.generacion = 0;
    return e;
}

bool Igual(const Estado& a, const Estado& b) {
    return a.texto == b.texto && prueba::DiferenciaEscenario(a.todo, b.todo).empty();
}

std::optional<modelo::Lugar> Madrid(double longitud = -3.7038) {
    return prueba::LugarDe(longitud, "Europe/Madrid", 650.0, ModoHora::Oficial);
}

void Aplicar(CTolveaPanelesDoc& d, FechaHora fecha, int hora, int minuto,
             const std::optional<modelo::Lugar>& lugar,
             Ocurrencia ocurrencia = Ocurrencia::Primera) {
    const std::string error =
        d.AplicarMomento(40.4, fecha, {2000, 1, 1, hora, minuto, 0}, lugar, ocurrencia);
    QVERIFY2(error.empty(), error.c_str());
}

// Undoes every step, each giving back the state before it, then redoes them all.
void DeshacerYRehacer(CTolveaPanelesDoc& d, const std::vector<Estado>& estados) {
    QCOMPARE(d.historial().count(), int(estados.size()) - 1);
    for (std::size_t i = estados.size() - 1; i-- > 0;) {
        QVERIFY(d.historial().canUndo());
        d.historial().undo();
        QVERIFY2(
            Igual(Tomar(d), estados[i]),
            ("tras deshacer hasta el estado " + std::to_string(i) + ": " + Tomar(d).texto).c_str());
    }
    QVERIFY(!d.historial().canUndo());
    for (std::size_t i = 1; i < estados.size(); ++i) {
        d.historial().redo();
        QVERIFY2(Igual(Tomar(d), estados[i]),
                 ("tras rehacer el estado " + std::to_string(i)).c_str());
    }
}

constexpr FechaHora kJulio{2024, 7, 15, 0, 0, 0};
constexpr FechaHora kOtono{2024, 10, 27, 0, 0, 0};

} // namespace

class PruebaHistorialLugar : public QObject {
    Q_OBJECT

private slots:
    void elLugarNoSeFundeConLasHoras();
    void lugarYHoraALaVezEsUnPaso();
    void laOcurrenciaVuelveConDeshacer();
    void laOcurrenciaSolaEsUnPaso();
};

void PruebaHistorialLugar::elLugarNoSeFundeConLasHoras() {
    CTolveaPanelesDoc d(prueba::RelojFijo());
    std::vector<Estado> estados{Tomar(d)};
    Aplicar(d, kJulio, 9, 0, Madrid()); // the place comes
    estados.push_back(Tomar(d));
    Aplicar(d, kJulio, 10, 0, Madrid()); // time moves in a row: one step
    Aplicar(d, kJulio, 11, 0, Madrid());
    estados.push_back(Tomar(d));
    Aplicar(d, kJulio, 11, 0, Madrid(-4.5)); // only the place changes
    estados.push_back(Tomar(d));
    Aplicar(d, kJulio, 12, 0, Madrid(-4.5)); // moves after it do not reach back over it
    Aplicar(d, kJulio, 13, 0, Madrid(-4.5));
    estados.push_back(Tomar(d));
    Aplicar(d, kJulio, 13, 0, std::nullopt); // the place goes
    estados.push_back(Tomar(d));
    Aplicar(d, kJulio, 14, 0, std::nullopt);
    estados.push_back(Tomar(d));
    DeshacerYRehacer(d, estados);
}

void PruebaHistorialLugar::lugarYHoraALaVezEsUnPaso() {
    CTolveaPanelesDoc d(prueba::RelojFijo());
    Aplicar(d, kJulio, 9, 0, Madrid());
    d.historial().clear();
    std::vector<Estado> estados{Tomar(d)};
    Aplicar(d, kJulio, 10, 0, Madrid());
    estados.push_back(Tomar(d));
    // Time and place together, as the dialog can give them: not a time move.
    Aplicar(d, kJulio, 11, 0,
            prueba::LugarDe(2.17, "Europe/Madrid", std::nullopt, ModoHora::Oficial));
    estados.push_back(Tomar(d));
    // The same place in the other clock.
    Aplicar(d, kJulio, 11, 0,
            prueba::LugarDe(2.17, "Europe/Madrid", std::nullopt, ModoHora::Solar));
    estados.push_back(Tomar(d));
    DeshacerYRehacer(d, estados);
}

void PruebaHistorialLugar::laOcurrenciaVuelveConDeshacer() {
    CTolveaPanelesDoc d(prueba::RelojFijo());
    Aplicar(d, kOtono, 2, 30, Madrid(), Ocurrencia::Segunda);
    QCOMPARE(d.escenario().ocurrencia, Ocurrencia::Segunda);
    const Estado segunda = Tomar(d);
    // A move of the date (not a time move) to another day's 02:30, which happens once.
    Aplicar(d, {2024, 10, 26, 0, 0, 0}, 2, 30, Madrid(), Ocurrencia::Primera);
    QCOMPARE(d.escenario().ocurrencia, Ocurrencia::Primera);
    d.historial().undo();
    QCOMPARE(d.escenario().ocurrencia, Ocurrencia::Segunda);
    QVERIFY(Igual(Tomar(d), segunda));
    d.historial().undo();
    QCOMPARE(d.escenario().ocurrencia, Ocurrencia::Primera);
    QVERIFY(!d.escenario().lugar);
}

void PruebaHistorialLugar::laOcurrenciaSolaEsUnPaso() {
    CTolveaPanelesDoc d(prueba::RelojFijo());
    Aplicar(d, kOtono, 2, 30, Madrid(), Ocurrencia::Primera);
    d.historial().clear();
    const Estado primera = Tomar(d);
    Aplicar(d, kOtono, 2, 30, Madrid(), Ocurrencia::Segunda);
    QCOMPARE(d.historial().count(), 1);
    const Estado segunda = Tomar(d);
    // An hour later on the clock: the sun moved.
    QVERIFY(segunda.todo.sol != primera.todo.sol);
    d.historial().undo();
    QCOMPARE(d.escenario().ocurrencia, Ocurrencia::Primera);
    QVERIFY(Igual(Tomar(d), primera));
    d.historial().redo();
    QCOMPARE(d.escenario().ocurrencia, Ocurrencia::Segunda);
    QVERIFY(Igual(Tomar(d), segunda));
}

QTEST_MAIN(PruebaHistorialLugar)
#include "test_historial_lugar.moc"
