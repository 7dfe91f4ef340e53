// The three weather formats over one line reader and one check of the hourly sequence; every
// value range-checked, every failure naming its line.
#include "modelo/clima/FicheroClima.h"

#include "modelo/geometria/Angulos.h"
#include "modelo/sol/Sol.h"
#include "modelo/sol/SolSpa.h"
#include "modelo/texto/LecturaValores.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace modelo {

namespace {

// Caps only the beams worked out by dividing by the sine of the sun's height, in Completar and
// LeerPvgis; a beam read as such is held to kIrradianciaMaxima instead.
constexpr double kConstanteSolar = 1361.0; // W/m²: no beam can exceed it at the ground

// Lines of a text, LF or CR LF, numbered from 1.
class Lineas {
public:
    // Keeps a view, not a copy, so the text must outlive the reader and every field cut from it.
    // The mark has to go because the first key is compared from its first byte, and "LOCATION" or
    // "Latitude" would not match with three bytes before it.
    explicit Lineas(std::string_view texto) : resto_(texto) {
        if (resto_.starts_with("\xEF\xBB\xBF")) {
            resto_.remove_prefix(3); // UTF-8 byte order mark
        }
    }

    std::optional<std::string_view> Siguiente() {
        // A final line break gives no extra line: "a\n" is one line, while "a\n\nb" is three with
        // an empty one in the middle. At the end the number stays that of the last line, which is
        // why callers reporting a missing line add 1.
        if (resto_.empty()) {
            return std::nullopt;
        }
        const std::size_t fin = resto_.find('\n');
        std::string_view linea = resto_.substr(0, fin);
        // The last line may have no line break. npos + 1 would wrap round to 0, nothing would be
        // removed and the same line would come back for ever.
        resto_.remove_prefix(fin == std::string_view::npos ? resto_.size() : fin + 1);
        if (linea.ends_with('\r')) {
            linea.remove_suffix(1);
        }
        ++numero_;
        return linea;
    }
    int Numero() const { return numero_; }

private:
    // What is still to be read; it shrinks from the front with each line.
    std::string_view resto_;
    int numero_ = 0;
};

std::string_view Recortar(std::string_view s) {
    const auto blanco = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blanco(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && blanco(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Comma-separated fields; a field in double quotes may hold commas.
std::vector<std::string_view> Campos(std::string_view linea) {
    // The fields are views into the line, trimmed and with their quotes kept. There is at least
    // one even for an empty line, so callers may take front() or [0] without a size check.
    std::vector<std::string_view> campos;
    std::size_t i = 0;
    for (;;) {
        std::size_t fin = i;
        // A quote counts only as the very first character of the field. In "a,b",c with its
        // quotes, the closing one is at 4 and the search for the comma starts there, finding the
        // one at 5 and not the one at 2. A quote left open takes the rest of the line as one
        // field.
        if (fin < linea.size() && linea[fin] == '"') {
            const std::size_t cierre = linea.find('"', fin + 1);
            fin = cierre == std::string_view::npos ? linea.size() : cierre;
        }
        fin = linea.find(',', fin);
        campos.push_back(Recortar(linea.substr(i, fin == std::string_view::npos ? fin : fin - i)));
        if (fin == std::string_view::npos) {
            return campos;
        }
        i = fin + 1;
    }
}

// One '+' at most, as everywhere else: "++5" is no number.
std::optional<double> Numero(std::string_view s) {
    return LeerReal(Recortar(s));
}

std::optional<int> EnteroCampo(std::string_view s) {
    return LeerEntero(Recortar(s));
}

std::string Linea(int n) {
    return "Línea " + std::to_string(n) + ": ";
}

std::string Citado(std::string_view s) {
    // Bytes quoted from the file, so that a line without separators does not fill the message.
    constexpr std::size_t kMaximo = 40;
    return "\"" + std::string(s.substr(0, kMaximo)) + (s.size() > kMaximo ? "..." : "") + "\"";
}

// For messages that do not yet name their line; one that already does goes through
// Resultado::Error directly, or it would carry two prefixes.
template <class T> Resultado<T> Fallo(int linea, const std::string& mensaje) {
    return Resultado<T>::Error(Linea(linea) + mensaje);
}

// A number of the field in [minimo, maximo], or the message naming it.
Resultado<double> Valor(std::string_view texto, const char* que, double minimo, double maximo) {
    // The message has no line number here, since this function does not know it; the caller that
    // holds the reader adds it.
    const std::optional<double> v = Numero(texto);
    if (!v) {
        return Resultado<double>::Error(std::string(que) + " " + Citado(texto) + " " +
                                        MotivoNumeroNoValido(Recortar(texto)));
    }
    // Both limits are valid values: a latitude of exactly 90 passes.
    if (*v < minimo || *v > maximo) {
        char rango[96];
        std::snprintf(rango, sizeof rango, " fuera de %g a %g.", minimo, maximo);
        return Resultado<double>::Error(std::string(que) + " " + Citado(texto) + rango);
    }
    return *v;
}

Resultado<double> Irradiancia(std::string_view texto, const char* que) {
    return Valor(texto, que, 0.0, kIrradianciaMaxima);
}

// A value that older files may lack or spoil without the file being refused: nothing unless
// it is a number in [minimo, maximo] other than the format's mark of a missing one.
std::optional<double> Opcional(std::string_view texto, double minimo, double maximo,
                               std::optional<double> falta = std::nullopt) {
    const std::optional<double> v = Numero(texto);
    // The marks used for temperature (99.9) and wind (999) already lie outside their ranges; the
    // separate test matters for a mark that falls inside the range allowed.
    if (!v || (falta && *v == *falta) || *v < minimo || *v > maximo) {
        return std::nullopt;
    }
    return v;
}

std::optional<double> GlobalOpcional(std::string_view texto) {
    // Unlike Irradiancia, a spoilt global does not refuse the file: it becomes missing, and
    // Completar can work it out from the other two.
    return Opcional(texto, 0.0, kIrradianciaMaxima, 9999.0);
}

// Where the air is read, °C and m/s: outside these the value is not a measurement.
std::optional<double> TemperaturaOpcional(std::string_view texto, std::optional<double> falta) {
    return Opcional(texto, -90.0, 70.0, falta);
}
std::optional<double> VientoOpcional(std::string_view texto, std::optional<double> falta) {
    return Opcional(texto, 0.0, 100.0, falta);
}

// The irradiances a row gave; nothing for one it lacks.
struct TresComponentes {
    // The order counts: LeerTmy3 and LeerPvgis fill this by position, beam, diffuse, global.
    std::optional<double> dni, dhi, ghi;
};

// The sine of the sun's elevation at the file's own place: the one its values were measured
// under. 0 with the sun down, so that the beam gives nothing to the horizontal.
double SenoAlturaSol(const DatosClima& datos, InstanteUtc instante) {
    CondicionesSpa lugar;
    lugar.latitud = datos.latitud;
    lugar.longitud = datos.longitud;
    // A place without an elevation is taken at sea level.
    lugar.elevacion = datos.elevacion.value_or(0.0);
    const std::optional<ResultadoSpa> spa = CalcularSpa(instante, lugar);
    // When the sun's position cannot be calculated the result is 0, the same as for the sun below
    // the horizon.
    return spa ? std::max(0.0, std::sin(GradosARadianes(spa->sol.elevacion))) : 0.0;
}

// The record's three irradiances, the one missing worked out from the other two with
// GHI = DNI · sin h + DHI; the message when two are missing, or when the two given leave a
// negative third.
std::string Completar(RegistroClima& r, const TresComponentes& c, const DatosClima& datos) {
    char t[192];
    // With beam and diffuse both given, a global from the file is kept as it stands and is not
    // compared with them. Without one, 800 W/m² of beam with the sun at 30° and 100 of diffuse
    // give 800 · 0.5 + 100 = 500.
    if (c.dni && c.dhi) {
        r.dni = *c.dni;
        r.dhi = *c.dhi;
        if (c.ghi) {
            r.ghi = *c.ghi;
        } else {
            r.ghi = *c.dni * SenoAlturaSol(datos, r.instante) + *c.dhi;
            r.deducida = ComponenteDeducida::Global;
        }
        return {};
    }
    // Past the branch above, beam or diffuse is missing, so the third can be found only if the
    // global and one of them are there. If the beam is present, the diffuse is the one to name; if
    // both are missing, the beam is named.
    if (!c.ghi || (!c.dni && !c.dhi)) {
        return c.dni ? "La difusa falta (9999)." : "La irradiancia directa normal falta (9999).";
    }
    // Worked out only for a record that needs it, since it means a full solar position for that
    // instant.
    const double seno = SenoAlturaSol(datos, r.instante);
    if (!c.dni) {
        // Equal values pass and give a beam of 0.
        if (*c.ghi < *c.dhi) {
            std::snprintf(t, sizeof t,
                          "La irradiancia directa normal falta (9999) y no se puede deducir: la "
                          "global (%g W/m²) es menor que la difusa (%g W/m²).",
                          *c.ghi, *c.dhi);
            return t;
        }
        // With a global of 500, a diffuse of 100 and a sine of 0.5 the beam is 400 / 0.5 = 800.
        // With a difference of 20 and a sine of 0.01 it would be 2000 and is cut to 1361; the
        // three values then no longer balance, because the global stays that of the file.
        r.dhi = *c.dhi;
        // Grazing sun: the rounding of the horizontal values would give more than the sun has.
        r.dni = seno > 0.0 ? std::min((*c.ghi - *c.dhi) / seno, kConstanteSolar) : 0.0;
        r.deducida = ComponenteDeducida::Directa;
    } else {
        // With the sun down the sine is 0 and the whole global becomes diffuse.
        const double difusa = *c.ghi - *c.dni * seno;
        if (difusa < 0.0) {
            std::snprintf(t, sizeof t,
                          "La difusa falta (9999) y no se puede deducir: la global (%g W/m²) es "
                          "menor que la directa sobre el horizontal (%.1f W/m²).",
                          *c.ghi, *c.dni * seno);
            return t;
        }
        r.dni = *c.dni;
        r.dhi = difusa;
        r.deducida = ComponenteDeducida::Difusa;
    }
    // Both deductions above start from the file's global, so it is stored unchanged for either of
    // them.
    r.ghi = *c.ghi;
    return {};
}

// The elevation is optional because a PVGIS header may lack it; the other two formats always pass
// one.
struct Lugar3 {
    double latitud;
    double longitud;
    std::optional<double> elevacion;
};

// The hourly sequence of a typical or calendar year in local time: 1 January hour 1 to 31
// December hour 24, 29 February allowed; the count then follows.
class SecuenciaHoraria {
public:
    // Empty when (mes, dia, hora) is the expected next record; else the message.
    std::string Aceptar(int anio, int mes, int dia, int hora) {
        // The month is tested before DiasDelMes is called with it. The row's own year decides
        // whether its 29 February exists.
        if (mes < 1 || mes > 12 || dia < 1 || dia > DiasDelMes(anio, mes) || hora < 1 ||
            hora > 24) {
            char t[96];
            std::snprintf(t, sizeof t, "la fecha %02d/%02d/%04d hora %d no existe.", dia, mes, anio,
                          hora);
            return t;
        }
        // After hour 24 of 28 February the expected row is 1 March hour 1, and hour 1 of the 29th
        // is let in at that point as well. Once the 29th ends, the expected row is 1 March hour 1
        // again, so without conBisiesto_ a second 29 February would be accepted.
        const bool esperado = (mes == mes_ && dia == dia_ && hora == hora_) ||
                              (mes_ == 3 && dia_ == 1 && hora_ == 1 && mes == 2 && dia == 29 &&
                               hora == 1 && !conBisiesto_);
        if (!esperado) {
            char t[160];
            // Tells a row written twice from a gap. The zeros the previous row starts with match
            // no valid date, so the first row is never called repeated.
            const bool repetida = mes == mesPrevio_ && dia == diaPrevio_ && hora == horaPrevia_;
            std::snprintf(t, sizeof t,
                          "se esperaba la hora %d del %02d/%02d y el fichero da la hora %d del "
                          "%02d/%02d%s.",
                          hora_, dia_, mes_, hora, dia, mes,
                          repetida ? " (hora repetida)" : " (faltan o sobran horas)");
            return t;
        }
        // The state moves only once the row is accepted; a refused row changes nothing.
        conBisiesto_ = conBisiesto_ || (mes == 2 && dia == 29);
        mesPrevio_ = mes;
        diaPrevio_ = dia;
        horaPrevia_ = hora;
        // The next one: 28 February is followed by 1 March unless 29 February comes.
        mes_ = mes;
        dia_ = dia;
        hora_ = hora + 1;
        if (hora_ > 24) {
            hora_ = 1;
            ++dia_;
            // 2001 stands for any common year, as the other months do not depend on it. After the
            // 28th, dia_ is 29 and passes 28, which leads to 1 March; after the 29th it is 30,
            // with the same result. After 31 December mes_ becomes 13.
            if (dia_ > (mes == 2 ? 28 : DiasDelMes(2001, mes))) {
                dia_ = 1;
                ++mes_;
            }
        }
        return {};
    }
    // Month 13 is reached only by accepting hour 24 of 31 December.
    bool Completa() const { return mes_ == 13; }
    // Meant for an unfinished sequence; after the last hour it would print month 13.
    std::string Falta() const {
        char t[96];
        std::snprintf(t, sizeof t, "el fichero acaba antes de la hora %d del %02d/%02d.", hora_,
                      dia_, mes_);
        return t;
    }

private:
    // The row expected next, not the last one read. The year is not kept, since each month of a
    // typical year may come from a different one.
    int mes_ = 1, dia_ = 1, hora_ = 1;
    int mesPrevio_ = 0, diaPrevio_ = 0, horaPrevia_ = 0;
    bool conBisiesto_ = false;
};

bool EsCifra(char c) {
    return c >= '0' && c <= '9';
}

// "aaaammdd:hhmm" as its numbers, whether or not the date exists.
std::optional<FechaHora> HoraPvgis(std::string_view t) {
    // The size is tested first, so that t[8] and the two digit ranges exist.
    if (t.size() != 13 || t[8] != ':' || !std::all_of(t.begin(), t.begin() + 8, EsCifra) ||
        !std::all_of(t.begin() + 9, t.end(), EsCifra)) {
        return std::nullopt;
    }
    // Both parts are known to be digits here, and eight digits fit in an int, so the results are
    // used without a test.
    const int fecha = *LeerEntero(t.substr(0, 8));
    const int hhmm = *LeerEntero(t.substr(9));
    // "20150131:1310" gives 20150131 and 1310, and from them 2015, 1, 31, 13 and 10. Something
    // like month 13 comes through as well; LeerPvgis refuses it afterwards.
    return FechaHora{fecha / 10000, fecha / 100 % 100, fecha % 100, hhmm / 100, hhmm % 100, 0};
}

// The months of a typical year as PVGIS lists them, each with the year it comes from.
struct TablaMeses {
    // Indexed by month minus one.
    std::array<int, 12> anios{};
    int linea = 0; // of the heading "month,year"
};

bool EsCabeceraTablaMeses(std::string_view linea) {
    const std::vector<std::string_view> c = Campos(linea);
    const auto igual = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   // Only the file's side is put in lower case, so the word compared against must
                   // already be written that way.
                   return (x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x) == y;
               });
    };
    return c.size() == 2 && igual(c[0], "month") && igual(c[1], "year");
}

// The twelve lines "mes,año" after the heading, months in order.
Resultado<TablaMeses> LeerTablaMeses(Lineas& lineas) {
    // Takes its lines from the caller's reader, so that after a good table the caller goes on with
    // the line that follows December.
    TablaMeses tabla;
    tabla.linea = lineas.Numero();
    for (int mes = 1; mes <= 12; ++mes) {
        const std::optional<std::string_view> linea = lineas.Siguiente();
        // At the end of the text this is one empty field, so a missing line fails the same test as
        // a badly written one.
        const std::vector<std::string_view> c = Campos(linea.value_or(""));
        const std::optional<int> anio = c.size() == 2 ? EnteroCampo(c[1]) : std::nullopt;
        // The size is tested before c[0] is used. A month that is no number is an empty optional,
        // which differs from any month and is refused too.
        if (!linea || c.size() != 2 || EnteroCampo(c[0]) != mes || !anio || *anio < 1 ||
            *anio > 9999) {
            // A missing line is reported one past the last one read.
            return Fallo<TablaMeses>(lineas.Numero() + (linea ? 0 : 1),
                                     "se esperaba el mes " + std::to_string(mes) +
                                         " de la tabla de meses como \"" + std::to_string(mes) +
                                         ",año\" y hay " + Citado(linea.value_or("")) + ".");
        }
        tabla.anios[static_cast<std::size_t>(mes - 1)] = *anio;
    }
    return tabla;
}

// The hours of a PVGIS year in UTC, 1 January at 00:mm to 31 December at 23:mm, each an hour
// after the one before within its month. A month may come from a year of its own, as in a
// typical year, and then starts on day 1 at 00:mm; a February may leave out its 29th, as a
// typical year's does. So the year holds each of its 365 or 366 days once.
class SecuenciaPvgis {
public:
    // Without a table the years of the months are not checked against anything.
    explicit SecuenciaPvgis(const std::optional<TablaMeses>& tabla) : tabla_(tabla) {}

