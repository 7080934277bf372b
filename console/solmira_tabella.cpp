// SPDX-License-Identifier: GPL-3.0-or-later
// solmira-tabella [--orologio] [--orizzonte] [--csv] COMUNE ANNO: a year's almanac for one comune
// on standard output.
// Exit status: 0 done, 1 no such comune or several, 2 bad usage, 3 standard output not written,
// 4 an internal failure (the program's own data damaged).

#include "almanac/almanac_text.h"
#include "almanac/year_table.h"
#include "catalogue/commune_model.h"
#include "catalogue/commune_search.h"
#include "catalogue/qt_resources.h"
#include "catalogue/text_conversion.h"
#include "core/failure.h"
#include "data/loader.h"
#include "engine/calendar.h"
#include "engine/clock_offsets.h"
#include "terrain/horizon_store.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using namespace solmira;

enum Status { kDone = 0, kNoSuchCommune = 1, kBadUsage = 2, kNotWritten = 3, kDamaged = 4 };

constexpr const char* kUsage =
    "Uso: solmira-tabella [--orologio] [--orizzonte] [--csv] COMUNE ANNO\n"
    "\n"
    "Scrive la tabella dell'anno ANNO per il comune COMUNE: per ogni giorno inizio del\n"
    "crepuscolo civile, alba, mezzogiorno vero, tramonto, fine del crepuscolo, durata del giorno\n"
    "e sua variazione, in ora solare (UTC+1) come le mostra Solmira, o nell'ora degli orologi;\n"
    "poi i crepuscoli nautico e astronomico, l'azimut del sole all'alba e al tramonto (gradi da\n"
    "nord, in senso orario) e la sua altezza a mezzogiorno.\n"
    "\n"
    "  COMUNE  il comune come lo mostra l'elenco (\"ROMA (RM)\"), il suo nome con la provincia\n"
    "          (\"castelletto sopra ticino (no)\"), oppure un testo che ne indica uno solo, come\n"
    "          nella ricerca della finestra (\"forli\", \"bozen\")\n"
    "  ANNO    l'anno, con due cifre (00-29: 2000-2029, 30-99: 1930-1999) o da 100 a 9999\n"
    "  --orologio  l'ora degli orologi italiani, ora legale compresa; i giorni del cambio\n"
    "          dell'ora sono segnati. Prima del 12/12/1866 ogni comune ha il proprio tempo medio\n"
    "          locale; i luoghi divenuti italiani solo nel 1918-1924 (Bolzano, Trento, Trieste,\n"
    "          Gorizia, ...) seguono le regole italiane anche per gli anni precedenti\n"
    "  --orizzonte  anche il sole diretto sopra i monti intorno: primo e ultimo momento e ore\n"
    "          di sole diretto di ogni giorno, dall'orizzonte del comune calcolato sul modello\n"
    "          del terreno (SRTM) quando il programma lo ha; l'intestazione dice da dove viene\n"
    "          (con --csv anche lo standard error), o che l'orizzonte e' piatto\n"
    "  --csv   testo CSV (UTF-8, separatore \";\", virgola decimale, righe CR LF) invece delle\n"
    "          colonne allineate\n"
    "  --help  questo aiuto\n"
    "\n"
    "Uscita: 0 fatto, 1 comune sconosciuto o non univoco, 2 uso sbagliato, 3 scrittura\n"
    "dell'uscita non riuscita (disco pieno, uscita chiusa, ...), 4 errore interno (dati del\n"
    "programma danneggiati, orizzonti compresi).\n";

int usage_error(const std::string& what)
{
    std::fprintf(stderr, "solmira-tabella: %s (solmira-tabella --help per l'uso)\n", what.c_str());
    return kBadUsage;
}

int damaged(const std::string& what)
{
    std::fprintf(stderr, "solmira-tabella: dati interni danneggiati: %s\n", what.c_str());
    return kDamaged;
}

const char* write_failure_reason(int error)
{
    switch (error) {
        case ENOSPC:
            return "spazio esaurito sul dispositivo";
        case EBADF:
            return "l'uscita e' chiusa";
        case EIO:
            return "errore di lettura o scrittura del dispositivo";
        case EFBIG:
            return "file troppo grande";
#ifdef EDQUOT
        case EDQUOT:
            return "quota del disco esaurita";
#endif
        case EPIPE:
            return "chi leggeva l'uscita l'ha chiusa";
        case EINVAL:
            return "l'uscita non accetta testo";
        case 0:
            return "motivo sconosciuto";
        default:
            return std::strerror(error);
    }
}

// All of text on standard output, flushed, so that a full disk is found here and not lost at
// exit.
int write_out(std::string_view text)
{
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) return kDone;
    std::fprintf(stderr, "solmira-tabella: impossibile scrivere l'uscita: %s\n", write_failure_reason(errno));
    return kNotWritten;
}

