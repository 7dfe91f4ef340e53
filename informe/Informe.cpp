// The report's sections, its document in memory and its safe writing.
#include "informe/Informe.h"

#include "informe/Graficos.h"
#include "informe/Paginador.h"
#include "modelo/edificio/Orientaciones.h"
#include "modelo/entorno/Obstaculo.h"
#include "modelo/ficheros/EscrituraSegura.h"
#include "modelo/sol/Lugar.h"
#include "modelo/sol/Sol.h"
#include "modelo/sombreado/MascaraSombras.h"
#include "modelo/sombreado/Seleccion.h"
#include "modelo/sombreado/Sombreado.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

namespace informe {

namespace {

// Built once, on the first call, and shared by the number texts of the report that go through Num.
// Spanish gives the decimal comma, and leaving out the group separator prints 12345.6 as
// "12345,6". Valor depends on that comma: it looks for it to know where the decimals begin.
const QLocale& Local() {
    static const QLocale local = [] {
        QLocale l(QLocale::Spanish, QLocale::Spain);
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l;
    }();
    return local;
}

// Fixed notation: a very large or very small number keeps plain digits and never turns into an
// exponent. The value is rounded to `decimales` places, and zeros at the end are kept, so columns
// of a table line up.
QString Num(double x, int decimales) {
    return Local().toString(x, 'f', decimales);
}

// A length or an angle as the file keeps it, without the zeros it does not need.
QString Valor(double x) {
    // Rounds to three decimals first and then strips: 7.5 goes "7,500", "7,50", "7,5"; 30 goes
    // "30,000" down to "30,", where the loop stops because the text ends in the comma. The zero of
    // "30" itself is therefore kept. Anything smaller than half a thousandth shows as a plain
    // zero.
    QString t = Num(x, 3);
    while (t.contains(QLatin1Char(',')) && (t.endsWith(QLatin1Char('0')))) {
        t.chop(1);
    }
    // A whole number is left with its bare comma by the loop, and this takes it off: "30," becomes
    // "30".
    if (t.endsWith(QLatin1Char(','))) {
        t.chop(1);
    }
    return t;
}

QString Metros(double x) {
    return Valor(x) + QStringLiteral(" m");
}

QString Grados(double x) {
    return Valor(x) + QStringLiteral("°");
}

// As the "Sombras" dock writes a fraction: two decimals; "—" for none.
QString Porcentaje(std::optional<double> x) {
    // An empty optional and a zero are different answers: nothing to measure gives the dash, while
    // no loss gives "0,00 %". The value comes in as a fraction, so 0.0723 is written "7,23 %". A
    // plain double passed here becomes a filled optional and so always prints a number.
    return x ? Num(100.0 * *x, 2) + QStringLiteral(" %") : QStringLiteral("—");
}

// Day first and padded with zeros: 5 March 2024 is "05/03/2024". Only the date fields are read, so
// callers may leave the time at zero.
QString Fecha(const modelo::FechaHora& f) {
    return QString::asprintf("%02d/%02d/%04d", f.dia, f.mes, f.anio);
}

// Seconds are written only when they are not zero: 9:05:00 gives "09:05" and 9:05:30 gives
// "09:05:30".
QString Hora(const modelo::FechaHora& f) {
    return f.segundo != 0 ? QString::asprintf("%02d:%02d:%02d", f.hora, f.minuto, f.segundo)
                          : QString::asprintf("%02d:%02d", f.hora, f.minuto);
}

QString Utf8(const std::string& texto) {
    return QString::fromStdString(texto);
}

// The model's texts write "−50.7°"; the report writes every number with a decimal comma.
QString ComaDecimal(const std::string& texto) {
    QString t = Utf8(texto);
    // Only a dot with a digit on both sides is a decimal point; the full stop of a sentence or an
    // abbreviation stays. The loop runs from the second character to the last but one, so that
    // both neighbours exist, and a text of fewer than three characters passes through unchanged.
    for (qsizetype i = 1; i + 1 < t.size(); ++i) {
        if (t[i] == QLatin1Char('.') && t[i - 1].isDigit() && t[i + 1].isDigit()) {
            t[i] = QLatin1Char(',');
        }
    }
    return t;
}

// "1 panel", "2 paneles".
QString Cuenta(long long n, const char* uno, const char* varios) {
    // Only 1 takes the singular, so zero reads "0 paneles". Both forms are taken as UTF-8, which
    // lets callers pass literals with accents.
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? uno : varios));
}

// The model builds the name and this only turns its decimal points into commas. The `modelo::`
// prefix matters: without it the call would look for the function of the same name in this file.
// `v` is 0 for the right slope and 1 for the left, as everywhere in the report.
QString NombreVertiente(const DatosInforme& d, int v) {
    return ComaDecimal(modelo::NombreVertiente(d.escenario->nave, v));
}

// Goes through all the panels on each call and adds those the geometry assigns to slope `v`. A
// slope without panels gives 0. The total in the text is the sum of both calls, so it agrees with
// the two columns above it, save for rounding.
double AreaVertiente(const modelo::CGeometriaSombreado& g, int v) {
    double area = 0.0;
    for (int i = 0; i < g.NumPaneles(); ++i) {
        if (g.VertienteDe(i) == v) {
            area += g.paneles[i].Area();
        }
    }
    return area;
}

// The geometry stores only the count of the right slope; the left one is what remains. With 100
// panels, 60 of them on the right, slope 1 has 40. Any `v` other than 0 is taken as the left.
int PanelesVertiente(const modelo::CGeometriaSombreado& g, int v) {
    return v == 0 ? g.numPanelesDerecha : g.NumPaneles() - g.numPanelesDerecha;
}

// Gives the sentence that opens both the shading and the energy results, so that the two sections
// describe the period in the same words. With a climate file the step in minutes is not mentioned,
// since the hours are those of the file.
QString DescribirPeriodo(const PeriodoInforme& p) {
    const modelo::PeriodoSimulacion& s = p.periodo;
    QString que;
    if (p.clima) {
        // With a climate file only the single day is told apart; the other kinds of period all
        // read as the whole file. Day and month are padded to two figures, 5 and 3 giving "05/03",
        // and no year is written.
        que = s.tipo == modelo::TipoPeriodo::Dia
                  ? QStringLiteral("Las horas del día %1/%2 del fichero de clima")
                        .arg(s.dia, 2, 10, QLatin1Char('0'))
                        .arg(s.mes, 2, 10, QLatin1Char('0'))
                  : QStringLiteral("Todas las horas del fichero de clima");
    } else {
        switch (s.tipo) {
        case modelo::TipoPeriodo::Dia:
            que = QStringLiteral("El día %1").arg(Fecha({s.anio, s.mes, s.dia, 0, 0, 0}));
            break;
        case modelo::TipoPeriodo::Anio:
            que = QStringLiteral("Todos los días del año %1").arg(s.anio);
            break;
        case modelo::TipoPeriodo::AnioDia15:
            que = QStringLiteral("El día 15 de cada mes del año %1").arg(s.anio);
            break;
        }
        // Joined to whichever of the three texts was chosen above, so a new kind of period needs
        // only its own case, without a step or a final stop.
        que += QStringLiteral(", cada %1 minutos").arg(s.pasoMinutos);
    }
    // The instants are the ones counted while the losses were computed, not worked out again from
    // the dates and the step, so the text tells what the results really rest on.
    return QStringLiteral("%1: %2 instantes, %3 con el sol sobre el horizonte.")
        .arg(que)
        .arg(p.perdidas.instantes)
        .arg(p.perdidas.instantesConSol);
}

// "plano", or its points and its highest one: what the report says of the far horizon.
QString DescribirHorizonte(const modelo::PerfilHorizonte& h) {
    // The flat profile has to leave here: the highest point below is read through the iterator
    // that max_element returns, which needs a list with at least one point.
    if (h.Plano()) {
        return QStringLiteral("plano (sin horizonte lejano)");
    }
    const std::vector<modelo::PuntoHorizonte>& puntos = h.Puntos();
    // Compared by elevation alone. When several points share the greatest elevation, max_element
    // gives the first of them, and its azimuth is the one printed.
    const modelo::PuntoHorizonte alto =
        *std::max_element(puntos.begin(), puntos.end(),
                          [](const auto& a, const auto& b) { return a.elevacion < b.elevacion; });
    return QStringLiteral("%1 %2; el más alto, %3 al azimut %4")
        .arg(puntos.size())
        .arg(puntos.size() == 1 ? QStringLiteral("punto") : QStringLiteral("puntos"),
             Grados(alto.elevacion), Grados(alto.azimut));
}

