// Zones through cctz, which reads the system's compiled tz files and follows their rule for the
// years after the last listed change; the list of names from the same directory.
#include "modelo/sol/HusoHorario.h"

#include "modelo/sol/Sol.h"
#include "modelo/texto/LecturaValores.h"

#include <cctz/civil_time.h>
#include <cctz/time_zone.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace modelo {

namespace {

namespace fs = std::filesystem;

// Turns local civil time into UTC and back for a zone that is either a name in the system's tz
// directory or a fixed number of minutes. Leer is the way in from text: it looks a name up in the
// sorted list of NombresHusos and has cctz load it, or parses an offset and leaves the range to
// Fijo. The object keeps just the name or the minutes, and the conversions ask ZonaDe for the cctz
// zone on every call. Of those conversions, AUtc alone can refuse its input.
fs::path DirectorioZonas() {
    // cctz looks in the same place.
    const char* tzdir = std::getenv("TZDIR");
    // A TZDIR that is set but empty counts as unset. The null test must come first, since getenv
    // gives null for a missing variable.
    return tzdir && *tzdir ? fs::path(tzdir) : fs::path("/usr/share/zoneinfo");
}

// Tells compiled zones from the text tables, such as zone.tab, that share the directory: a
// compiled file begins with these four bytes. A file that cannot be opened or is shorter fails the
// read and gives false.
bool EsFicheroZona(const fs::path& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    char magia[4] = {};
    return f.read(magia, 4) && std::string_view(magia, 4) == "TZif";
}

std::vector<std::string> LeerNombres() {
    std::vector<std::string> nombres;
    const fs::path raiz = DirectorioZonas();
    std::error_code ec;
    auto it =
        fs::recursive_directory_iterator(raiz, fs::directory_options::skip_permission_denied, ec);
    // A missing directory sets ec and leaves the list empty; an error later in the walk ends it
    // and keeps the names found so far.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const fs::path relativa = it->path().lexically_relative(raiz);
        const std::string nombre = relativa.generic_string();
        // Kept apart from ec, so an entry whose status cannot be read is passed over instead of
        // ending the walk.
        std::error_code ec2;
        if (it->is_directory(ec2)) {
            // Copies of the whole database under other rules (leap seconds, POSIX names).
            if (it.depth() == 0 && (nombre == "posix" || nombre == "right")) {
                // The continue below skips just the directory's own entry; without this call the
                // walk would still go down into it.
                it.disable_recursion_pending();
            }
            continue;
        }
        // The machine's own zone and the placeholder zone are not places.
        if (nombre == "localtime" || nombre == "posixrules" || nombre == "Factory") {
            continue;
        }
        // The test follows symbolic links, so a zone that is a link to another file is listed
        // under its own name too.
        if (it->is_regular_file(ec2) && EsFicheroZona(it->path())) {
            nombres.push_back(nombre);
        }
    }
    // The walk comes in no set order, and Leer's binary search needs a sorted list.
    std::sort(nombres.begin(), nombres.end());
    return nombres;
}

// Both sides count whole seconds from 1970-01-01 00:00:00 UTC, so the number passes over
// unchanged.
cctz::time_point<cctz::seconds> PuntoDe(InstanteUtc i) {
    return cctz::time_point<cctz::seconds>(cctz::seconds(i.segundos));
}

InstanteUtc InstanteDe(cctz::time_point<cctz::seconds> p) {
    return {static_cast<std::int64_t>(p.time_since_epoch().count())};
}

FechaHora FechaDe(const cctz::civil_second& c) {
    return {static_cast<int>(c.year()), c.month(), c.day(), c.hour(), c.minute(), c.second()};
}

std::string TextoFecha(const FechaHora& f) {
    // Three ints of up to 11 characters, two slashes and the terminator need 36 bytes, so even the
    // out-of-range fields that AUtc reports fit.
    char texto[48];
    std::snprintf(texto, sizeof texto, "%02d/%02d/%04d", f.dia, f.mes, f.anio);
    return texto;
}

std::string TextoHora(const FechaHora& f) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%02d:%02d:%02d", f.hora, f.minuto, f.segundo);
    return texto;
}