    // Empty when `f` (written `texto`) is the expected next hour; else the message.
    std::string Aceptar(const FechaHora& f, std::string_view texto) {
        // The date must already be known to exist: it is turned into an instant here, and its
        // month indexes the table further down. LeerPvgis checks both before calling.
        const InstanteUtc t = InstanteDeFechaUtc(f);
        const std::string hora = "la hora " + Citado(texto);
        bool empiezaMes = false;
        if (!anterior_) {
            // Only the minute is free in the first hour. It is remembered because every later
            // month has to start at the same one.
            if (f.mes != 1 || f.dia != 1 || f.hora != 0) {
                return hora + " no es la primera del año: el fichero debe empezar el 01/01 a "
                              "las 00:mm UTC.";
            }
            minuto_ = f.minuto;
            empiezaMes = true;
        } else if (completa_) {
            // Tested before the repeated hour, so a second 23:mm of 31 December is reported as
            // lying past the end.
            return hora + " viene después de la última del 31/12: el fichero debe abarcar un "
                          "solo año.";
        } else if (t == instante_) {
            return hora + " está repetida.";
        } else if (f.mes == anterior_->mes && f.anio == anterior_->anio) {
            // Comparing instants covers the change of day and keeps the minute without further
            // tests. It also comes before the test for the end of a month, so in a leap year 28
            // February at 23:mm can be followed by the 29th.
            if (t.segundos != instante_.segundos + 3600) {
                return hora + " no sigue a la anterior una hora después.";
            }
        } else if (FinDeMes(*anterior_) && f.mes == anterior_->mes + 1 && f.dia == 1 &&
                   f.hora == 0 && f.minuto == minuto_) {
            // The new month may be of any year, earlier or later than the one before, so the
            // instants are not compared here.
            empiezaMes = true;
        } else {
            char siguiente[128];
            std::snprintf(siguiente, sizeof siguiente,
                          " no sigue a la anterior una hora después ni empieza el mes siguiente "
                          "(el 01/%02d a las 00:%02d, de cualquier año).",
                          anterior_->mes % 12 + 1, minuto_);
            return hora + siguiente;
        }
        // Checking the first hour of each month is enough: a change of year in mid-month fails in
        // the branches above.
        if (empiezaMes && tabla_ && f.anio != tabla_->anios[static_cast<std::size_t>(f.mes - 1)]) {
            return "el mes " + std::to_string(f.mes) + " es del año " + std::to_string(f.anio) +
                   " y la tabla de meses de la línea " + std::to_string(tabla_->linea) + " dice " +
                   std::to_string(tabla_->anios[static_cast<std::size_t>(f.mes - 1)]) + ".";
        }
        // Reached only by an accepted hour, so anterior_ and instante_ always describe the same
        // row.
        anterior_ = f;
        instante_ = t;
        ++horas_;
        // Set by the date and not by the count, because a year may have 8760 or 8784 hours.
        completa_ = f.mes == 12 && f.dia == 31 && f.hora == 23;
        return {};
    }
    bool Completa() const { return completa_; }
    std::string Falta() const {
        char t[192];
        // No hour at all needs its own message, as there is no previous date to print.
        if (!anterior_) {
            std::snprintf(t, sizeof t,
                          "no hay ninguna hora tras la línea de columnas; un año tiene 8760 u "
                          "8784.");
        } else {
            std::snprintf(t, sizeof t,
                          "el fichero acaba a las %02d:%02d del %02d/%02d, tras %d horas, y un "
                          "año llega hasta las 23:%02d del 31/12 (8760 u 8784 horas).",
                          anterior_->hora, anterior_->minuto, anterior_->dia, anterior_->mes,
                          horas_, minuto_);
        }
        return t;
    }

private:
    static bool FinDeMes(const FechaHora& f) {
        // The 28th ends February in a leap year too: after 28/02/2016 at 23:mm, both the 29th and
        // 1 March are accepted.
        return f.hora == 23 && (f.dia == DiasDelMes(f.anio, f.mes) || (f.mes == 2 && f.dia == 28));
    }