// Only `Desactualizado` has a text of its own; any other value reads as not calculated. Sections
// call it when there is no period, and Plantas adds a sentence of its own after it, so the text
// has to end as a complete sentence.
QString TextoFalta(FaltaPeriodo falta) {
    return falta == FaltaPeriodo::Desactualizado
               ? QStringLiteral("Análisis del periodo desactualizado: se calculó para otra "
                                "escena, latitud, fecha o clima, y sus valores no se incluyen. "
                                "Vuelva a calcularlo en el panel «Sombras».")
               : QStringLiteral("Sin análisis del periodo: no se ha calculado la pérdida en un "
                                "periodo (botón «Calcular» del panel «Sombras»).");
}

// ---- The sections -------------------------------------------------------------------------

void Escenario(CPaginador& pag, const DatosInforme& d) {
    // Writes the inputs of the scenario: the hall, the panels of each slope, the place and moment,
    // the climate source and the notes. It needs `escenario` and `geometria` to be set, but works
    // without a period, in which case the climate paragraph tells why there is none.
    const modelo::CEscenario& e = *d.escenario;
    const modelo::CNave& n = e.nave;
    pag.Subtitulo(QStringLiteral("Nave"));
    // The widths are shares of the table's width, and in each table of the report they add up to
    // 1. The last argument is false for these tables of name and value and true for the ones whose
    // first row holds column titles.
    pag.Tabla({{QStringLiteral("Largo"), Metros(n.largo)},
               {QStringLiteral("Ancho"), Metros(n.ancho)},
               {QStringLiteral("Altura de la cumbrera"), Metros(n.alto)},
               {QStringLiteral("Altura del alero"), Metros(n.AlturaAlero())},
               {QStringLiteral("Inclinación del tejado"), Grados(n.inclinacionTejado)},
               {QStringLiteral("Orientación"), Grados(n.orientacion)},
               {QStringLiteral("Vertiente derecha"), NombreVertiente(d, 0)},
               {QStringLiteral("Vertiente izquierda"), NombreVertiente(d, 1)}},
              {0.35, 0.65}, false);

    pag.Subtitulo(QStringLiteral("Paneles"));
    const modelo::CGeometriaSombreado& g = *d.geometria;
    std::vector<QStringList> filas{
        {QString(), QStringLiteral("Vertiente derecha"), QStringLiteral("Vertiente izquierda")}};
    // Calls `valor` with 0 and then with 1, which fixes the order of the columns: right slope,
    // then left, as in the title row. Each row below is a name and a function of the slope, so a
    // new one cannot end up with one cell missing.
    const auto Fila = [&](const QString& nombre, auto valor) {
        filas.push_back({nombre, valor(0), valor(1)});
    };
    Fila(QStringLiteral("Los paneles miran al"), [&](int v) {
        // Without an azimuth the panels lie flat and look to no side, so a word takes the place of
        // the direction.
        const std::optional<double> az = modelo::AzimutPaneles(n, v, e.vertientes[v]);
        return az ? ComaDecimal(modelo::DescribirAzimut(*az)) : QStringLiteral("horizontales");
    });
    Fila(QStringLiteral("Panel (ancho × alto)"), [&](int v) {
        return QStringLiteral("%1 × %2 m")
            .arg(Valor(e.vertientes[v].anchoPanel), Valor(e.vertientes[v].altoPanel));
    });
    Fila(QStringLiteral("Separación entre paneles"),
         [&](int v) { return Metros(e.vertientes[v].separacionPaneles); });
    Fila(QStringLiteral("Inclinación de los paneles"),
         [&](int v) { return Grados(e.vertientes[v].inclinacion); });
    Fila(QStringLiteral("Orientación de las filas"),
         [&](int v) { return Grados(e.vertientes[v].orientacion); });
    Fila(QStringLiteral("Separación de filas"),
         [&](int v) { return Metros(e.vertientes[v].separacionFilas); });
    Fila(QStringLiteral("Filas"), [&](int v) { return QString::number(e.vertientes[v].numFilas); });
    Fila(QStringLiteral("Paneles"), [&](int v) { return QString::number(PanelesVertiente(g, v)); });
    Fila(QStringLiteral("Área instalada"),
         [&](int v) { return Num(AreaVertiente(g, v), 2) + QStringLiteral(" m²"); });
    pag.Tabla(filas, {0.34, 0.33, 0.33}, true);
    // Peak power counts every panel of the geometry as one module of the scenario: 200 panels of
    // 450 W give 200 × 450 / 1000 = 90,00 kWp. Without a module there is no power to state, and
    // the text tells the reader where to define one.
    pag.Parrafo(
        QStringLiteral("En total, %1 y %2 m² de paneles. Potencia pico: %3.")
            .arg(Cuenta(g.NumPaneles(), "panel", "paneles"))
            .arg(Num(AreaVertiente(g, 0) + AreaVertiente(g, 1), 2))
            .arg(e.modulo ? QStringLiteral("%1 kWp (módulo «%2», %3 W)")
                                .arg(Num(g.NumPaneles() * e.modulo->pmpp / 1000.0, 2))
                                .arg(Utf8(e.modulo->nombre))
                                .arg(Num(e.modulo->pmpp, 0))
                          : QStringLiteral("sin módulo definido (Editar > Módulo y cadenas...)")));

    pag.Subtitulo(QStringLiteral("Lugar y momento"));
    // The rows are added one by one because they depend on what the scenario holds. Without a
    // place, the longitude, time zone and elevation are left out and the hour is stated as solar
    // time.
    std::vector<QStringList> lugar{{QStringLiteral("Latitud"), Grados(e.latitud)}};
    if (e.lugar) {
        lugar.push_back({QStringLiteral("Longitud"), Grados(e.lugar->longitud)});
        lugar.push_back({QStringLiteral("Huso horario"), Utf8(e.lugar->huso.Texto())});
        // The elevation of a place is optional, and a missing one is shown as sea level rather
        // than as a blank.
        lugar.push_back({QStringLiteral("Elevación"), e.lugar->elevacion
                                                          ? Metros(*e.lugar->elevacion)
                                                          : QStringLiteral("nivel del mar")});
        lugar.push_back(
            {QStringLiteral("Hora"), QString::fromUtf8(modelo::TextoModoHora(e.lugar->modo))});
    } else {
        lugar.push_back({QStringLiteral("Lugar"), QStringLiteral("sin lugar: hora solar")});
        lugar.push_back({QStringLiteral("Hora"), QString::fromUtf8(modelo::kTextoHoraSolar)});
    }
    // Date and hour appear together or not at all. The sun's position below is written in either
    // case, because the scenario holds it apart from the moment.
    if (e.tieneMomento) {
        lugar.push_back({QStringLiteral("Fecha"), Fecha(e.fecha)});
        lugar.push_back({QStringLiteral("Hora del escenario"), Hora(e.hora)});
    } else {
        lugar.push_back(
            {QStringLiteral("Momento"), QStringLiteral("el fichero no guarda fecha ni hora")});
    }
    lugar.push_back(
        {QStringLiteral("Sol"), QStringLiteral("azimut %1, elevación %2")
                                    .arg(Grados(e.sol.azimut), Grados(e.sol.elevacion))});
    lugar.push_back({QStringLiteral("Horizonte lejano"), DescribirHorizonte(e.horizonte)});
    pag.Tabla(lugar, {0.35, 0.65}, false);

    pag.Subtitulo(QStringLiteral("Fuente del clima"));
    // Three outcomes, in this order: no analysis, with the reason; an analysis made with a climate
    // file, named with its place; or one made with the clear sky. The period must be tested first,
    // as the next condition already reads through its pointer.
    if (d.periodo == nullptr) {
        pag.Parrafo(TextoFalta(d.falta));
    } else if (const std::optional<ClimaInforme>& c = d.periodo->clima) {
        pag.Parrafo(
            QStringLiteral("Fichero de clima «%1», del lugar de latitud %2 y longitud %3%4: "
                           "su irradiancia directa (DNI) pesa cada hora.")
                .arg(Utf8(c->nombre), Grados(c->latitud), Grados(c->longitud),
                     c->elevacion ? QStringLiteral(", a %1").arg(Metros(*c->elevacion))
                                  : QString()));
    } else {
        pag.Parrafo(QStringLiteral("Cielo despejado: la irradiancia directa de Meinel con la masa "
                                   "de aire de Kasten y Young."));
    }
    // Notes are the user's free text; the heading is left out too when there are none, so the
    // section does not end in an empty title.
    if (!e.notas.empty()) {
        pag.Subtitulo(QStringLiteral("Notas"));
        pag.Parrafo(Utf8(e.notas));
    }
}

