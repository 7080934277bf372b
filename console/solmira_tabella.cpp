// SPDX-License-Identifier: GPL-3.0-or-later
// solmira-tabella [--luna] [--orologio] [--orizzonte] [--csv] COMUNE ANNO: a year's almanac of the
// Sun (or the Moon) for one comune, a locality or (--punto LAT,LON ANNO) any point of Italy, on
// standard output; solmira-tabella --scarica-terreno COMUNE fetches the elevation tiles of its
// horizon into the user's tile folder.
// Exit status: 0 done, 1 no such comune or several, 2 bad usage, 3 standard output not written,
// 4 an internal failure (the program's own data damaged), 5 a tile not fetched.

#include "almanac/almanac_text.h"
#include "almanac/calendar_file.h"
#include "almanac/moon_text.h"
#include "almanac/year_table.h"
#include "catalogue/commune_model.h"
#include "catalogue/commune_search.h"
#include "catalogue/places.h"
#include "catalogue/qt_resources.h"
#include "catalogue/text_conversion.h"
#include "core/failure.h"
#include "data/loader.h"
#include "data/place.h"
#include "data/point_text.h"
#include "engine/calendar.h"
#include "engine/clock_offsets.h"
#include "terrain/download/tile_download.h"
#include "terrain/source/horizon_source.h"
#include "terrain/source/place_horizon.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace {

using namespace solmira;

enum Status { kDone = 0, kNoSuchCommune = 1, kBadUsage = 2, kNotWritten = 3, kDamaged = 4, kNotFetched = 5 };

constexpr const char* kUsage =
    "Uso: solmira-tabella [--luna] [--orologio] [--orizzonte] [--csv] COMUNE ANNO\n"
    "     solmira-tabella [opzioni] --punto LAT,LON [--nome TESTO] ANNO\n"
    "     solmira-tabella --ics [--sole] COMUNE ANNO\n"
    "     solmira-tabella --scarica-terreno COMUNE\n"
    "\n"
    "Scrive la tabella dell'anno ANNO per il comune COMUNE: per ogni giorno inizio del\n"
    "crepuscolo civile, alba, mezzogiorno vero, tramonto, fine del crepuscolo, durata del giorno\n"
    "e sua variazione, in ora solare (UTC+1) come le mostra Solmira, o nell'ora degli orologi;\n"
    "poi i crepuscoli nautico e astronomico, l'azimut del sole all'alba e al tramonto (gradi da\n"
    "nord, in senso orario) e la sua altezza a mezzogiorno.\n"
    "\n"
    "  COMUNE  il comune come lo mostra l'elenco (\"ROMA (RM)\"), il suo nome con la provincia\n"
    "          (\"castelletto sopra ticino (no)\"), oppure un testo che ne indica uno solo, come\n"
    "          nella ricerca della finestra (\"forli\", \"bozen\"); anche una frazione o un ex\n"
    "          comune (\"viganella\"), per il suo punto\n"
    "  --punto LAT,LON  un punto qualsiasi dell'Italia invece del comune, in gradi decimali con il\n"
    "          punto, virgola in mezzo (--punto 46.05173,8.19374); tra virgolette anche come lo\n"
    "          danno mappe e GPS (\"46°03'06\"N 8°11'37\"E\"). L'intestazione nomina il comune il cui\n"
    "          punto, o quello di una sua localita', e' il piu' vicino\n"
    "  --nome TESTO  il nome del punto nell'intestazione\n"
    "  ANNO    l'anno, con due cifre (00-29: 2000-2029, 30-99: 1930-1999) o da 100 a 9999\n"
    "  --orologio  l'ora degli orologi italiani, ora legale compresa; i giorni del cambio\n"
    "          dell'ora sono segnati. Prima del 12/12/1866 ogni comune ha il proprio tempo medio\n"
    "          locale; i luoghi divenuti italiani solo nel 1918-1924 (Bolzano, Trento, Trieste,\n"
    "          Gorizia, ...) seguono le regole italiane anche per gli anni precedenti\n"
    "  --ics   un calendario iCalendar (RFC 5545, orari UTC) delle fasi principali della luna\n"
    "          dell'anno, da importare nel telefono o nel calendario; con --sole anche l'alba e il\n"
    "          tramonto di ogni giorno nel comune\n"
    "  --luna  la luna invece del sole: sorge, culmina e tramonta, parte illuminata, fasi\n"
    "          principali con l'ora, ascendente o discendente\n"
    "  --orizzonte  anche il sole diretto sopra i monti intorno: primo e ultimo momento e ore\n"
    "          di sole diretto di ogni giorno, dall'orizzonte del comune calcolato sul modello\n"
    "          del terreno (SRTM) quando il programma lo ha, o come la finestra dalle tessere\n"
    "          SRTM della cartella Terreno dei dati di Solmira; l'intestazione dice da dove viene\n"
    "          (con --csv anche lo standard error), o che l'orizzonte è piatto\n"
    "  --csv   testo CSV (UTF-8, separatore \";\", virgola decimale, righe CR LF) invece delle\n"
    "          colonne allineate\n"
    "  --scarica-terreno  scarica da Internet i tile di elevazione (SRTM, 30 m) che servono\n"
    "          all'orizzonte del comune, nella cartella Terreno dei dati di Solmira; una riga per\n"
    "          tile sullo standard error. Il solo caso in cui il programma usa la rete\n"
    "  --help  questo aiuto\n"
    "\n"
    "Uscita: 0 fatto, 1 comune sconosciuto o non univoco, 2 uso sbagliato, 3 scrittura\n"
    "dell'uscita non riuscita (disco pieno, uscita chiusa, ...), 4 errore interno (dati del\n"
    "programma danneggiati, orizzonti compresi), 5 un tile non scaricato.\n";