    std::optional<TablaMeses> tabla_;
    std::optional<FechaHora> anterior_;
    // The previous row as an instant; it means something only once anterior_ has a value.
    InstanteUtc instante_;
    int minuto_ = 0;
    // Used only in the message about a file that ends early.
    int horas_ = 0;
    bool completa_ = false;
};

// Hour-ending local standard time to the UTC instant of the hour's middle.
InstanteUtc MitadDeHora(int anio, int mes, int dia, int hora, double husoHoras) {
    // Hour 1 runs from 00:00 to 01:00 and its middle is 00:30; hour 24 gives 23:30 of the same
    // day, so the date never has to be moved on. The local time is first converted as if it were
    // UTC.
    const InstanteUtc local = InstanteDeFechaUtc({anio, mes, dia, hora - 1, 30, 0});
    // Zones east of Greenwich are positive and are taken away: with +1, 00:30 local is 23:30 UTC
    // of the day before. Rounding to whole seconds lets fractions through: 5.5 hours is 19800 s.
    return {local.segundos - static_cast<std::int64_t>(std::llround(husoHoras * 3600.0))};
}

// Records of the hour-ending formats, read by `leer` from each data line.
struct FilaLocal {
    // Both readers fill this by position, so a change of order here must be made in LeerEpw and
    // LeerTmy3 too.
    int anio, mes, dia, hora;
    TresComponentes irradiancias;
    std::optional<double> temperatura, viento;
};

template <class LeerFila>
Resultado<DatosClima> LeerHorasLocales(Lineas& lineas, DatosClima datos, LeerFila leer) {
    // The place and the zone must already be in `datos`: the zone is read below without a test,
    // and Completar uses the place. `leer` only turns a line into fields; order, time and missing
    // irradiances are dealt with here for both formats.
    SecuenciaHoraria secuencia;
    while (const std::optional<std::string_view> linea = lineas.Siguiente()) {
        if (Recortar(*linea).empty()) {
            continue; // blank lines, at the end most of all
        }
        // Tested before the line is parsed, so anything but blanks after the last hour is refused,
        // whatever it holds.
        if (secuencia.Completa()) {
            return Fallo<DatosClima>(lineas.Numero(), "hay datos después de la hora 24 del 31/12.");
        }
        Resultado<FilaLocal> fila = leer(*linea);
        if (!fila) {
            return Fallo<DatosClima>(lineas.Numero(), fila.Mensaje());
        }
        const FilaLocal& f = *fila;
        // Comes before the conversion to UTC, which needs a date that exists.
        if (const std::string error = secuencia.Aceptar(f.anio, f.mes, f.dia, f.hora);
            !error.empty()) {
            return Fallo<DatosClima>(lineas.Numero(), error);
        }
        // The two zeros only hold the place of the irradiances until Completar writes them.
        RegistroClima r{MitadDeHora(f.anio, f.mes, f.dia, f.hora, *datos.husoHoras), 0.0, 0.0};
        r.temperatura = f.temperatura;
        r.viento = f.viento;
        // Needs the instant already set in the record, since the sun's height is worked out from
        // it.
        if (const std::string error = Completar(r, f.irradiancias, datos); !error.empty()) {
            return Fallo<DatosClima>(lineas.Numero(), error);
        }
        datos.registrosDeducidos += r.deducida != ComponenteDeducida::Ninguna ? 1 : 0;
        datos.registros.push_back(r);
    }
    if (!secuencia.Completa()) {
        return Fallo<DatosClima>(lineas.Numero() + 1, secuencia.Falta());
    }
    // 8784 is 366 · 24. A complete sequence has either that many records or 8760, so the size
    // alone tells whether 29 February was there.
    datos.bisiesto = datos.registros.size() == 8784;
    return datos;
}

Resultado<Lugar3> LeerLugar(std::string_view lat, std::string_view lon,
                            std::optional<std::string_view> elev) {
    // The first bad value ends the reading, so the message speaks of one field only.
    const Resultado<double> la = Valor(lat, "La latitud", -90, 90);
    if (!la) {
        return Resultado<Lugar3>::Error(la.Mensaje());
    }
    const Resultado<double> lo = Valor(lon, "La longitud", -180, 180);
    if (!lo) {
        return Resultado<Lugar3>::Error(lo.Mensaje());
    }
    Lugar3 l{*la, *lo, std::nullopt};
    // No elevation is accepted, but one that is there and cannot be read refuses the file.
    if (elev) {
        const Resultado<double> e = Valor(*elev, "La elevación", -500, 9000);
        if (!e) {
            return Resultado<Lugar3>::Error(e.Mensaje());
        }
        l.elevacion = *e;
    }
    return l;
}

Resultado<double> LeerHuso(std::string_view texto) {
    // Read as a real number, so zones such as 5.5 or 5.75 are accepted.
    return Valor(texto, "El huso horario", -12, 14);
}

// The header's place and standard zone into `datos`; the reason when one of them is bad.
std::string LeerSitio(DatosClima& datos, std::string_view latitud, std::string_view longitud,
                      std::string_view elevacion, std::string_view huso) {
    // `datos` is written only after every value has passed; on a failure it is left as it was. The
    // message carries no line, which the caller adds.
    const Resultado<Lugar3> lugar = LeerLugar(latitud, longitud, elevacion);
    if (!lugar) {
        return lugar.Mensaje();
    }
    const Resultado<double> horas = LeerHuso(huso);
    if (!horas) {
        return horas.Mensaje();
    }
    datos.latitud = lugar->latitud;
    datos.longitud = lugar->longitud;
    datos.elevacion = lugar->elevacion;
    datos.husoHoras = *horas;
    return {};
}

// The key of an EPW header record as tools write it: its first field in capitals, blanks
// trimmed and single, each word without a final S, so that "HOLIDAYS/DAYLIGHT SAVINGS" and
// the "HOLIDAYS/DAYLIGHT SAVING" of other writers, or "Data Periods ", are one key.
std::string ClaveEpw(std::string_view linea) {
    // Without a comma the whole line is the key.
    const std::string_view campo = Recortar(linea.substr(0, linea.find(',')));
    std::string clave;
    for (const char c : campo) {
        if (c == ' ' || c == '\t') {
            // A run of blanks leaves one space. The field is already trimmed, so none is left at
            // the end.
            if (!clave.empty() && clave.back() != ' ') {
                clave += ' ';
            }
        } else {
            clave += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
    }
    std::string sinPlural;
    for (std::size_t i = 0; i < clave.size(); ++i) {
        // A slash ends a word as a blank does, which is what takes the S from HOLIDAYS in
        // "HOLIDAYS/DAYLIGHT SAVINGS".
        const bool finDePalabra =
            i + 1 == clave.size() || clave[i + 1] == ' ' || clave[i + 1] == '/';
        // One S at most goes from each word, and a word that is just "S" keeps it.
        // "Typical/Extreme Periods" gives "TYPICAL/EXTREME PERIOD".
        if (!(clave[i] == 'S' && finDePalabra && i > 0 && clave[i - 1] != ' ' &&
              clave[i - 1] != '/')) {
            sinPlural += clave[i];
        }
    }
    return sinPlural;
}

// The header records between LOCATION and DATA PERIODS, by key and in any order, each once.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kCabecerasEpw{{
    {"DESIGN CONDITION", "DESIGN CONDITIONS"},
    {"TYPICAL/EXTREME PERIOD", "TYPICAL/EXTREME PERIODS"},
    {"GROUND TEMPERATURE", "GROUND TEMPERATURES"},
    {"HOLIDAY/DAYLIGHT SAVING", "HOLIDAYS/DAYLIGHT SAVINGS"},
    {"COMMENT 1", "COMMENTS 1"},
    {"COMMENT 2", "COMMENTS 2"},
}};
// Written as ClaveEpw leaves it, as are the first members of the pairs above; with the final S it
// would never match.
constexpr std::string_view kClaveDatosEpw = "DATA PERIOD";