void Vista3D(CPaginador& pag, const DatosInforme& d) {
    // A missing image does not stop the report: the section keeps its title and number and gives
    // the reason that came with the data.
    if (d.vista.isNull()) {
        pag.Parrafo(QStringLiteral("Vista 3D no disponible: %1").arg(d.faltaVista));
        return;
    }
    // The height is what the image needs at full width, but at most 150 mm. On a width of 180 mm,
    // an image of 1600 × 1200 takes 135 mm and fills the width; a square one would need 180, so it
    // stops at 150. The max with 1 keeps an image side of zero from dividing.
    const double ancho = pag.Ancho();
    const double alto =
        std::min(ancho * d.vista.height() / std::max(1, d.vista.width()), pag.Mm(150));
    const QRectF zona = pag.Reservar(alto);
    // Works the width back from the height, so that a capped image keeps its proportions. The
    // square image of 150 mm is drawn 150 mm wide and, on a width of 180, centred with 15 mm on
    // each side. The min keeps rounding from pushing it past the margins.
    const double a = std::min(ancho, alto * d.vista.width() / std::max(1, d.vista.height()));
    pag.Pintor().drawImage(QRectF(zona.left() + (ancho - a) / 2, zona.top(), a, alto), d.vista);
    pag.Espacio(1.5);
    pag.Parrafo(QStringLiteral("La nave y sus paneles como los muestra la ventana, con las sombras "
                               "del sol del escenario. La flecha roja y la «N» de la brújula "
                               "señalan el norte; el rayo amarillo, la dirección del sol."),
                8.0);
}

// The values the plans colour: each panel's loss over the period; NaN where none.
std::vector<double> ValoresPlanta(const DatosInforme& d) {
    // One value per panel, in the order of the period's balances, which DibujarPlanta reads by
    // panel index. A panel without a loss therefore has to keep its place as NaN and cannot be
    // skipped. An empty vector means something else, no period at all, and makes Plantas draw
    // without colours or scale.
    std::vector<double> valores;
    if (d.periodo == nullptr) {
        return valores;
    }
    for (const modelo::BalanceSombra& b : d.periodo->perdidas.paneles) {
        valores.push_back(b.Perdida().value_or(std::numeric_limits<double>::quiet_NaN()));
    }
    return valores;
}

// Draws a plan per slope, the second on a new page. The values and their range are worked out once
// for both slopes, so the same colour stands for the same loss on either page.
void Plantas(CPaginador& pag, const DatosInforme& d) {
    const modelo::CGeometriaSombreado& g = *d.geometria;
    const std::vector<double> valores = ValoresPlanta(d);
    // The NaN entries are left out before the range is sought, since comparisons with NaN are
    // false and would upset a search for the smallest and the largest. `valores` itself keeps
    // them, as the plan needs one entry per panel.
    std::vector<double> conValor;
    for (const double v : valores) {
        if (!std::isnan(v)) {
            conValor.push_back(v);
        }
    }
    const vista::RangoEscala rango = vista::RangoDeValores(conValor);
    for (int v = 0; v < 2; ++v) {
        if (v > 0) {
            pag.NuevaPagina();
        }
        pag.Subtitulo(NombreVertiente(d, v));
        const int n = PanelesVertiente(g, v);
        // An empty slope still gets its heading and a sentence, and the loop goes on to the other
        // one: a layout may use just one side of the roof.
        if (n == 0) {
            pag.Parrafo(QStringLiteral("Esta vertiente no lleva paneles."));
            continue;
        }
        pag.Parrafo(QStringLiteral("%1 en %2; área instalada %3 m². Cada panel lleva "
                                   "su fila y su puesto en la fila (fila.número), contados desde 1 "
                                   "en el orden de la distribución. Norte arriba, oeste a la "
                                   "izquierda; a escala.")
                        .arg(Cuenta(n, "panel", "paneles"))
                        .arg(Cuenta(d.escenario->vertientes[v].numFilas, "fila", "filas"))
                        .arg(Num(AreaVertiente(g, v), 2)));
        pag.Parrafo(valores.empty()
                        ? TextoFalta(d.falta) + QStringLiteral(" Los paneles van sin color.")
                        : QStringLiteral("Color: la pérdida por sombras de cada panel "
                                         "en el periodo, de la menor (claro) a la "
                                         "mayor (oscuro); gris, sin luz directa."),
                    8.0);
        // Strip kept on the right for the scale: a gap of 3 mm, a bar of 4 mm and 28 − 8 = 20 mm
        // for its texts, 27 of the 28 mm. Without values the drawing takes the whole width.
        const double leyenda = pag.Mm(28);
        // Takes what is left of the page under the two paragraphs, up to 200 mm, so the plan stays
        // on the page of its heading.
        const QRectF zona = pag.Reservar(std::min(pag.Restante(), pag.Mm(200)));
        DatosPlanta planta;
        planta.geometria = &g;
        planta.vertiente = &d.escenario->vertientes[v];
        planta.indiceVertiente = v;
        // A null pointer asks for panels in a single colour. Otherwise the plan only borrows
        // `valores`, which lives until the section ends, well after the drawing.
        planta.valores = valores.empty() ? nullptr : &valores;
        planta.rango = rango;
        // Passes the report's own question on to the drawing, which asks it as it goes through the
        // panels. A plan of many panels can thus be stopped halfway and not only between sections.
        planta.seguir = [&pag] { return pag.Seguir(); };
        EstiloGrafico estilo = pag.Estilo();
        const QRectF dibujo = zona.adjusted(0, 0, valores.empty() ? 0 : -leyenda, 0);
        // The second test catches a stop that came after the drawing last asked. Leaving early is
        // enough here: GenerarInformePdf asks again before the next section and discards the
        // document.
        if (!DibujarPlanta(pag.Pintor(), dibujo, planta, estilo) || !pag.Seguir()) {
            return;
        }
        if (!valores.empty()) {
            QPainter& p = pag.Pintor();
            p.setPen(Qt::black);
            p.drawText(QRectF(dibujo.right() + pag.Mm(3), zona.top(), leyenda, pag.Mm(8)),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                       QStringLiteral("Pérdida en el periodo"));
            DibujarEscalaColor(
                p,
                QRectF(dibujo.right() + pag.Mm(3), zona.top() + pag.Mm(9), pag.Mm(4), pag.Mm(45)),
                rango, estilo, leyenda - pag.Mm(8));
        }
    }
}

