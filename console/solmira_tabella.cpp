// SPDX-License-Identifier: GPL-3.0-or-later
// solmira-tabella [--orologio] [--csv] COMUNE ANNO: a year's almanac for one comune on standard
// output.
// Exit status: 0 done, 1 no such comune or several, 2 bad usage.

#include "core/failure.h"
#include "data/loader.h"
#include "engine/almanac_text.h"
#include "engine/calendar.h"
#include "engine/clock_offsets.h"
#include "engine/year_table.h"
#include "ui/commune_model.h"
#include "ui/commune_search.h"
#include "ui/qt_resources.h"
#include "ui/text_conversion.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <optional>
#include <string>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using namespace solmira;

constexpr const char* kUsage =
    "Uso: solmira-tabella [--orologio] [--csv] COMUNE ANNO\n"
    "\n"
    "Scrive la tabella dell'anno ANNO per il comune COMUNE: per ogni giorno inizio del\n"
    "crepuscolo civile, alba, mezzogiorno vero, tramonto, fine del crepuscolo, durata del giorno\n"
    "e sua variazione, in ora solare (UTC+1) come le mostra Solmira, o nell'ora degli orologi.\n"
    "\n"
    "  COMUNE  il comune come lo mostra l'elenco (\"ROMA (RM)\"), oppure un testo che ne indica\n"
    "          uno solo, come nella ricerca della finestra (\"forli\", \"bozen\")\n"
    "  ANNO    l'anno, con due cifre (00-29: 2000-2029, 30-99: 1930-1999) o da 100 a 9999\n"
    "  --orologio  l'ora che segnavano gli orologi italiani (ora legale compresa, anche negli anni\n"
    "          passati); i giorni del cambio dell'ora sono segnati\n"
    "  --csv   testo CSV (UTF-8, separatore \";\", righe CR LF) invece delle colonne allineate\n"
    "  --help  questo aiuto\n"
    "\n"
    "Uscita: 0 fatto, 1 comune sconosciuto o non univoco, 2 uso sbagliato.\n";

int usage_error(const std::string& what)
{
    std::fprintf(stderr, "solmira-tabella: %s (solmira-tabella --help per l'uso)\n", what.c_str());
    return 2;
}

// The list's entries as the window has them.
class ListCollector : public Toolkit {
public:
    explicit ListCollector(CommuneModel& model) : model_(model) {}
    std::int16_t selection_index() override { return -1; }
    void append_locality(std::string_view text) override { model_.append(text); }
    void expect_localities(std::size_t count, std::size_t bytes) override { model_.reserve(count, bytes); }
    void message_box(std::string_view, int, std::optional<std::string_view>) override {}

private:
    CommuneModel& model_;
};

}  // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    // The output is made with its own line ends; text mode would turn each LF into CR LF again.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    QCoreApplication app(argc, argv);
    bool csv = false;
    bool clock_time = false;
    QStringList operands;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (const QString& a : args) {
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == QLatin1String("--csv"))
            csv = true;
        else if (a == QLatin1String("--orologio"))
            clock_time = true;
        else if (a.startsWith(QLatin1String("--")))
            return usage_error("opzione sconosciuta " + program_text(a));
        else
            operands.append(a);
    }
    if (operands.size() != 2) return usage_error("servono il comune e l'anno");

    int year = 0;
    try {
        year = read_date("01/01/" + program_text(operands[1])).year;
    } catch (const Failure&) {
        return usage_error("anno \"" + program_text(operands[1]) + "\" non valido");
    }

    Module1 module;
    CommuneModel communes;
    try {
        ListCollector list(communes);
        QtResources resources;
        carica_dati(module, list, resources);
        communes.publish();
    } catch (const Failure& f) {
        std::fprintf(stderr, "solmira-tabella: dati interni danneggiati: %s\n", f.description().c_str());
        return 1;
    }

    // The entry as the list shows it, a name of only one comune, or a search with one result.
    const QString wanted = operands[0];
    CommuneSearch search(&communes);
    int row = communes.row_of(wanted);
    if (row < 0) row = search.row_named(wanted);
    if (row < 0) {
        const QVector<int> found = search.matches(wanted);
        if (found.size() == 1) {
            row = found[0];
        } else if (found.isEmpty()) {
            std::fprintf(stderr, "solmira-tabella: nessun comune corrisponde a \"%s\"\n", program_text(wanted).c_str());
            return 1;
        } else {
            std::string some;
            for (qsizetype i = 0; i < found.size() && i < 10; ++i)
                some += (i ? ", " : "") + program_text(communes.entry(found[i]));
            if (found.size() > 10) some += ", ...";
            std::fprintf(stderr, "solmira-tabella: \"%s\" indica %lld comuni: %s\n", program_text(wanted).c_str(),
                         static_cast<long long>(found.size()), some.c_str());
            return 1;
        }
    }

    const DatiPaese& place = module.tab_paesi[row + 1];
    std::optional<ClockOffsets> clock;
    if (clock_time) {
        try {
            clock.emplace(QtResources().fetch("ore", "stringa"));
        } catch (const Failure& f) {
            std::fprintf(stderr, "solmira-tabella: dati interni danneggiati: %s\n", f.description().c_str());
            return 1;
        }
    }
    const std::vector<AlmanacDay> days = year_table(module, place, year, clock ? &*clock : nullptr);
    const std::string basis = almanac_basis(clock_time);
    std::string out;
    if (csv) {
        out = almanac_csv(days, basis, clock_time);
    } else {
        char coordinates[96];
        std::snprintf(coordinates, sizeof coordinates, "latitudine %.4f N, longitudine %.4f E",
                      static_cast<double>(place.lat), static_cast<double>(place.long_));
        out = almanac_plain(days, program_text(communes.entry(row)) + ", anno " + std::to_string(year) + "\n" +
                                      coordinates + "\n",
                            basis, clock_time);
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::ferror(stdout) ? 1 : 0;
}