// Reads the header up to DATA PERIODS, which must say one record an hour; the message with its
// line otherwise.
std::string LeerCabecerasEpw(Lineas& lineas) {
    // One mark for each entry of kCabecerasEpw, at the same index. They serve only to refuse
    // repeats: a header that does not appear is not missed.
    std::array<bool, kCabecerasEpw.size()> leidas{};
    for (;;) {
        const std::optional<std::string_view> linea = lineas.Siguiente();
        if (!linea) {
            return Linea(lineas.Numero() + 1) + "falta la cabecera DATA PERIODS.";
        }
        const std::string clave = ClaveEpw(*linea);
        if (clave == kClaveDatosEpw) {
            const std::vector<std::string_view> c = Campos(*linea);
            // The third field is the number of records an hour. A line too short to have it is
            // accepted, while one that is no integer counts as different from 1 and is refused.
            if (c.size() >= 3 && EnteroCampo(c[2]) != 1) {
                return Linea(lineas.Numero()) + "DATA PERIODS da " + Citado(c[2]) +
                       " registros por hora; sólo se leen ficheros de un registro por hora.";
            }
            // The reader is now just before the first hourly row, where LeerHorasLocales takes
            // over.
            return {};
        }
        // Both sides are in the reduced form, so the spelling variants that ClaveEpw evens out
        // need no entries of their own.
        const auto it = std::find_if(kCabecerasEpw.begin(), kCabecerasEpw.end(),
                                     [&](const auto& c) { return c.first == clave; });
        if (it == kCabecerasEpw.end()) {
            std::string nombres;
            for (const auto& c : kCabecerasEpw) {
                nombres += std::string(c.second) + ", ";
            }
            return Linea(lineas.Numero()) + "se esperaba una cabecera (" + nombres +
                   "DATA PERIODS) y la línea empieza por " +
                   Citado(linea->substr(0, linea->find(','))) + ".";
        }
        bool& leida = leidas[static_cast<std::size_t>(it - kCabecerasEpw.begin())];
        if (leida) {
            return Linea(lineas.Numero()) + "la cabecera " + std::string(it->second) +
                   " está repetida.";
        }
        leida = true;
    }
}

} // namespace