// Two independent results: the shaded fraction at the scenario's instant, which needs only the
// geometry and `sombras`, and the loss over the period, which needs the analysis. The sun-path
// diagram closes the section and is drawn even when there is no period.
void Sombreado(CPaginador& pag, const DatosInforme& d) {
    const modelo::CEscenario& e = *d.escenario;
    const modelo::CGeometriaSombreado& g = *d.geometria;
    pag.Subtitulo(QStringLiteral("En el instante del escenario"));
    // Gives three fractions in the order the table uses them: right slope, left slope, total. Any
    // of them may be empty and then shows as a dash.
    const auto fracciones = modelo::FraccionesSombreadas(g, d.sombras);
    pag.Parrafo(QStringLiteral("%1, sol a azimut %2 y elevación %3. Fracción sombreada: la "
                               "parte del área de paneles en sombra; un panel que no mira al sol "
                               "cuenta como sombreado entero.")
                    .arg(e.tieneMomento
                             ? QStringLiteral("%1 a las %2").arg(Fecha(e.fecha), Hora(e.hora))
                             : QStringLiteral("Sin fecha ni hora (el fichero no las guarda)"),
                         Grados(e.sol.azimut), Grados(e.sol.elevacion)));
    // At most one of the two notices is written. The plain horizon comes first, so a sun that has
    // set is not said to be behind the far one. The table of fractions follows in either case.
    if (!modelo::SolSobreHorizonte(e.sol.elevacion)) {
        pag.Parrafo(
            QStringLiteral("El sol está en el horizonte o por debajo: no hay luz directa."));
    } else if (modelo::TrasHorizonte(e.horizonte, e.sol.azimut, e.sol.elevacion)) {
        pag.Parrafo(QStringLiteral("El sol está tras el horizonte lejano: no da luz directa."));
    }
    pag.Tabla({{QStringLiteral("Paneles"), QStringLiteral("Fracción sombreada")},
               {NombreVertiente(d, 0), Porcentaje(fracciones[0])},
               {NombreVertiente(d, 1), Porcentaje(fracciones[1])},
               {QStringLiteral("Total"), Porcentaje(fracciones[2])}},
              {0.6, 0.4}, true);

    pag.Subtitulo(QStringLiteral("En el periodo"));
    if (d.periodo == nullptr) {
        pag.Parrafo(TextoFalta(d.falta));
    } else {
        const PeriodoInforme& p = *d.periodo;
        pag.Parrafo(DescribirPeriodo(p) +
                    QStringLiteral(" Pérdida por sombras: Σ f·w / Σ w, con f la fracción sombreada "
                                   "y w el área por el coseno de incidencia por la irradiancia "
                                   "directa."));
        std::vector<QStringList> filas;
        // `filas` and `anchos` have to agree on the number of columns: two, or four when the
        // direct irradiation lost is known. The same condition is tested again inside the loop, so
        // that each row gets as many cells as the title row.
        std::vector<double> anchos{0.6, 0.4};
        if (p.irradiacion) {
            filas.push_back({QStringLiteral("Paneles"), QStringLiteral("Pérdida por sombras"),
                             QStringLiteral("Irradiación directa perdida (kWh/m²)"),
                             QStringLiteral("Irradiación directa perdida (kWh)")});
            anchos = {0.4, 0.2, 0.2, 0.2};
        } else {
            filas.push_back({QStringLiteral("Paneles"), QStringLiteral("Pérdida por sombras")});
        }
        // Balances and names run in parallel, right, left and total, so one loop writes the three
        // rows. They are pointers because the total is kept apart from the two slopes, and nothing
        // needs copying.
        const modelo::BalanceSombra* balances[] = {&p.perdidas.vertientes[0],
                                                   &p.perdidas.vertientes[1], &p.perdidas.total};
        const QString nombres[] = {NombreVertiente(d, 0), NombreVertiente(d, 1),
                                   QStringLiteral("Total")};
        for (int i = 0; i < 3; ++i) {
            QStringList fila{nombres[i], Porcentaje(balances[i]->Perdida())};
            if (p.irradiacion) {
                // The same order for the irradiation: 0 and 1 are the slopes and 2 the total,
                // which is a separate member and not a third element.
                const modelo::Irradiacion& r =
                    i < 2 ? p.irradiacion->vertientes[i] : p.irradiacion->total;
                fila << Num(r.kwhM2, 3) << Num(r.kwh, 3);
            }
            filas.push_back(fila);
        }
        pag.Tabla(filas, anchos, true);

        pag.Subtitulo(QStringLiteral("Pérdida por mes y hora"));
        const TablaMapaCalor tabla = TablaDePerdidas(p.perdidas);
        // The default measures are in the painter's units and suit a widget. The page is measured
        // in millimetres, so all three are replaced with values converted by Mm.
        MedidasMapaCalor medidas;
        medidas.margenIzquierdo = pag.Mm(6);
        medidas.margenInferior = pag.Mm(5);
        medidas.anchoEscala = pag.Mm(24);
        const QRectF zona = pag.Reservar(pag.Mm(75));
        // The range comes from the very table that is drawn, so the colours span this period's
        // cells. It is not the range of the plans, which runs over the losses of single panels.
        DibujarMapaCalor(pag.Pintor(), zona, tabla, RangoDeTabla(tabla), pag.Estilo(), medidas);
        pag.Espacio(1.5);
        pag.Parrafo(QStringLiteral("Pérdida de todos los paneles juntos por mes (filas, de enero a "
                                   "diciembre) y hora (columnas, de 0 a 24); en blanco, las horas "
                                   "sin luz directa. La escala va de la menor pérdida de la tabla "
                                   "(claro) a la mayor (oscuro)."),
                    8.0);
    }

    // The diagram starts on a fresh page, since it takes 120 mm in one piece besides its heading
    // and caption.
    pag.NuevaPagina();
    pag.Subtitulo(QStringLiteral("Diagrama solar"));
    DatosDiagramaSolar diagrama;
    diagrama.latitud = e.latitud;
    diagrama.anio = e.fecha.anio;
    diagrama.horizonte = e.horizonte;
    diagrama.sol = modelo::PosicionSolar{e.sol.azimut, e.sol.elevacion};
    // An index out of range, such as a negative one for no choice or one left from a larger
    // layout, falls back to the central panel. The result may still be negative when there are no
    // panels; the test below then leaves the mask out and the caption says so.
    const int panel = d.panelElegido >= 0 && d.panelElegido < g.NumPaneles()
                          ? d.panelElegido
                          : modelo::PanelCentral(g);
    QString desde;
    if (panel >= 0) {
        const modelo::PanelSombreado& ps = g.paneles[panel];
        // The mask is seen from the panel's centre, taken as the midpoint of two opposite corners:
        // (0, 0, 0) and (2, 1, 0) give (1, 0.5, 0). The normal goes along because the sky behind
        // the panel's plane is told apart from the sky that is covered.
        diagrama.mascara = modelo::CalcularMascaraSombras(
            g, modelo::Escalar(modelo::Suma(ps.esquinas[0], ps.esquinas[2]), 0.5), ps.normal,
            panel);
        const modelo::PanelEnTejado t = modelo::UbicarPanel(e.vertientes, g, panel);
        // Names the panel as the plans do, "fila.número", or by its index counted from 1 when it
        // has no place in a row. The ending tells whether it was chosen in the view or picked as
        // the central one; comparing with `panel` makes a rejected choice read as central.
        desde =
            QStringLiteral("al centro del panel %1 de la %2%3")
                .arg(t.puesto ? QStringLiteral("%1.%2").arg(t.puesto->fila).arg(t.puesto->numero)
                              : QString::number(t.indice + 1),
                     NombreVertiente(d, t.vertiente),
                     d.panelElegido == panel ? QStringLiteral(", el elegido en la vista")
                                             : QStringLiteral(", el más cercano al centro de "
                                                              "los paneles"));
    }
    const QRectF zona = pag.Reservar(pag.Mm(120));
    DibujarDiagramaSolar(pag.Pintor(), zona, diagrama, pag.Estilo());
    pag.Espacio(1.5);
    // The caption changes with what was drawn: the flat or the far horizon, and the mask only when
    // a panel gave one. `desde` is filled in just when there is a panel, and only that branch uses
    // it.
    pag.Parrafo(QStringLiteral("Elevación del sol frente a su azimut a la latitud %1: en color, el "
                               "recorrido del día 21 de cada mes; a trazos, las horas solares "
                               "enteras; en marrón, %2; el punto amarillo, el sol del escenario. "
                               "%3")
                    .arg(Grados(e.latitud),
                         e.horizonte.Plano() ? QStringLiteral("el horizonte, plano")
                                             : QStringLiteral("el horizonte lejano del escenario"),
                         panel >= 0 ? QStringLiteral("En gris oscuro, el cielo que la nave o los "
                                                     "paneles tapan %1; en gris claro, el que "
                                                     "queda detrás de su plano. Celdas de 5° × "
                                                     "5°.")
                                          .arg(desde)
                                    : QStringLiteral("Sin paneles no hay sombra que dibujar.")),
                8.0);
}

// The switch has no default case, so a compiler that checks switches over an enum can point out a
// model added without a name. The empty text at the end is for a value that matches no case.
QString NombreTransposicion(modelo::ModeloTransposicion m) {
    switch (m) {
    case modelo::ModeloTransposicion::Isotropico:
        return QStringLiteral("isotrópico (Liu y Jordan)");
    case modelo::ModeloTransposicion::HayDavies:
        return QStringLiteral("Hay y Davies");
    case modelo::ModeloTransposicion::Perez:
        return QStringLiteral("Perez (1990)");
    }
    return {};
}

// One field, `parametroIam`, serves three models with a different meaning in each: b0, n or ar. It
// therefore has to be printed with the symbol of the model in use, and not at all for `Ninguno`.
QString NombreIam(const modelo::AjustesEnergia& a) {
    switch (a.iam) {
    case modelo::ModeloIam::Ninguno:
        return QStringLiteral("ninguno");
    case modelo::ModeloIam::Ashrae:
        return QStringLiteral("ASHRAE, b0 = %1").arg(Valor(a.parametroIam));
    case modelo::ModeloIam::Fisico:
        return QStringLiteral("físico, n = %1").arg(Valor(a.parametroIam));
    case modelo::ModeloIam::MartinRuiz:
        return QStringLiteral("Martin y Ruiz, ar = %1").arg(Valor(a.parametroIam));
    }
    return {};
}

// A monthly albedo lists its values, and a constant one shows just the first, so the list must not
// be empty. They are joined with semicolons because the comma is already the decimal sign: "0,2;
// 0,25" could not be read otherwise.
QString TextoAlbedo(const modelo::AlbedoSuelo& albedo) {
    QStringList valores;
    for (const double v : modelo::ValoresAlbedo(albedo)) {
        valores << Valor(v);
    }
    return albedo.EsMensual() ? QStringLiteral("por mes, de enero a diciembre: %1")
                                    .arg(valores.join(QStringLiteral("; ")))
                              : valores.front();
}

// Where a panel stands: "Vertiente Derecha (…), 3.2".
QString NombrarPanel(const DatosInforme& d, int panel) {
    const modelo::PanelEnTejado t =
        modelo::UbicarPanel(d.escenario->vertientes, *d.geometria, panel);
    // Falls back to the index counted from 1 when the panel has no place in a row: index 4 is
    // written "5".
    return QStringLiteral("%1, %2").arg(
        NombreVertiente(d, t.vertiente),
        t.puesto ? QStringLiteral("%1.%2").arg(t.puesto->fila).arg(t.puesto->numero)
                 : QString::number(t.indice + 1));
}