// The year operand as the help describes it; why it is not one in why.
std::optional<int> read_year(const std::string& text, std::string& why)
{
    if (text.empty()) {
        why = "l'anno e' vuoto";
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

// The comune's name in the heading, taken from here alone.
// The comune by its full official name, with the province of its entry.
AlmanacHeading heading_of(const CommuneModel& communes, CommuneSearch& search, int row)
{
    const std::string entry = program_text(communes.entry(row));
    const std::size_t open = entry.rfind('(');
    AlmanacHeading heading;
    heading.commune = program_text(search.full_name(row));
    heading.province = open == std::string::npos ? std::string() : entry.substr(open + 1, entry.size() - open - 2);
    return heading;
}

// The list's entries as the window has them.
class ModelFiller : public EntrySink {
public:
    explicit ModelFiller(CommuneModel& model) : model_(model) {}
    void expect_entries(std::size_t count, std::size_t bytes) override { model_.reserve(count, bytes); }
    void append_entry(std::string_view text) override { model_.append(text); }

private:
    CommuneModel& model_;
};

// resources: the embedded texts, from the caller so that a test can hand it damaged ones.
int run(ResourceSource& resources)
{
    bool csv = false;
    bool clock_time = false;
    bool with_horizon = false;
    bool options_end = false;
    QStringList operands;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (const QString& a : args) {
        if (options_end || !a.startsWith(QLatin1Char('-')) || a == QLatin1String("-")) {
            operands.append(a);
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
        } else {
            return usage_error("opzione sconosciuta " + program_text(a));
        }
    }
    if (operands.isEmpty()) return usage_error("mancano il comune e l'anno");
    if (operands.size() == 1) {
        const bool digits = std::all_of(operands[0].begin(), operands[0].end(), [](QChar c) { return c.isDigit(); });
        return usage_error(digits ? "manca il comune prima dell'anno" : "manca l'anno dopo il comune");
    }
    if (operands.size() > 2)
        return usage_error("troppi argomenti (" + std::to_string(operands.size()) +
                           "): un nome con spazi va tra virgolette, come \"castelletto sopra ticino\"");
    if (operands[0].trimmed().isEmpty()) return usage_error("il comune e' vuoto");

    std::string why;
    const std::optional<int> year = read_year(program_text(operands[1]), why);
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

    const QString wanted = operands[0];
    CommuneSearch search(&communes);
    const CommuneSearch::Resolution named = search.resolve(wanted);
    const int row = named.row;
    if (row < 0) {
        const QVector<int>& found = named.candidates;
        if (found.isEmpty()) {
            std::fprintf(stderr, "solmira-tabella: nessun comune corrisponde a \"%s\"\n", program_text(wanted).c_str());
            return kNoSuchCommune;
        }
        std::string some;
        for (qsizetype i = 0; i < found.size() && i < 10; ++i)
            some += (i ? ", " : "") + program_text(communes.entry(found[i]));
        if (found.size() > 10) some += ", ...";
        std::fprintf(stderr, "solmira-tabella: \"%s\" indica %lld comuni: %s\n", program_text(wanted).c_str(),
                     static_cast<long long>(found.size()), some.c_str());
        return kNoSuchCommune;
    }

    const DatiPaese& place = module.tab_paesi[row + 1];
    std::optional<ClockOffsets> clock;
    if (clock_time) {
        try {
            clock.emplace(resources.fetch("ore", "stringa"));
        } catch (const Failure& f) {
            return damaged(f.description());
        }
    }
    // The comune's horizon among those the program carries (its record is its catalogue number).
    std::optional<Horizon> horizon;
    if (with_horizon) {
        try {
            for (StoredHorizon& s : decode_horizons(resources.fetch("orizzonti", "stringa")))
                if (s.record == row + 1) horizon = std::move(s.horizon);
        } catch (const Failure& f) {
            return damaged(f.description());
        }
    }
    const std::vector<AlmanacDay> days =
        year_table(module, place, *year, clock ? &*clock : nullptr, horizon ? &*horizon : nullptr);
    AlmanacHeading heading = heading_of(communes, search, row);
    if (with_horizon) heading.horizon = horizon_source_text(horizon ? &*horizon : nullptr);
    // A spreadsheet is seldom read from its top: the source said where the user looks too.
    if (with_horizon && csv) std::fprintf(stderr, "solmira-tabella: %s\n", heading.horizon.c_str());
    heading.latitude = place.lat;
    heading.longitude = place.long_;
    heading.year = *year;
    heading.clock_time = clock_time;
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
#endif
    QCoreApplication app(argc, argv);
    try {
        QtResources resources;
        return run(resources);
    } catch (const std::exception& e) {
        // Nothing a user types gets here: the tables and the arithmetic failed.
        std::fprintf(stderr, "solmira-tabella: errore interno: %s\n", e.what());
        return kDamaged;
    }
}
#endif