Resultado<DatosClima> LeerEpw(std::string_view texto) {
    Lineas lineas(texto);
    DatosClima datos;
    datos.formato = FormatoClima::Epw;
    const std::optional<std::string_view> primera = lineas.Siguiente();
    // An empty text gives a single field and fails the size test below.
    const std::vector<std::string_view> loc = Campos(primera.value_or(""));
    if (loc.size() < 10 || ClaveEpw(loc[0]) != "LOCATION") {
        return Fallo<DatosClima>(1, "se esperaba LOCATION con al menos 10 campos.");
    }
    // The file puts the zone (8) before the elevation (9), and LeerSitio takes them the other way
    // round.
    if (const std::string error = LeerSitio(datos, loc[6], loc[7], loc[9], loc[8]);
        !error.empty()) {
        return Fallo<DatosClima>(1, error);
    }
    if (const std::string error = LeerCabecerasEpw(lineas); !error.empty()) {
        // This message already names its line.
        return Resultado<DatosClima>::Error(error);
    }
    // Room for the hours of a leap year, the longest sequence accepted.
    datos.registros.reserve(8784);
    return LeerHorasLocales(lineas, std::move(datos), [](std::string_view linea) {
        const std::vector<std::string_view> c = Campos(linea);
        // Field 15, the diffuse, is the last one needed; the wind, further on, may be absent.
        if (c.size() < 16) {
            return Resultado<FilaLocal>::Error("se esperaban al menos 16 campos y hay " +
                                               std::to_string(c.size()) + ".");
        }
        const std::optional<int> anio = EnteroCampo(c[0]), mes = EnteroCampo(c[1]),
                                 dia = EnteroCampo(c[2]), hora = EnteroCampo(c[3]);
        if (!anio || !mes || !dia || !hora) {
            return Resultado<FilaLocal>::Error("año, mes, día y hora deben ser enteros.");
        }
        // 9999 marks a value the file does not have: worked out from the other two if it can be.
        FilaLocal fila{*anio, *mes, *dia, *hora, {}, std::nullopt, std::nullopt};
        // Fields 14 and 15 are the beam and the diffuse. A 9999 leaves the value empty for
        // Completar, but anything else unreadable or out of range refuses the file.
        for (const std::size_t i : {std::size_t{14}, std::size_t{15}}) {
            if (const std::optional<double> v = Numero(c[i]); v && *v == 9999.0) {
                continue;
            }
            const Resultado<double> v = Irradiancia(c[i], i == 14 ? "La irradiancia directa normal"
                                                                  : "La irradiancia difusa");
            if (!v) {
                return Resultado<FilaLocal>::Error(v.Mensaje());
            }
            (i == 14 ? fila.irradiancias.dni : fila.irradiancias.dhi) = *v;
        }
        fila.irradiancias.ghi = GlobalOpcional(c[13]);
        fila.temperatura = TemperaturaOpcional(c[6], 99.9);
        // Rows that stop before field 21 lose only their wind.
        if (c.size() > 21) {
            fila.viento = VientoOpcional(c[21], 999.0);
        }
        return Resultado<FilaLocal>(fila);
    });
}