// Indexed by month from 0, like the month tables. The fixed size makes a name too many a compile
// error, but one too few would leave a null pointer at the end.
constexpr const char* kMeses[modelo::kMesesTabla] = {
    "Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
    "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};

// The panels whose shading takes the most of their irradiation, at most this many.
constexpr std::size_t kPanelesMasPerdida = 10;

// Goes from the whole to the detail: the models used, the totals per slope, the split by
// component, the months and the worst panels. It leaves early, with the reason written, when there
// is no period or the period has no irradiation, so the rest may read both freely.
void Energia(CPaginador& pag, const DatosInforme& d) {
    if (d.periodo == nullptr) {
        pag.Parrafo(TextoFalta(d.falta));
        return;
    }
    const PeriodoInforme& p = *d.periodo;
    if (!p.energia) {
        pag.Parrafo(QStringLiteral("Sin irradiación del periodo: se calcula con la pérdida."));
        return;
    }
    const modelo::IrradiacionPeriodo& r = *p.energia;
    const modelo::AjustesEnergia& a = p.ajustes;
    // States every setting the figures depend on, because two reports of one scenario differ when
    // these change. The turbidity appears only for the clear sky: with a climate file the sky
    // comes from the file.
    pag.Parrafo(
        DescribirPeriodo(p) +
        QStringLiteral(" Irradiación en el plano de cada panel, sin sombras y con ellas, en "
                       "directa (con la circunsolar), difusa del cielo y reflejada por el suelo. "
                       "Difusa: modelo %1. Modificador de incidencia: %2. Albedo: %3. %4")
            .arg(NombreTransposicion(a.transposicion), NombreIam(a), TextoAlbedo(a.albedo),
                 p.clima ? QStringLiteral("Cielo del fichero de clima.")
                         : QStringLiteral("Cielo despejado de Ineichen y Perez, turbidez de "
                                          "Linke %1.")
                               .arg(Valor(a.linke))));
    if (r.visionAbierta) {
        pag.Parrafo(
            QStringLiteral(
                "Sin factores de visión del cielo: la difusa se sombrea como si "
                "cada panel viera todo el cielo ante su plano (cielo "
                "abierto): no pierde nada por sombras. La circunsolar va con la directa y se "
                "sombrea con ella."),
            8.0);
    }

    pag.Subtitulo(QStringLiteral("Irradiación en el periodo"));
    std::vector<QStringList> filas{
        {QStringLiteral("Paneles"), QStringLiteral("Sin sombras (kWh/m²)"),
         QStringLiteral("Con sombras (kWh/m²)"), QStringLiteral("Sin sombras (kWh)"),
         QStringLiteral("Con sombras (kWh)"), QStringLiteral("Pérdida")}};
    // Parallel to `nombres`: right, left and total. The title row and each data row have six
    // cells, to match the six widths of the table.
    const modelo::IrradiacionSuperficie* superficies[] = {&r.vertientes[0], &r.vertientes[1],
                                                          &r.total};
    const QString nombres[] = {NombreVertiente(d, 0), NombreVertiente(d, 1),
                               QStringLiteral("Total")};
    for (int i = 0; i < 3; ++i) {
        const modelo::IrradiacionSuperficie& s = *superficies[i];
        // Shown per square metre, to compare slopes of different size, and in kWh, which grow with
        // the area. The percentage in the last column is taken from the kWh.
        filas.push_back({nombres[i], Num(s.kwhM2.sinSombra.Total(), 2),
                         Num(s.kwhM2.conSombra.Total(), 2), Num(s.kwh.sinSombra.Total(), 2),
                         Num(s.kwh.conSombra.Total(), 2),
                         Porcentaje(s.kwh.PerdidaRelativaTotal())});
    }
    pag.Tabla(filas, {0.3, 0.14, 0.14, 0.15, 0.15, 0.12}, true);

    pag.Subtitulo(QStringLiteral("Pérdida por componentes"));
    const modelo::BalanceIrradiacion& b = r.total.kwh;
    // Three views of one loss: in kWh, against the component's own unshaded part, and against the
    // unshaded total. Say 800 direct and 200 diffuse lose 80 and 10: that is 10 % and 5 % of their
    // own parts, but 8 % and 1 % of the total, and only these last add up to the 9 % of the whole.
    const modelo::PartesIrradiacion perdida = b.Perdida();
    const modelo::PartesIrradiacion propia = b.PerdidaRelativa();
    const modelo::PartesIrradiacion sobreTotal = b.PerdidaSobreTotal();
    // One entry per row of the table. In the total row both percentages are the same figure, since
    // its own part is already the whole.
    const struct {
        const char* nombre;
        double sin, con, perdida, propia, total;
    } partes[] = {
        {"Directa", b.sinSombra.directa, b.conSombra.directa, perdida.directa, propia.directa,
         sobreTotal.directa},
        {"Difusa", b.sinSombra.difusa, b.conSombra.difusa, perdida.difusa, propia.difusa,
         sobreTotal.difusa},
        {"Reflejada", b.sinSombra.reflejada, b.conSombra.reflejada, perdida.reflejada,
         propia.reflejada, sobreTotal.reflejada},
        {"Total", b.sinSombra.Total(), b.conSombra.Total(), perdida.Total(),
         b.PerdidaRelativaTotal(), b.PerdidaRelativaTotal()},
    };
    std::vector<QStringList> componentes{
        {QStringLiteral("Componente"), QStringLiteral("Sin sombras (kWh)"),
         QStringLiteral("Con sombras (kWh)"), QStringLiteral("Pérdida (kWh)"),
         QStringLiteral("De su parte"), QStringLiteral("Del total")}};
    for (const auto& c : partes) {
        componentes.push_back({QString::fromUtf8(c.nombre), Num(c.sin, 2), Num(c.con, 2),
                               Num(c.perdida, 2), Porcentaje(c.propia), Porcentaje(c.total)});
    }
    pag.Tabla(componentes, {0.2, 0.17, 0.17, 0.16, 0.15, 0.15}, true);
    pag.Parrafo(QStringLiteral("La pérdida de cada componente sobre el total sin sombras; las "
                               "tres suman la del total. La reflejada no se sombrea."),
                8.0);

    pag.Subtitulo(QStringLiteral("Irradiación por mes"));
    // The chart's height is reserved in one block, so its axis, bars and legend stay on one page.
    // The table below repeats the figures, which cannot be read exactly off the bars.
    const QRectF zona = pag.Reservar(pag.Mm(70));
    DibujarBarrasMeses(pag.Pintor(), zona, r.meses, pag.Estilo());
    pag.Espacio(1.5);
    pag.Parrafo(QStringLiteral("kWh de todos los paneles por mes: con sombras, la directa, la "
                               "difusa y la reflejada apiladas; encima, en gris, lo que quitan "
                               "las sombras, hasta la irradiación sin sombras."),
                8.0);
    std::vector<QStringList> meses{{QStringLiteral("Mes"), QStringLiteral("Sin sombras (kWh)"),
                                    QStringLiteral("Con sombras (kWh)"),
                                    QStringLiteral("Pérdida (kWh)"), QStringLiteral("Pérdida")}};
    for (int m = 0; m < modelo::kMesesTabla; ++m) {
        const modelo::BalanceIrradiacion& mes = r.meses[static_cast<std::size_t>(m)];
        // Written as a negated "greater than" so that a NaN is skipped as well as a zero. A period
        // of one day in June thus lists June alone, followed by the closing row.
        if (!(mes.sinSombra.Total() > 0.0)) {
            continue;
        }
        meses.push_back({QString::fromUtf8(kMeses[m]), Num(mes.sinSombra.Total(), 2),
                         Num(mes.conSombra.Total(), 2), Num(mes.Perdida().Total(), 2),
                         Porcentaje(mes.PerdidaRelativaTotal())});
    }
    // The closing row comes from the period's total and not from adding up the printed months, so
    // it equals the total of the component table to the last decimal.
    meses.push_back({QStringLiteral("Periodo"), Num(b.sinSombra.Total(), 2),
                     Num(b.conSombra.Total(), 2), Num(perdida.Total(), 2),
                     Porcentaje(b.PerdidaRelativaTotal())});
    pag.Tabla(meses, {0.24, 0.2, 0.2, 0.18, 0.18}, true);

    pag.Subtitulo(QStringLiteral("Paneles con más pérdida"));
    std::vector<int> orden;
    // Stops at the shorter of the two lists: the index is used both in the geometry, to name the
    // panel, and in the results, to read its energy. Panels that received no light are left out,
    // as a relative loss means nothing for them.
    for (int k = 0; k < d.geometria->NumPaneles() && k < static_cast<int>(r.paneles.size()); ++k) {
        if (r.paneles[static_cast<std::size_t>(k)].kwhM2.sinSombra.Total() > 0.0) {
            orden.push_back(k);
        }
    }
    // Ranks by the relative loss, so a small panel and a large one are judged alike. The
    // comparison that uses it must stay strict: with "greater or equal", two equal panels would
    // each come before the other, which a sort does not allow.
    const auto perdidaDe = [&r](int k) {
        return r.paneles[static_cast<std::size_t>(k)].kwhM2.PerdidaRelativaTotal();
    };
    // The largest first; of equal losses, the first in the layout.
    std::stable_sort(orden.begin(), orden.end(),
                     [&](int x, int y) { return perdidaDe(x) > perdidaDe(y); });
    // The min makes this only ever shorten the list: 250 panels become 10, while 4 stay 4. Without
    // it, a small layout would be filled up with zeros and list panel 0 again and again.
    orden.resize(std::min(orden.size(), kPanelesMasPerdida));
    std::vector<QStringList> peores{
        {QStringLiteral("Panel (fila.número)"), QStringLiteral("Sin sombras (kWh/m²)"),
         QStringLiteral("Con sombras (kWh/m²)"), QStringLiteral("Pérdida")}};
    for (const int k : orden) {
        const modelo::IrradiacionSuperficie& s = r.paneles[static_cast<std::size_t>(k)];
        peores.push_back({NombrarPanel(d, k), Num(s.kwhM2.sinSombra.Total(), 2),
                          Num(s.kwhM2.conSombra.Total(), 2),
                          Porcentaje(s.kwhM2.PerdidaRelativaTotal())});
    }
    pag.Tabla(peores, {0.46, 0.18, 0.18, 0.18}, true);
}

QString Kwh(double x) {
    return Num(x, 2) + QStringLiteral(" kWh");
}

// What the electrical sections say when they have nothing to show; empty when they have.
QString FaltaElectrico(const DatosInforme& d) {
    // The module is asked for first, because without it a new calculation of the period would
    // still give no electrical results. Both electrical sections call this before anything else,
    // and an empty answer is their guarantee that the module, the period and its electrical part
    // can be read.
    if (!d.escenario->modulo) {
        return QStringLiteral("Sin módulo: el escenario no dice qué módulo son los paneles "
                              "(Editar > Módulo y cadenas...), y no hay resultados eléctricos.");
    }
    if (d.periodo == nullptr || !d.periodo->electrico) {
        // `falta` explains why there is no period. When the period exists but lacks its electrical
        // part, that reason does not apply, so "not calculated" is given in its place.
        return TextoFalta(d.periodo == nullptr ? d.falta : FaltaPeriodo::SinCalcular);
    }
    return {};
}

// The DC energy per slope and in total, with the loss split and the estimate "por cadenas".
void SistemaElectrico(CPaginador& pag, const DatosInforme& d) {
    if (const QString falta = FaltaElectrico(d); !falta.isEmpty()) {
        pag.Parrafo(falta);
        return;
    }
    const modelo::ElectricoPeriodo& r = *d.periodo->electrico;
    const modelo::ModuloFV& m = *d.escenario->modulo;
    // Sums up the system the figures refer to, the number of strings and the modules per string
    // asked for. The shorter strings left over at the end of a slope are counted in the section on
    // strings.
    pag.Parrafo(QStringLiteral("Módulo «%1» (%2 W, %3 células, %4 diodos de paso); %5, %6 kWp; "
                               "%7 de %8 módulos.")
                    .arg(Utf8(m.nombre), Num(m.pmpp, 0))
                    .arg(m.celulasSerie)
                    .arg(m.diodos)
                    .arg(Cuenta(static_cast<int>(r.energia.Modulos().size()), "módulo", "módulos"))
                    .arg(Num(r.kwp, 2))
                    .arg(Cuenta(static_cast<int>(r.cadenas.cadenas.size()), "cadena", "cadenas"))
                    .arg(d.escenario->modulosPorCadena));
    std::vector<QStringList> filas{
        {QString(), QStringLiteral("Sin sombra"), QStringLiteral("Con sombra"),
         QStringLiteral("kWh/kWp"), QStringLiteral("Pérdida de irradiancia"),
         QStringLiteral("Pérdida eléctrica"), QStringLiteral("Pérdida por cadenas")}};
    // 0 and 1 are the slopes and 2 the total, for which the results have members of their own. The
    // four values of a row must be picked with the same test, or a row would mix a slope with the
    // total.
    for (int t = 0; t < 3; ++t) {
        const modelo::EnergiaCadenas& en =
            t < 2 ? r.energia.Vertientes()[static_cast<std::size_t>(t)] : r.energia.Total();
        const modelo::PerdidasDc p = t < 2 ? r.PerdidasVertiente(t) : r.PerdidasTotal();
        const double kwhKwp = t < 2 ? r.energia.KwhPorKwpVertiente(t) : r.energia.KwhPorKwpTotal();
        filas.push_back({t < 2 ? NombreVertiente(d, t) : QStringLiteral("Total"), Kwh(en.sinSombra),
                         Kwh(en.conSombra), Num(kwhKwp, 1), Kwh(p.irradiancia), Kwh(p.electrica),
                         Kwh(en.PerdidaPorCadenas())});
    }
    pag.Tabla(filas, {0.22, 0.13, 0.13, 0.1, 0.14, 0.14, 0.14}, true);
    pag.Parrafo(
        QStringLiteral("Energía en continua del periodo, cada célula con su sombra exacta y "
                       "cada cadena en su punto de máxima potencia. La pérdida de "
                       "irradiancia es la de cada módulo a la luz media de sus células; la "
                       "eléctrica, el resto (los diodos de paso dentro de los módulos y el "
                       "desajuste entre ellos). «Por cadenas»: la pérdida si cada cadena "
                       "que la sombra directa toca diera sólo la luz difusa."));
}

// The strings with the largest loss, named by their number.
void Cadenas(CPaginador& pag, const DatosInforme& d) {
    if (const QString falta = FaltaElectrico(d); !falta.isEmpty()) {
        pag.Parrafo(falta);
        return;
    }
    const modelo::ElectricoPeriodo& r = *d.periodo->electrico;
    const auto& cadenas = r.energia.Cadenas();
    // The numbers are sorted and not the strings themselves. The number a string is printed with,
    // its modules and its split of the loss are all found by its original position, which sorting
    // the results would lose.
    std::vector<int> orden(cadenas.size());
    for (std::size_t c = 0; c < orden.size(); ++c) {
        orden[c] = static_cast<int>(c);
    }
    // Ordered by the energy lost, not by the percentage shown: a string that loses 30 of 1000 kWh,
    // 3,00 %, comes before one that loses 20 of 100, 20,00 %. Strings with equal losses stay in
    // the order of their numbers.
    std::stable_sort(orden.begin(), orden.end(), [&](int a, int b) {
        return cadenas[static_cast<std::size_t>(a)].PerdidaTotal() >
               cadenas[static_cast<std::size_t>(b)].PerdidaTotal();
    });
    // Ten at most, and all of them when there are fewer, since the list must not grow past the
    // strings that exist.
    orden.resize(std::min<std::size_t>(orden.size(), 10));
    pag.Parrafo(QStringLiteral("%1 a lo largo de las filas de cada vertiente; %2. Las de más "
                               "pérdida:")
                    .arg(Cuenta(static_cast<int>(cadenas.size()), "cadena", "cadenas"))
                    .arg(r.cadenas.cadenasCortas == 0
                             ? QStringLiteral("ninguna más corta")
                             : Cuenta(r.cadenas.cadenasCortas,
                                      "más corta (el resto de una "
                                      "vertiente)",
                                      "más cortas (el resto de cada vertiente)")));
    std::vector<QStringList> filas{{QStringLiteral("Cadena"), QStringLiteral("Módulos"),
                                    QStringLiteral("Sin sombra"), QStringLiteral("Con sombra"),
                                    QStringLiteral("Pérdida"), QStringLiteral("Eléctrica")}};
    for (const int c : orden) {
        const modelo::EnergiaCadenas& en = cadenas[static_cast<std::size_t>(c)];
        // Number and modules are read by the string's position, counted from 0 in the lists and
        // from 1 on paper. A string that gave no energy without shade gets a dash, which also
        // avoids the division by zero.
        filas.push_back(
            {QString::number(c + 1),
             QString::number(r.cadenas.cadenas[static_cast<std::size_t>(c)].modulos.size()),
             Kwh(en.sinSombra), Kwh(en.conSombra),
             Porcentaje(en.sinSombra > 0.0 ? std::optional<double>(en.PerdidaTotal() / en.sinSombra)
                                           : std::nullopt),
             Kwh(r.PerdidasCadena(c).electrica)});
    }
    pag.Tabla(filas, {0.12, 0.12, 0.19, 0.19, 0.19, 0.19}, true);

    // Each slope's plan with every string in its colour: eight in turn along the rows, so that
    // neighbouring strings never share one.
    const modelo::CGeometriaSombreado& g = *d.geometria;
    // One entry per panel, as the plan expects, and NaN to begin with: a panel that no string
    // claims keeps it and comes out grey.
    std::vector<double> colores(static_cast<std::size_t>(g.NumPaneles()),
                                std::numeric_limits<double>::quiet_NaN());
    for (std::size_t c = 0; c < r.cadenas.cadenas.size(); ++c) {
        for (const int m : r.cadenas.cadenas[c].modulos) {
            // A module number outside the geometry is passed over, so it cannot write past the end
            // of the list.
            if (m >= 0 && static_cast<std::size_t>(m) < colores.size()) {
                // Spreads the eight turns evenly from 0 to 1: string 0 gets 0, string 3 gets 3/7 ≈
                // 0.43, string 7 gets 1, and string 8 starts again at 0. The 7 goes with the 8 and
                // has to change with it.
                colores[static_cast<std::size_t>(m)] = static_cast<double>(c % 8) / 7.0;
            }
        }
    }
    for (int v = 0; v < 2; ++v) {
        // Tested before the page is begun, so a slope without panels leaves neither a heading nor
        // a blank page.
        if (PanelesVertiente(g, v) == 0) {
            continue;
        }
        pag.NuevaPagina();
        pag.Subtitulo(QStringLiteral("Cadenas de la %1").arg(NombreVertiente(d, v)));
        pag.Parrafo(QStringLiteral("Cada cadena en su color, ocho que se alternan a lo largo de "
                                   "las filas; gris, los módulos sin cadena."),
                    8.0);
        DatosPlanta planta;
        planta.geometria = &g;
        planta.vertiente = &d.escenario->vertientes[v];
        planta.indiceVertiente = v;
        planta.valores = &colores;
        // Fixed at 0 to 1 and not taken from the values, so that a roof with two or three strings
        // still uses the same colours as a larger one. The colours are mere labels, which is why
        // no scale is drawn and the plan has the full width.
        planta.rango = {0.0, 1.0};
        planta.seguir = [&pag] { return pag.Seguir(); };
        const QRectF zona = pag.Reservar(std::min(pag.Restante(), pag.Mm(200)));
        // As in Plantas, a stop during or just after the drawing leaves the section at once,
        // without beginning the page of the other slope.
        if (!DibujarPlanta(pag.Pintor(), zona, planta, pag.Estilo()) || !pag.Seguir()) {
            return;
        }
    }
}

// Each kind of obstacle is described by the fields that shape it. The same field changes its role:
// `alto` is the height of a box, a parapet or a cylinder, but only that of the trunk for a tree,
// whose crown has measures of its own.
QString MedidasObstaculo(const modelo::CObstaculo& o) {
    switch (o.tipo) {
    case modelo::TipoObstaculo::Caja:
        return QStringLiteral("%1 × %2 × %3 m, girada %4")
            .arg(Valor(o.largo), Valor(o.ancho), Valor(o.alto), Grados(o.rotacion));
    case modelo::TipoObstaculo::Peto:
        return QStringLiteral("alto %1, grosor %2").arg(Metros(o.alto), Metros(o.grosor));
    case modelo::TipoObstaculo::Cilindro:
        return QStringLiteral("Ø %1 m, alto %2").arg(Valor(o.diametro), Metros(o.alto));
    case modelo::TipoObstaculo::Arbol:
        return QStringLiteral("tronco Ø %1 m × %2 m; copa en %3 Ø %4 m × %5 m")
            .arg(Valor(o.diametro), Valor(o.alto),
                 o.copa.forma == modelo::FormaCopa::Cono ? QStringLiteral("cono")
                                                         : QStringLiteral("elipsoide"),
                 Valor(o.copa.diametro), Valor(o.copa.alto));
    case modelo::TipoObstaculo::Malla:
        // The pointer is null when the mesh could not be read from its file. The row still names
        // the file, and says that it casts no shadow, so the reader knows the results leave it
        // out.
        return o.malla ? QStringLiteral("%1 triángulos de «%2»")
                             .arg(static_cast<qulonglong>(o.malla->caras.size()))
                             .arg(Utf8(o.fichero))
                       : QStringLiteral("«%1» sin leer: no da sombra").arg(Utf8(o.fichero));
    }
    return {};
}

// What stands on and around the hall, and the panels the layout left out for it and for the
// setbacks.
void Obstaculos(CPaginador& pag, const DatosInforme& d) {
    const modelo::CEscenario& e = *d.escenario;
    if (e.obstaculos.empty()) {
        pag.Parrafo(QStringLiteral("El escenario no tiene obstáculos: sólo la nave y los paneles "
                                   "dan sombra."));
    } else {
        std::vector<QStringList> filas{{QStringLiteral("Nombre"), QStringLiteral("Tipo"),
                                        QStringLiteral("Dónde"), QStringLiteral("Medidas"),
                                        QStringLiteral("Holgura")}};
        for (const modelo::CObstaculo& o : e.obstaculos) {
            // Clearance is shown for what stands on a slope and for parapets, and a dash for the
            // rest, so that nobody reads a clearance into an obstacle that does not have one here.
            filas.push_back({Utf8(o.nombre), QString::fromUtf8(modelo::NombreTipoObstaculo(o.tipo)),
                             Utf8(modelo::DondeObstaculo(o, e.nave)), MedidasObstaculo(o),
                             o.EnVertiente() || o.tipo == modelo::TipoObstaculo::Peto
                                 ? Metros(o.holgura)
                                 : QStringLiteral("—")});
        }
        pag.Tabla(filas, {0.18, 0.1, 0.27, 0.33, 0.12}, true);
        pag.Parrafo(QStringLiteral("Dan sombra como la nave, también en el factor de visión del "
                                   "cielo; los árboles se toman opacos."));
    }
    // Runs whether or not there are obstacles, because setbacks alone can leave panels out. Each
    // slope gives one paragraph, joined from its setbacks and its omitted panels.
    for (int v = 0; v < 2; ++v) {
        const modelo::CVertiente& s = e.vertientes[v];
        const modelo::Retranqueos& r = s.retranqueos;
        QString texto = NombreVertiente(d, v) + QStringLiteral(": ");
        texto += r.Alguno()
                     ? QStringLiteral("retranqueos de %1 al alero, %2 a la cumbrera, %3 y %4 "
                                      "a los hastiales")
                           .arg(Metros(r.alero), Metros(r.cumbrera), Metros(r.hastialOrigen),
                                Metros(r.hastialFinal))
                     : QStringLiteral("sin retranqueos");
        // The counts were kept by the layout, split by cause, and are only read here. They explain
        // why a slope may hold fewer panels than its rows would suggest.
        const modelo::PanelesOmitidos& omitidos = s.omitidos;
        texto += omitidos.Total() == 0
                     ? QStringLiteral("; ningún panel omitido.")
                     : QStringLiteral("; %1 omitidos (%2 por los retranqueos, %3 por los "
                                      "obstáculos).")
                           .arg(omitidos.Total() == 1
                                    ? QStringLiteral("1 panel")
                                    : QStringLiteral("%1 paneles").arg(omitidos.Total()))
                           .arg(omitidos.porRetranqueo)
                           .arg(omitidos.porObstaculo);
        pag.Parrafo(texto);
    }
}

// Takes the data only to share the signature of the other sections, and uses none of it. The text
// is fixed, so a change in a calculation has to be brought here by hand. To check the formulas as
// written: a zenith angle of 60° gives an air mass of about 1.994 and some 765 W/m².
void Modelos(CPaginador& pag, const DatosInforme&) {
    const QString parrafos[] = {
        QStringLiteral("Posición del sol. En hora solar, la del programa: declinación sinusoidal, "
                       "23,45° · sen(360° · (d − 81) / 365) para el día d del año, y 15° por hora "
                       "desde el mediodía solar. En hora oficial y con un fichero de clima, el "
                       "algoritmo de posición solar (SPA) de NREL (Reda y Andreas, 2004) para la "
                       "latitud, la longitud y la altitud del lugar."),
        QStringLiteral("Irradiancia directa de cielo despejado. La de Meinel (Meinel y Meinel, "
                       "1976), 1353 W/m² × 0,7^(AM^0,678), con la masa de aire de Kasten y Young "
                       "(1989), AM = 1 / (cos z + 0,50572 · (96,07995 − z)^−1,6364), z el ángulo "
                       "cenital en grados."),
        QStringLiteral("Sombra exacta. La sombra sobre un panel es la unión, recortada al panel, "
                       "de lo que queda delante de su plano (la nave y los demás paneles) "
                       "proyectado a lo largo del sol; el cálculo de referencia la hace con "
                       "Clipper. La fracción es exacta a unas 10⁻⁸."),
        QStringLiteral("Pérdida en un periodo. L = Σ f·w / Σ w sobre los instantes con el sol "
                       "sobre el horizonte, con f la fracción sombreada y w = área × max(0, cos θ) "
                       "× DNI; las de cada vertiente y la total, el mismo cociente sobre sus "
                       "paneles."),
        QStringLiteral("Ficheros de clima. EPW, TMY3 y PVGIS horarios: el DNI de cada registro "
                       "sustituye al de cielo despejado, con el sol en el instante del registro; "
                       "la irradiación directa perdida es Σ f·w por hora."),
        QStringLiteral("Horizonte lejano. Una elevación por azimut, lineal entre los puntos "
                       "dados: el sol a esa elevación o por debajo no da luz directa en el "
                       "periodo."),
        QStringLiteral("Diagrama solar. Cada celda de 5° × 5° se juzga por un rayo desde el punto "
                       "hacia su centro: tapada si encuentra la nave u otro panel."),
    };
    for (const QString& p : parrafos) {
        pag.Parrafo(p);
    }
}

// Opens the first page before any section. Its heading is written as a large paragraph and not
// with Titulo, so it takes no part in the numbering. The date is the one that came with the data,
// the same that FecharDocumento puts into the file.
void Cabecera(CPaginador& pag, const DatosInforme& d) {
    pag.Parrafo(QStringLiteral("Informe del escenario"), 18.0, true);
    pag.Espacio(2);
    pag.Tabla({{QStringLiteral("Programa"), ProgramaYVersion()},
               {QStringLiteral("Escenario"),
                d.fichero.isEmpty() ? QStringLiteral("sin guardar") : d.fichero},
               {QStringLiteral("Fecha del informe"),
                QStringLiteral("%1 %2").arg(Fecha(d.fecha), Hora(d.fecha))}},
              {0.3, 0.7}, false);
}

// Qt dates the document from the wall clock: the report's own date goes in its place, in the
// same number of bytes, so that the cross-reference offsets stay right.
void FecharDocumento(QByteArray& pdf, const modelo::FechaHora& f) {
    // The text to replace begins right after this key: fourteen digits, year to second. If the key
    // is missing, or the file ends before the digits do, the document is left as it is.
    const QByteArray clave = "/CreationDate (D:";
    const qsizetype i = pdf.indexOf(clave);
    if (i < 0 || i + clave.size() + 14 > pdf.size()) {
        return;
    }
    char fecha[64];
    // The remainders hold each field to its width, so the text cannot outgrow the buffer. 5 March
    // 2024 at 09:07:00 gives "20240305090700".
    std::snprintf(fecha, sizeof fecha, "%04d%02d%02d%02d%02d%02d", f.anio % 10000, f.mes % 100,
                  f.dia % 100, f.hora % 100, f.minuto % 100, f.segundo % 100);
    if (std::string_view(fecha).size() != 14) {
        return; // a year before 1000 or a broken date: Qt's stays
    }
    // Fourteen bytes out and fourteen in. A longer or shorter text would shift everything behind
    // it, and the offsets stored in the file would point to the wrong places.
    pdf.replace(i + clave.size(), 14, QByteArray(fecha, 14));
}

} // namespace