// Writes all of text to the stream, or returns false with errno set. A Windows console is given
// the text as UTF-16, which it shows whatever its code page; a file or a pipe gets the UTF-8
// bytes, the same as on Linux.
bool write_all(std::FILE* stream, std::string_view text)
{
#ifdef _WIN32
    const HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode)) {
        std::fflush(stream);
        if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a file's mark, not for the eye
        std::wstring wide;
        if (!text.empty()) {
            const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
            wide.resize(static_cast<std::size_t>(std::max(size, 0)));
            MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
        }
        // In pieces, as old consoles take no more than some kilobytes a call; a pair of
        // surrogates is not split.
        constexpr std::size_t kPiece = 8192;
        for (std::size_t at = 0; at < wide.size();) {
            std::size_t count = std::min(kPiece, wide.size() - at);
            if (at + count < wide.size() && IS_HIGH_SURROGATE(wide[at + count - 1])) --count;
            DWORD written = 0;
            if (!WriteConsoleW(handle, wide.data() + at, static_cast<DWORD>(count), &written, nullptr) ||
                written == 0) {
                errno = EIO;
                return false;
            }
            at += written;
        }
        return true;
    }
    SetLastError(ERROR_SUCCESS);
#endif
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0) return true;
#ifdef _WIN32
    // The C library calls a pipe whose reader has gone an invalid argument; the system knows better.
    const DWORD error = GetLastError();
    if (error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED) errno = EPIPE;
#endif
    return false;
}

// A line on standard error, formatted as by printf.
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void print_error(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(static_cast<std::size_t>(std::max(size, 0)) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    text.pop_back();
    write_all(stderr, text);
}

int usage_error(const std::string& what)
{
    print_error("solmira-tabella: %s (solmira-tabella --help per l'uso)\n", what.c_str());
    return kBadUsage;
}

int damaged(const std::string& what)
{
    print_error("solmira-tabella: dati interni danneggiati: %s\n", what.c_str());
    return kDamaged;
}

const char* write_failure_reason(int error)
{
    switch (error) {
        case ENOSPC:
            return "spazio esaurito sul dispositivo";
        case EBADF:
            return "l'uscita è chiusa";
        case EIO:
            return "errore di lettura o scrittura del dispositivo";
        case EFBIG:
            return "file troppo grande";
#ifdef EDQUOT
        case EDQUOT:
            return "quota del disco esaurita";
#endif
        case EINVAL:
            return "l'uscita non accetta testo";
        case 0:
            return "motivo sconosciuto";
        default:
            return std::strerror(error);
    }
}

// All of text on standard output, flushed, so that a full disk is found here and not lost at
// exit. A reader that has gone (head, a closed pager) is no fault to tell anyone of.
int write_out(std::string_view text)
{
    if (write_all(stdout, text)) return kDone;
    const int error = errno;
    if (error != EPIPE)
        print_error("solmira-tabella: impossibile scrivere l'uscita: %s\n", write_failure_reason(error));
    return kNotWritten;
}

// The year operand as the help describes it; why it is not one in why.
std::optional<int> read_year(const std::string& text, std::string& why)
{
    if (text.empty()) {
        why = "l'anno è vuoto";
    } else if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        why = "sono ammesse solo cifre";
    } else if (text.size() == 1) {
        why = "servono due cifre (00-29: 2000-2029, 30-99: 1930-1999) o l'anno intero da 100 a 9999";
    } else if (text.size() > 4) {
        why = "l'anno va da 100 a 9999";
    } else if (text.size() > 2 && std::stoi(text) < 100) {
        why = "con tre o quattro cifre l'anno va da 100 a 9999";
    } else {
        try {
            return read_date("01/01/" + text).year;  // the window's reading of the year field
        } catch (const Failure& f) {
            why = f.description();
        }
    }
    return std::nullopt;
}