Resultado<DatosClima> LeerTmy3(std::string_view texto) {
    Lineas lineas(texto);
    DatosClima datos;
    datos.formato = FormatoClima::Tmy3;
    // The optional is a temporary, but the fields are views into `texto` and stay valid after it.
    const std::vector<std::string_view> sitio = Campos(lineas.Siguiente().value_or(""));
    if (sitio.size() < 7) {
        return Fallo<DatosClima>(1, "se esperaban 7 valores del lugar (USAF, nombre, estado, huso, "
                                    "latitud, longitud, elevación).");
    }
    // Here the zone (3) comes before the latitude, longitude and elevation (4 to 6).
    if (const std::string error = LeerSitio(datos, sitio[4], sitio[5], sitio[6], sitio[3]);
        !error.empty()) {
        return Fallo<DatosClima>(1, error);
    }

    const std::vector<std::string_view> nombres = Campos(lineas.Siguiente().value_or(""));
    const auto columna = [&](std::string_view nombre) {
        // A name that is not found gives nombres.size(), which the tests below take as "no such
        // column".
        return static_cast<std::size_t>(std::find(nombres.begin(), nombres.end(), nombre) -
                                        nombres.begin());
    };
    const std::size_t iDni = columna("DNI (W/m^2)");
    const std::size_t iDhi = columna("DHI (W/m^2)");
    const std::size_t iGhi = columna("GHI (W/m^2)");
    const std::size_t iTemperatura = columna("Dry-bulb (C)");
    const std::size_t iViento = columna("Wspd (m/s)");
    // Date and time must be the first two, because each row reads them as c[0] and c[1]. The other
    // columns may stand anywhere, and global, temperature and wind may be missing.
    if (nombres.size() < 2 || nombres[0] != "Date (MM/DD/YYYY)" || nombres[1] != "Time (HH:MM)" ||
        iDni == nombres.size() || iDhi == nombres.size()) {
        return Fallo<DatosClima>(2, "se esperaban las columnas \"Date (MM/DD/YYYY)\", "
                                    "\"Time (HH:MM)\", \"DNI (W/m^2)\" y \"DHI (W/m^2)\".");
    }
    const std::size_t columnas = nombres.size();
    datos.registros.reserve(8784);
    return LeerHorasLocales(lineas, std::move(datos), [&](std::string_view linea) {
        const std::vector<std::string_view> c = Campos(linea);
        // An equal count of fields is what keeps every column index found in the heading within
        // the row.
        if (c.size() != columnas) {
            return Resultado<FilaLocal>::Error("se esperaban " + std::to_string(columnas) +
                                               " columnas y hay " + std::to_string(c.size()) + ".");
        }
        std::array<int, 3> fecha{}; // month, day, year
        std::array<int, 2> hora{};
        // Only whole hours are taken, "01:00" to "24:00"; the range of the hour itself is checked
        // later by SecuenciaHoraria.
        if (!LeerEnteros(c[0], '/', fecha) || !LeerEnteros(c[1], ':', hora) || hora[1] != 0) {
            return Resultado<FilaLocal>::Error("fecha u hora mal escrita: " + Citado(c[0]) + " " +
                                               Citado(c[1]) + ".");
        }
        // No mark of a missing value is recognised in beam or diffuse here, so both are always set
        // and the global is the one value Completar may have to deduce.
        const Resultado<double> dni = Irradiancia(c[iDni], "La irradiancia directa normal");
        if (!dni) {
            return Resultado<FilaLocal>::Error(dni.Mensaje());
        }
        const Resultado<double> dhi = Irradiancia(c[iDhi], "La irradiancia difusa");
        if (!dhi) {
            return Resultado<FilaLocal>::Error(dhi.Mensaje());
        }
        // "01/31/1988" was read as 1, 31, 1988 and is put here in the order year, month, day.
        FilaLocal fila{fecha[2],     fecha[0],    fecha[1], hora[0], {*dni, *dhi, std::nullopt},
                       std::nullopt, std::nullopt};
        if (iGhi < columnas) {
            fila.irradiancias.ghi = GlobalOpcional(c[iGhi]);
        }
        if (iTemperatura < columnas) {
            fila.temperatura = TemperaturaOpcional(c[iTemperatura], std::nullopt);
        }
        if (iViento < columnas) {
            fila.viento = VientoOpcional(c[iViento], std::nullopt);
        }
        return Resultado<FilaLocal>(fila);
    });
}