QString ProgramaYVersion() {
    // The two literals are joined at compile time, so `TOLVEA_VERSION` has to be defined as a
    // string literal. The result goes into the header table, the file's creator field and the line
    // given to the paginator, which therefore agree.
    return QStringLiteral("TolveaPaneles " TOLVEA_VERSION);
}

// The order here is the order of the report, and the numbers in the headings follow from it, so
// moving an entry renumbers the rest. `true` gives the section a page of its own. The list is
// built once, and the reference stays valid for the whole run.
const std::vector<SeccionInforme>& SeccionesInforme() {
    static const std::vector<SeccionInforme> secciones = {
        {QStringLiteral("Escenario"), Escenario},
        {QStringLiteral("Vista 3D"), Vista3D, true},
        {QStringLiteral("Planta de las vertientes"), Plantas, true},
        {QStringLiteral("Sombreado"), Sombreado, true},
        {QStringLiteral("Energía"), Energia, true},
        {QStringLiteral("Sistema eléctrico"), SistemaElectrico},
        {QStringLiteral("Cadenas (strings)"), Cadenas},
        {QStringLiteral("Obstáculos"), Obstaculos},
        {QStringLiteral("Modelos"), Modelos},
    };
    return secciones;
}

// Builds the whole document in memory and gives it back with its page count, or without bytes when
// `avance` stopped it. Writing to disk is left to EscribirInforme, so a stopped report touches no
// file.
PdfInforme GenerarInformePdf(const DatosInforme& datos, const AvanceInforme& avance) {
    PdfInforme resultado;
    // The buffer writes straight into `resultado.bytes`, which must not be changed while the
    // writer below is still at work.
    QBuffer memoria(&resultado.bytes);
    memoria.open(QIODevice::WriteOnly);
    const std::vector<SeccionInforme>& secciones = SeccionesInforme();
    const int total = static_cast<int>(secciones.size());
    int hechos = 0;
    // Reads `hechos` by reference, so each question carries the progress of that moment. Without
    // an `avance` it always goes on. Once `avance` has answered false it has to keep doing so: a
    // section that stops halfway simply returns, and only the next question tells this function
    // about it.
    const auto seguir = [&] { return !avance || avance(hechos, total); };
    {
        // Writer and painter live in a block of their own, so both are gone, and the PDF complete,
        // before its bytes are cleared or dated below.
        QPdfWriter escritor(&memoria);
        escritor.setPageSize(QPageSize(QPageSize::A4));
        // The writer leaves no margins, so the drawing area is the whole sheet and the margins are
        // a matter of the page layout.
        escritor.setPageMargins(QMarginsF(0, 0, 0, 0));
        // At 600 dots per inch, a millimetre is 600 / 25.4 ≈ 23.6 units of the device.
        escritor.setResolution(600);
        escritor.setTitle(datos.fichero.isEmpty()
                              ? QStringLiteral("Informe del escenario")
                              : QStringLiteral("Informe del escenario %1").arg(datos.fichero));
        escritor.setCreator(ProgramaYVersion());
        QPainter pintor(&escritor);
        CPaginador pag(escritor, pintor,
                       QStringLiteral("%1 · %2 · %3")
                           .arg(ProgramaYVersion(),
                                datos.fichero.isEmpty() ? QStringLiteral("escenario sin guardar")
                                                        : datos.fichero,
                                Fecha(datos.fecha)));
        // Has to be set before any section runs: the long drawings ask through `pag` and not
        // through this function.
        pag.PonerSeguir(seguir);
        Cabecera(pag, datos);
        int numero = 0;
        for (const SeccionInforme& s : secciones) {
            // Asked before each section, the first included, when `hechos` is still 0. It also
            // finds out about a stop inside the section before, which by then has been counted as
            // done although it was cut short.
            if (!seguir()) {
                resultado.detenido = true;
                break;
            }
            if (s.paginaPropia) {
                pag.PaginaPropia();
            }
            // The number goes up with each section drawn, even one that only explains what is
            // missing, so the numbering is the same in every report.
            pag.Titulo(QStringLiteral("%1. %2").arg(++numero).arg(s.titulo));
            s.dibujar(pag, datos);
            ++hechos;
        }
        // One last question with all sections done, which both reports the full progress and
        // catches a stop during the last section. After a stop it is not asked again.
        if (!resultado.detenido && !seguir()) {
            resultado.detenido = true;
        }
        resultado.paginas = pag.Paginas();
        // Ending the painter finishes the document, and it has to happen while the writer and the
        // buffer still exist.
        pintor.end();
    }
    // Half a document is of no use to the caller: the bytes are dropped, and `detenido` tells a
    // stop apart from a failure. The page count keeps the pages begun until then.
    if (resultado.detenido) {
        resultado.bytes.clear();
        return resultado;
    }
    // Only now is the file complete and its date entry present in the bytes.
    FecharDocumento(resultado.bytes, datos.fecha);
    return resultado;
}

// Gives an empty text when the file was written, and otherwise a message with the path and the
// reason. The bytes are handed over as a view with their length, because a PDF may contain zero
// bytes that would cut short a plain C string.
std::string EscribirInforme(const std::filesystem::path& ruta, const QByteArray& bytes) {
    int causa = 0;
    // `causa` receives the detail of a failure and is needed again below, where DescribirEscritura
    // turns it and the result into words.
    const modelo::ResultadoEscritura r = modelo::EscribirFicheroSeguro(
        ruta, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), &causa);
    if (r == modelo::ResultadoEscritura::Correcto) {
        return {};
    }
    return "No se puede escribir el informe \"" + ruta.string() +
           "\": " + modelo::DescribirEscritura(r, causa);
}

} // namespace informe