// The place's horizon as the year's window has it: the comune's embedded one for its own point,
// else one computed from the user's tiles in the folder the window reads them from (each file
// left out named on standard error), else none. failure is set when the embedded horizons are
// damaged.
HorizonAnswer horizon_of(ResourceSource& resources, const Place& place, std::string& failure)
{
    HorizonSource source(resources);
    PlaceHorizons horizons(source);
    const int key = horizons.key(place);
    std::optional<HorizonAnswer> answer;
    QEventLoop loop;
    QObject::connect(&source, &HorizonSource::files_refused, &source, [&source](const QStringList& messages) {
        for (const QString& m : messages) print_error("solmira-tabella: %s\n", program_text(m).c_str());
        print_error(
            "solmira-tabella: i file della cartella \"%s\" che non sono tessere valide restano da parte; gli "
            "altri si usano\n",
            program_text(QDir::toNativeSeparators(source.folder())).c_str());
    });
    QObject::connect(&source, &HorizonSource::horizon_ready, &loop, [&](int ready, const HorizonAnswer& a) {
        if (ready != key) return;
        answer = a;
        loop.quit();
    });
    answer = horizons.request(place);
    failure = source.embedded_failure();
    if (!answer && failure.empty()) loop.exec();
    return answer ? *answer : HorizonAnswer{};
}

// The list's entries as the window has them.
class ModelFiller : public EntrySink {
public:
    explicit ModelFiller(CommuneModel& model) : model_(model) {}
    void expect_entries(std::size_t count, std::size_t bytes) override { model_.reserve(count, bytes); }
    void append_entry(std::string_view text) override { model_.append(text); }

private:
    // Not owned: the model must outlive the filler, as it does in run(), where the filler lives
    // only inside the loading block.
    CommuneModel& model_;
};

// Fetches the tiles the comune's horizon reaches into the user's folder, a line each on standard
// error.
int fetch_terrain(const DatiPaese& place)
{
    const QString folder = user_terrain_folder(true);
    if (folder.isEmpty()) {
        std::fprintf(stderr, "solmira-tabella: non c'e' una cartella per i dati dell'utente\n");
        return kNotFetched;
    }
    const std::vector<TileCorner> tiles =
        tiles_around(place.lat, place.long_, HorizonSettings{}.max_distance_m / 1000.0);
    TileDownload download(tiles, {terrain_address(), folder, work_folder_beside(folder)});
    std::fprintf(stderr, "solmira-tabella: %d tile da %s in %s\n", static_cast<int>(tiles.size()),
                 program_text(terrain_address()).c_str(), program_text(QDir::toNativeSeparators(folder)).c_str());
    QObject::connect(&download, &TileDownload::tile_done, [](const TileDownload::TileResult& r) {
        const std::string name = program_text(tile_address({}, r.corner).fileName().chopped(7));
        const char* what = "";
        switch (r.outcome) {
            case TileDownload::Outcome::saved:
                what = "scaricato";
                break;
            case TileDownload::Outcome::present:
                what = "c'era gia'";
                break;
            case TileDownload::Outcome::sea:
                what = "mare aperto, nessun dato";
                break;
            case TileDownload::Outcome::failed:
                what = "non scaricato: ";
                break;
            case TileDownload::Outcome::cancelled:
                what = "annullato";
                break;
        }
        std::fprintf(stderr, "solmira-tabella: %s: %s%s\n", name.c_str(), what,
                     r.outcome == TileDownload::Outcome::failed ? program_text(r.message).c_str() : "");
    });
    QEventLoop loop;
    QObject::connect(&download, &TileDownload::finished, &loop, &QEventLoop::quit);
    download.start();
    loop.exec();
    return download.succeeded() ? kDone : kNotFetched;
}