Resultado<DatosClima> LeerPvgis(std::string_view texto) {
    Lineas lineas(texto);
    DatosClima datos;
    datos.formato = FormatoClima::Pvgis;
    // Header values are kept as text and checked after the loop, because they may come in any
    // order; if a key is repeated, the last one stands.
    std::optional<std::string_view> lat, lon, elev, inclinacion;
    std::optional<TablaMeses> tabla;
    std::vector<std::string_view> nombres;
    while (const std::optional<std::string_view> linea = lineas.Siguiente()) {
        if (linea->starts_with("time")) {
            nombres = Campos(*linea);
            break;
        }
        // Looked for before the colon, as the heading of the table has none and would be skipped
        // as an unknown line.
        if (EsCabeceraTablaMeses(*linea)) {
            Resultado<TablaMeses> leida = LeerTablaMeses(lineas);
            if (!leida) {
                return Resultado<DatosClima>::Error(leida.Mensaje());
            }
            tabla = *leida;
            continue;
        }
        const std::size_t dosPuntos = linea->find(':');
        if (dosPuntos == std::string_view::npos) {
            continue;
        }
        const std::string_view clave = Recortar(linea->substr(0, dosPuntos));
        std::string_view valor = Recortar(linea->substr(dosPuntos + 1));
        // The value may follow the colon directly or sit in the next comma-separated field.
        if (valor.starts_with(',')) {
            valor = Recortar(valor.substr(1));
        }
        if (clave == "Latitude (decimal degrees)") {
            lat = valor;
        } else if (clave == "Longitude (decimal degrees)") {
            lon = valor;
        } else if (clave == "Elevation (m)") {
            elev = valor;
        } else if (clave == "Slope") {
            inclinacion = valor;
        }
    }
    // Campos never returns an empty list, so this means the text ended without a line of columns.
    if (nombres.empty()) {
        return Fallo<DatosClima>(lineas.Numero() + 1,
                                 "no se encuentra la línea de columnas que empieza por \"time\".");
    }
    // Header values do not keep their own line numbers, so their errors are reported at the line
    // of columns.
    const int lineaColumnas = lineas.Numero();
    if (!lat || !lon) {
        return Fallo<DatosClima>(lineaColumnas, "faltan la latitud o la longitud en la cabecera.");
    }
    const Resultado<Lugar3> lugar = LeerLugar(*lat, *lon, elev);
    if (!lugar) {
        return Fallo<DatosClima>(lineaColumnas, lugar.Mensaje());
    }
    // No zone is set: the hours of this format are already in UTC.
    datos.latitud = lugar->latitud;
    datos.longitud = lugar->longitud;
    datos.elevacion = lugar->elevacion;

    const auto columna = [&](std::string_view nombre) -> std::optional<std::size_t> {
        const auto it = std::find(nombres.begin(), nombres.end(), nombre);
        return it == nombres.end() ? std::nullopt
                                   : std::optional<std::size_t>(it - nombres.begin());
    };
    // Gb(n) is already normal to the sun and is used as it stands. Failing that pair, the values
    // on the plane are taken together with the sun's height.
    std::optional<std::size_t> iDirecta = columna("Gb(n)"), iDifusa = columna("Gd(h)");
    std::optional<std::size_t> iAltura;
    if (!iDirecta || !iDifusa) {
        iDirecta = columna("Gb(i)");
        iDifusa = columna("Gd(i)");
        // Set only in this branch; further down, having iAltura means that the beam is on the
        // horizontal and must be converted.
        iAltura = columna("H_sun");
        if (!iDirecta || !iDifusa || !iAltura) {
            return Fallo<DatosClima>(lineaColumnas,
                                     "se esperaban las columnas Gb(n) y Gd(h), o Gb(i), Gd(i) y "
                                     "H_sun.");
        }
        // Beam on a tilted plane cannot be turned into DNI without its orientation.
        const std::optional<double> grados =
            inclinacion ? Numero(inclinacion->substr(0, inclinacion->find(' '))) : std::nullopt;
        // The number is the text up to the first blank, "0" in "0 deg.". A slope that is missing
        // or unreadable also differs from 0 and is refused.
        if (grados != 0.0) {
            return Fallo<DatosClima>(lineaColumnas,
                                     "con Gb(i) el plano debe ser horizontal (\"Slope: 0 deg.\").");
        }
    }
    const std::optional<std::size_t> iGlobal = columna("G(h)");
    const std::optional<std::size_t> iTemperatura = columna("T2m");
    const std::optional<std::size_t> iViento = columna("WS10m");
    const std::size_t columnas = nombres.size();

    datos.registros.reserve(8784);
    SecuenciaPvgis secuencia(tabla);
    // The hours run until a line that is no record: an empty one, or the legend.
    while (const std::optional<std::string_view> linea = lineas.Siguiente()) {
        const std::string_view recortada = Recortar(*linea);
        // The line that ends the table is consumed here; it does not start with a digit, so it
        // cannot be an hour that the search after the table would miss.
        if (recortada.empty() || !EsCifra(recortada.front())) {
            break;
        }
        const int n = lineas.Numero();
        const std::vector<std::string_view> c = Campos(*linea);
        // Keeps c[0] and every column index found in the heading within the row.
        if (c.size() != columnas) {
            return Fallo<DatosClima>(n, "se esperaban " + std::to_string(columnas) +
                                            " columnas y hay " + std::to_string(c.size()) + ".");
        }
        const std::string_view t = c[0];
        const std::optional<FechaHora> f = HoraPvgis(t);
        if (!f) {
            return Fallo<DatosClima>(n, "la hora " + Citado(t) + " no es aaaammdd:hhmm.");
        }
        // Must come before the sequence, which converts the date and indexes the table by month.
        if (f->mes < 1 || f->mes > 12 || f->dia < 1 || f->dia > DiasDelMes(f->anio, f->mes) ||
            f->hora > 23 || f->minuto > 59) {
            return Fallo<DatosClima>(n, "la hora " + Citado(t) + " no existe.");
        }
        if (const std::string error = secuencia.Aceptar(*f, t); !error.empty()) {
            return Fallo<DatosClima>(n, error);
        }
        const Resultado<double> directa = Irradiancia(c[*iDirecta], "La irradiancia directa");
        if (!directa) {
            return Fallo<DatosClima>(n, directa.Mensaje());
        }
        const Resultado<double> difusa = Irradiancia(c[*iDifusa], "La irradiancia difusa");
        if (!difusa) {
            return Fallo<DatosClima>(n, difusa.Mensaje());
        }
        // On the horizontal, 300 W/m² with the sun at 30° is 300 / 0.5 = 600 of normal beam; 30
        // W/m² at 1° would be about 1719 and is cut to 1361.
        double dni = *directa;
        if (iAltura) {
            // The file's own height is used and not a calculated one; at 0 or below the beam is 0,
            // which also avoids dividing by zero.
            const Resultado<double> altura = Valor(c[*iAltura], "La altura del sol", -90, 90);
            if (!altura) {
                return Fallo<DatosClima>(n, altura.Mensaje());
            }
            // Grazing sun: the horizontal value's rounding would give more than the sun has.
            dni = *altura > 0.0
                      ? std::min(*directa / std::sin(GradosARadianes(*altura)), kConstanteSolar)
                      : 0.0;
        }
        RegistroClima r{InstanteDeFechaUtc(*f), 0.0, 0.0};
        if (iTemperatura) {
            r.temperatura = TemperaturaOpcional(c[*iTemperatura], std::nullopt);
        }
        if (iViento) {
            r.viento = VientoOpcional(c[*iViento], std::nullopt);
        }
        // On the horizontal plane the global is the sum of the two it gives.
        const std::optional<double> global = iGlobal   ? GlobalOpcional(c[*iGlobal])
                                             : iAltura ? std::optional<double>(*directa + *difusa)
                                                       : std::nullopt;
        // Beam and diffuse are both given, so only the global can be deduced: when the file has
        // Gb(n) without G(h), or when a G(h) value is not valid.
        if (const std::string error = Completar(r, {dni, *difusa, global}, datos); !error.empty()) {
            return Fallo<DatosClima>(n, error);
        }
        datos.registrosDeducidos += r.deducida != ComponenteDeducida::Ninguna ? 1 : 0;
        datos.registros.push_back(r);
    }
    // The loop may have stopped at the legend or at the end of the text; the sequence tells
    // whether the year was finished by then.
    if (!secuencia.Completa()) {
        return Fallo<DatosClima>(lineas.Numero(), secuencia.Falta());
    }
    // Only the legend follows: hours after the end of the table would be another year's.
    while (const std::optional<std::string_view> linea = lineas.Siguiente()) {
        // The list of fields goes at the end of this statement, but the view points into `texto`
        // and stays valid.
        const std::string_view primero = Campos(*linea).front();
        // Only the shape is tested, so a date that does not exist also counts as a further hour.
        if (HoraPvgis(primero)) {
            return Fallo<DatosClima>(lineas.Numero(),
                                     "la hora " + Citado(primero) +
                                         " viene después del final de la tabla: el fichero debe "
                                         "abarcar un solo año.");
        }
    }
    datos.bisiesto = datos.registros.size() == 8784;
    return datos;
}