// AUtc needs this test because cctz carries wrong fields over instead of refusing them: 31 April
// would become 1 May. The month is tested first, so DiasDelMes is asked about months 1 to 12 only.
bool FechaHoraValida(const FechaHora& f) {
    return f.mes >= 1 && f.mes <= 12 && f.dia >= 1 && f.dia <= DiasDelMes(f.anio, f.mes) &&
           f.hora >= 0 && f.hora <= 23 && f.minuto >= 0 && f.minuto <= 59 && f.segundo >= 0 &&
           f.segundo <= 59;
}

// "+H", "-HH", "+HH:MM": minutes east of UTC.
std::optional<int> LeerDesfase(std::string_view texto) {
    if (texto.size() < 2 || (texto[0] != '+' && texto[0] != '-')) {
        return std::nullopt;
    }
    const int signo = texto[0] == '-' ? -1 : 1;
    texto.remove_prefix(1);
    const std::size_t dosPuntos = texto.find(':');
    // Without a colon dosPuntos is npos, so the whole rest is the hours and the minutes are taken
    // as "00".
    const std::string_view horas = texto.substr(0, dosPuntos);
    const std::string_view minutos =
        dosPuntos == std::string_view::npos ? std::string_view("00") : texto.substr(dosPuntos + 1);
    // "+5:" fails for its empty minutes and "+-5" for its second sign. These tests are also what
    // lets LeerEntero be dereferenced below without a check.
    if (horas.empty() || horas.size() > 2 || minutos.size() != 2 ||
        !std::all_of(horas.begin(), horas.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        !std::all_of(minutos.begin(), minutos.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const int h = *LeerEntero(horas);
    const int m = *LeerEntero(minutos);
    // The hours are not limited here: "+99:00" gives 5940 minutes, which Fijo refuses, so Leer can
    // tell a badly written offset from one out of range.
    if (m > 59) {
        return std::nullopt;
    }
    // The sign applies to hours and minutes together: "-3:30" is -(180 + 30) = -210, not -150.
    return signo * (h * 60 + m);
}

} // namespace

const std::vector<std::string>& NombresHusos() {
    // Filled on the first call and kept until the program ends, so a later change of TZDIR or of
    // the files goes unnoticed.
    static const std::vector<std::string> nombres = LeerNombres();
    return nombres;
}

// Both limits are admitted, -720 and 840 minutes. The name stays empty, which is what marks the
// zone as fixed.
Resultado<HusoHorario> HusoHorario::Fijo(int minutos) {
    if (minutos < kDesfaseMinimoMinutos || minutos > kDesfaseMaximoMinutos) {
        return Resultado<HusoHorario>::Error(
            "El desfase de un huso fijo debe estar entre UTC-12:00 y UTC+14:00.");
    }
    HusoHorario h;
    h.minutos_ = minutos;
    return h;
}

Resultado<HusoHorario> HusoHorario::Leer(std::string_view texto) {
    // Plain "UTC" has no sign after it, so it goes on to the list of names. The sign stays in the
    // text handed to LeerDesfase.
    if (texto.starts_with("UTC+") || texto.starts_with("UTC-")) {
        const std::optional<int> minutos = LeerDesfase(texto.substr(3));
        if (!minutos) {
            return Resultado<HusoHorario>::Error("Desfase horario mal escrito: \"" +
                                                 std::string(texto) +
                                                 "\" (se espera, por ejemplo, UTC+05:30).");
        }
        Resultado<HusoHorario> h = Fijo(*minutos);
        // Fijo's message is replaced by one that quotes the text as written.
        if (!h) {
            return Resultado<HusoHorario>::Error(
                "Desfase horario fuera de UTC-12:00 a UTC+14:00: \"" + std::string(texto) + "\".");
        }
        return h;
    }
    const std::vector<std::string>& nombres = NombresHusos();
    // Tested after the offsets, so fixed zones can still be read on a system without the database.
    if (nombres.empty()) {
        return Resultado<HusoHorario>::Error(
            "No se encuentra la base de datos de husos horarios del sistema (tzdata).");
    }
    const std::string nombre(texto);
    cctz::time_zone zona;
    // The name must match the list exactly, capitals included, whatever else cctz might accept.
    // The loaded zone itself is dropped; this proves that it loads, which ZonaDe relies on later.
    if (!std::binary_search(nombres.begin(), nombres.end(), nombre) ||
        !cctz::load_time_zone(nombre, &zona)) {
        return Resultado<HusoHorario>::Error("Huso horario desconocido: \"" + nombre + "\".");
    }
    HusoHorario h;
    h.nombre_ = nombre;
    return h;
}

std::string HusoHorario::Texto() const {
    if (!EsFijo()) {
        return nombre_;
    }
    // The sign is taken off first, or the division and the remainder would both carry it: -210
    // gives 3 and 30, written "UTC-03:30". Zero is written "UTC+00:00".
    const int m = minutos_ < 0 ? -minutos_ : minutos_;
    char texto[16];
    std::snprintf(texto, sizeof texto, "UTC%c%02d:%02d", minutos_ < 0 ? '-' : '+', m / 60, m % 60);
    return texto;
}

namespace {

// The empty name selects the offset, so a default HusoHorario is UTC. cctz wants seconds: 330
// minutes become 19800.
cctz::time_zone ZonaDe(const std::string& nombre, int minutos) {
    if (nombre.empty()) {
        return cctz::fixed_time_zone(cctz::seconds(minutos * 60));
    }
    cctz::time_zone zona;
    cctz::load_time_zone(nombre, &zona); // cached; known to load since Leer
    return zona;
}

cctz::civil_second CivilDe(const FechaHora& f) {
    return cctz::civil_second(f.anio, f.mes, f.dia, f.hora, f.minuto, f.segundo);
}

} // namespace

// Fields are not checked here, unlike in AUtc: cctz carries hour 24 over and classes it as 0:00 of
// the next day.
TipoHoraLocal HusoHorario::Clasificar(const FechaHora& local) const {
    switch (ZonaDe(nombre_, minutos_).lookup(CivilDe(local)).kind) {
    case cctz::time_zone::civil_lookup::SKIPPED:
        return TipoHoraLocal::Inexistente;
    case cctz::time_zone::civil_lookup::REPEATED:
        return TipoHoraLocal::Repetida;
    case cctz::time_zone::civil_lookup::UNIQUE:
        break;
    }
    return TipoHoraLocal::Unica;
}

Resultado<InstanteUtc> HusoHorario::AUtc(const FechaHora& local, Ocurrencia ocurrencia) const {
    if (!FechaHoraValida(local)) {
        return Resultado<InstanteUtc>::Error("La fecha u hora " + TextoFecha(local) + " " +
                                             TextoHora(local) + " no existe.");
    }
    const cctz::time_zone zona = ZonaDe(nombre_, minutos_);
    const cctz::time_zone::civil_lookup l = zona.lookup(CivilDe(local));
    switch (l.kind) {
    case cctz::time_zone::civil_lookup::SKIPPED: {
        // The gap runs from the change read on the old clock to the same instant on the new.
        const FechaHora desde = FechaDe(zona.lookup(l.trans - cctz::seconds(1)).cs + 1);
        const FechaHora hasta = FechaDe(zona.lookup(l.trans).cs);
        return Resultado<InstanteUtc>::Error("La hora " + TextoHora(local) + " del " +
                                             TextoFecha(local) + " no existe en " + Texto() +
                                             ": al cambiar la hora los relojes pasan de " +
                                             TextoHora(desde) + " a " + TextoHora(hasta) + ".");
    }
    case cctz::time_zone::civil_lookup::REPEATED:
        // pre applies the offset from before the change and post the one after it. For 02:30 on
        // Madrid's October change, pre is 00:30 UTC and post 01:30 UTC.
        return InstanteDe(ocurrencia == Ocurrencia::Primera ? l.pre : l.post);
    case cctz::time_zone::civil_lookup::UNIQUE:
        break;
    }
    // For a unique time cctz gives the same instant in pre, trans and post.
    return InstanteDe(l.pre);
}

// Every instant has one local time, so nothing is refused. The result does not say which of two
// repeated hours it is: to get the same instant back from AUtc, the caller must supply the
// Ocurrencia.
FechaHora HusoHorario::ALocal(InstanteUtc instante) const {
    return FechaDe(ZonaDe(nombre_, minutos_).lookup(PuntoDe(instante)).cs);
}

int HusoHorario::DesfaseSegundos(InstanteUtc instante) const {
    return ZonaDe(nombre_, minutos_).lookup(PuntoDe(instante)).offset;
}

} // namespace modelo