// resources: the embedded texts, from the caller so that a test can hand it damaged ones.
int run(ResourceSource& resources)
{
    bool csv = false;
    bool clock_time = false;
    bool with_horizon = false;
    bool moon = false;
    bool ics = false;
    bool with_sun = false;
    bool fetch = false;
    bool options_end = false;
    std::optional<QString> point_option, name_option;
    QStringList operands;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (options_end || !a.startsWith(QLatin1Char('-')) || a == QLatin1String("-")) {
            operands.append(a);
        } else if (a == QLatin1String("--punto") || a == QLatin1String("--nome")) {
            // The value is the next argument whatever it is: a point may begin with a minus.
            if (i + 1 >= args.size()) return usage_error(program_text(a) + " senza valore");
            (a == QLatin1String("--punto") ? point_option : name_option) = args[++i];
        } else if (a.startsWith(QLatin1String("--punto="))) {
            point_option = a.mid(8);
        } else if (a.startsWith(QLatin1String("--nome="))) {
            name_option = a.mid(7);
        } else if (a == QLatin1String("--")) {
            options_end = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            return write_out(kUsage);
        } else if (a == QLatin1String("--csv")) {
            csv = true;
        } else if (a == QLatin1String("--orologio")) {
            clock_time = true;
        } else if (a == QLatin1String("--orizzonte")) {
            with_horizon = true;
        } else if (a == QLatin1String("--luna")) {
            moon = true;
        } else if (a == QLatin1String("--ics")) {
            ics = true;
        } else if (a == QLatin1String("--sole")) {
            with_sun = true;
        } else if (a == QLatin1String("--scarica-terreno")) {
            fetch = true;
        } else {
            return usage_error("opzione sconosciuta " + program_text(a));
        }
    }
    if (with_sun && !ics) return usage_error("--sole vale solo con --ics");
    if (ics && (csv || moon || with_horizon || clock_time))
        return usage_error("--ics scrive un calendario a se': non si unisce a --csv, --luna, --orizzonte, --orologio");
    if (name_option && !point_option) return usage_error("--nome vale solo con --punto");
    std::optional<PointReading> point;
    if (point_option) {
        point = read_point(program_text(*point_option));
        if (point_option->trimmed().isEmpty()) return usage_error("--punto senza coordinate");
        if (!*point) return usage_error("punto \"" + program_text(*point_option) + "\" non valido: " + point->error);
        if (name_option && name_option->trimmed().isEmpty()) return usage_error("il nome del punto è vuoto");
        // The point stands for the comune: the operands are the year alone.
        if (fetch && !operands.isEmpty()) return usage_error("con --scarica-terreno e --punto non si indica altro");
        if (!fetch && operands.size() != 1)
            return usage_error(operands.isEmpty() ? "manca l'anno dopo il punto"
                                                  : "con --punto si indica il solo anno, non il comune");
        operands.prepend(QString());
    }
    if (fetch && !point && operands.size() != 1)
        return usage_error(operands.isEmpty() ? "manca il comune" : "con --scarica-terreno si indica il solo comune");
    if (operands.isEmpty()) return usage_error("mancano il comune e l'anno");
    if (operands.size() == 1 && !fetch) {
        const bool digits = std::all_of(operands[0].begin(), operands[0].end(), [](QChar c) { return c.isDigit(); });
        return usage_error(digits ? "manca il comune prima dell'anno" : "manca l'anno dopo il comune");
    }
    if (operands.size() > 2)
        return usage_error("troppi argomenti (" + std::to_string(operands.size()) +
                           "): un nome con spazi va tra virgolette, come \"castelletto sopra ticino\"");
    if (!point && operands[0].trimmed().isEmpty()) return usage_error("il comune è vuoto");

    std::string why;
    const std::optional<int> year = fetch ? std::optional<int>(0) : read_year(program_text(operands[1]), why);
    if (!year) return usage_error("anno \"" + program_text(operands[1]) + "\" non valido: " + why);

    Module1 module;
    CommuneModel communes;
    try {
        ModelFiller list(communes);
        carica_dati(module, list, resources);
        communes.publish();
    } catch (const Failure& f) {
        return damaged(f.description());
    }

    CommuneSearch search(&communes);
    const PlaceMaker places(communes, search, module);
    std::optional<Place> chosen;
    if (point) {
        chosen = places.point(*point->latitude, *point->longitude, name_option ? program_text(*name_option) : "");
        if (chosen->record <= 0) return damaged("nessun comune nel catalogo");
    }
    const QString wanted = operands[0];
    const CommuneSearch::Resolution named = point ? CommuneSearch::Resolution{} : search.resolve(wanted);
    const int row = point ? chosen->row() : named.row;
    // A name not found may be a locality's that its damaged text kept back.
    if (row < 0 && !search.localities_failure().empty()) return damaged(search.localities_failure());
    if (row < 0 && !named.locality_candidates.isEmpty()) {
        const QVector<int>& found = named.locality_candidates;
        std::string some;
        for (qsizetype i = 0; i < found.size() && i < 10; ++i) {
            const Locality& l = *search.locality(found[i]);
            some += (i ? ", " : "") + program_text(communes.entry(l.record - 1)) + " \u2013 " + l.name;
        }
        if (found.size() > 10) some += ", ...";
        std::fprintf(stderr, "solmira-tabella: \"%s\" indica %lld localita': %s\n", program_text(wanted).c_str(),
                     static_cast<long long>(found.size()), some.c_str());
        return kNoSuchCommune;
    }
    if (row < 0) {
        const QVector<int>& found = named.candidates;
        if (found.isEmpty()) {
            print_error("solmira-tabella: nessun comune corrisponde a \"%s\"\n", program_text(wanted).c_str());
            return kNoSuchCommune;
        }
        std::string some;
        for (qsizetype i = 0; i < found.size() && i < 10; ++i)
            some += (i ? ", " : "") + program_text(communes.entry(found[i]));
        if (found.size() > 10) some += ", ...";
        print_error("solmira-tabella: \"%s\" indica %lld comuni: %s\n", program_text(wanted).c_str(),
                    static_cast<long long>(found.size()), some.c_str());
        return kNoSuchCommune;
    }

    // A locality with a point of its own is answered for there; the other names of a comune's
    // point are the comune's point.
    if (!chosen) {
        const Locality* locality = search.locality(named.locality);
        chosen = locality ? places.locality(*locality) : places.commune(row);
    }
    DatiPaese place;
    place.lat = static_cast<float>(chosen->latitude);
    place.long_ = static_cast<float>(std::fabs(chosen->longitude));
    if (fetch) return fetch_terrain(place);
    std::optional<ClockOffsets> clock;
    if (clock_time) {
        try {
            clock.emplace(resources.fetch("ore", "stringa"));
        } catch (const Failure& f) {
            return damaged(f.description());
        }
    }
    std::optional<Horizon> horizon;
    QString horizon_line;
    if (with_horizon) {
        std::string failure;
        HorizonAnswer answer = horizon_of(resources, *chosen, failure);
        if (!failure.empty()) return damaged(failure);
        horizon = std::move(answer.horizon);
        horizon_line = answer.source;
    }
    AlmanacHeading heading;
    heading.commune = place_title(*chosen);
    // The comune's province stands beside its name; a place's is inside its title.
    if (chosen->kind == PlaceKind::commune) heading.province = chosen->province;
    if (with_horizon) heading.horizon = program_text(horizon_line);
    // A spreadsheet is seldom read from its top: the source said where the user looks too.
    if (with_horizon && csv) print_error("solmira-tabella: %s\n", heading.horizon.c_str());
    heading.latitude = place.lat;
    heading.longitude = place.long_;
    heading.year = *year;
    heading.clock_time = clock_time;
    if (ics) {
        const std::vector<MoonDay> nights = moon_table(place, *year);
        std::vector<AlmanacDay> sun;
        if (with_sun) sun = year_table(module, place, *year);
        const std::string name =
            heading.province.empty() ? heading.commune : heading.commune + " (" + heading.province + ")";
        return write_out(calendar_file(nights, {name, *year, with_sun ? &sun : nullptr}));
    }
    if (moon) {
        const std::vector<MoonDay> nights =
            moon_table(place, *year, clock ? &*clock : nullptr, horizon ? &*horizon : nullptr);
        return write_out(csv ? moon_csv(nights, heading) : moon_plain(nights, heading));
    }
    const std::vector<AlmanacDay> days =
        year_table(module, place, *year, clock ? &*clock : nullptr, horizon ? &*horizon : nullptr);
    return write_out(csv ? almanac_csv(days, heading) : almanac_plain(days, heading));
}

}  // namespace

// A test compiles this file without main, to call run() itself.
#ifndef SOLMIRA_TABELLA_NO_MAIN
int main(int argc, char** argv)
{
#ifdef _WIN32
    // The output is made with its own line ends; text mode would turn each LF into CR LF again.
    _setmode(_fileno(stdout), _O_BINARY);
#else
    // A reader that closes the pipe early is a write error like any other, not the end.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    QCoreApplication app(argc, argv);
    // The window's name: its data folder, where the user's terrain tiles are, is the same.
    QCoreApplication::setApplicationName(QStringLiteral("solmira"));
    try {
        QtResources resources;
        return run(resources);
    } catch (const std::exception& e) {
        // Nothing a user types gets here: the tables and the arithmetic failed.
        print_error("solmira-tabella: errore interno: %s\n", e.what());
        return kDamaged;
    }
}
#endif