Resultado<DatosClima> LeerClima(std::string_view texto) {
    // This reader only looks at the first two lines; the chosen function starts again from the
    // whole text, so that its line numbers are right.
    Lineas lineas(texto);
    const std::string_view primera = lineas.Siguiente().value_or("");
    if (ClaveEpw(primera) == "LOCATION") {
        return LeerEpw(texto);
    }
    if (primera.starts_with("Latitude")) {
        return LeerPvgis(texto);
    }
    // The first line of a TMY3 file holds the station's data and no fixed word, so it is
    // recognised by the second.
    if (lineas.Siguiente().value_or("").starts_with("Date (MM/DD/YYYY)")) {
        return LeerTmy3(texto);
    }
    return Resultado<DatosClima>::Error(
        "Formato de fichero de clima no reconocido: se admiten EPW, TMY3 y PVGIS horario (CSV).");
}

Resultado<DatosClima> AbrirClima(const std::filesystem::path& ruta) {
    // Opened first, then the open file is looked at: what is read is what was checked. Without
    // O_NONBLOCK, opening a FIFO with no writer would wait for ever; a FIFO or a device would
    // be read until its writer stops, perhaps never.
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return Resultado<DatosClima>::Error("No se puede abrir el fichero de clima " +
                                            ruta.string() + ": " + std::strerror(errno) + ".");
    }
    // Closes the descriptor on every way out below. It is created only after the open has
    // succeeded, so it never holds a negative one.
    struct Cierre {
        int fd;
        ~Cierre() { ::close(fd); }
    } cierre{fd};
    struct stat st {};
    // A directory also ends here, as it can be opened for reading but is not a regular file.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        return Resultado<DatosClima>::Error("El fichero de clima " + ruta.string() +
                                            " no es un fichero normal.");
    }
    // Back to blocking reads of a regular file.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // One byte more than allowed: if it gets filled, the file is too large, and this holds even if
    // the file grows while it is read.
    std::string texto(kTamanoMaximoClima + 1, '\0');
    std::size_t leidos = 0;
    // A read may return fewer bytes than asked for, so it goes on until the end of the file or a
    // full buffer.
    while (leidos < texto.size()) {
        const ssize_t n = ::read(fd, texto.data() + leidos, texto.size() - leidos);
        // Interrupted by a signal before reading anything: not an error, so it is tried again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return Resultado<DatosClima>::Error("Error al leer el fichero de clima " +
                                                ruta.string() + ": " + std::strerror(errno) + ".");
        }
        if (n == 0) {
            break;
        }
        leidos += static_cast<std::size_t>(n);
    }
    // Removes the zeros that were not overwritten, which the readers would otherwise take as part
    // of the last line.
    texto.resize(leidos);
    if (texto.size() > kTamanoMaximoClima) {
        return Resultado<DatosClima>::Error("El fichero de clima pasa de 16 MiB.");
    }
    // The views into `texto` are used while parsing; the record values and the place are stored as
    // numbers and so outlive it.
    return LeerClima(texto);
}

std::string AvisoComponentesDeducidas(const DatosClima& datos) {
    std::array<std::size_t, 4> cuantas{};
    for (const RegistroClima& r : datos.registros) {
        // The value of the enumeration is the index, so kNombres has to follow its order, with
        // position 0 for records where nothing was deduced.
        ++cuantas[static_cast<std::size_t>(r.deducida)];
    }
    static constexpr std::array<const char*, 4> kNombres{"", "la global", "la directa normal",
                                                         "la difusa"};
    std::string aviso;
    for (std::size_t i = 1; i < cuantas.size(); ++i) {
        if (cuantas[i] == 0) {
            continue;
        }
        // Three hours without global and one without diffuse give "3 horas sin la global; 1 hora
        // sin la difusa".
        aviso += (aviso.empty() ? "" : "; ") + std::to_string(cuantas[i]) +
                 (cuantas[i] == 1 ? " hora sin " : " horas sin ") + kNombres[i];
    }
    // An empty text means that no record needed a deduction.
    return aviso.empty() ? aviso
                         : "El fichero de clima no da todas las irradiancias: " + aviso +
                               ". Se deducen de las otras dos con la altura del sol (global = "
                               "directa normal · sen h + difusa).";
}

bool LugarAlejado(const DatosClima& datos, double latitud, double longitud) {
    // The difference is taken the short way round: 179.8 and -179.9 differ by 359.7, which the
    // remainder turns into 0.3, so they count as near.
    const double dLon = std::abs(std::remainder(datos.longitud - longitud, 360.0));
    // Degrees in each direction separately; a difference of exactly 1 is still near.
    return std::abs(datos.latitud - latitud) > 1.0 || dLon > 1.0;
}

} // namespace modelo
