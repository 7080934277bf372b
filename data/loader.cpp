#include "data/loader.h"

#include "data/numeric.h"
#include "data/reading.h"

#include <algorithm>
#include <vector>

namespace solmira {
namespace {

constexpr std::int16_t kDaysInTable = 365;
constexpr std::int16_t kLeapYearLastSlot = 366;

const std::string& piece_at(const std::vector<std::string>& pieces, std::int32_t i, const char* text_name)
{
    if (i < 0 || static_cast<std::size_t>(i) >= pieces.size())
        throw Failure(kFailureOutOfRange, std::string("Il testo ") + text_name + " ha solo " +
                                              std::to_string(pieces.size()) + " valori: manca il valore " +
                                              std::to_string(i + 1));
    return pieces[static_cast<std::size_t>(i)];
}

float read_single(std::string_view text) { return to_single(lenient_number(text), "un valore dei dati"); }

// Reads one field of every day slot from one text.
template <typename Store>
void load_day_field(ResourceSource& resources, const char* name, Store store)
{
    std::vector<std::string> pieces;
    {
        const std::string text = resources.fetch(name, "stringa");
        pieces = cut(text, '|');
    }  // the text is released before the values are read
    for (std::int16_t i = 1; i <= kDaysInTable; ++i) store(i, read_single(piece_at(pieces, i - 1, name)));
    // 31 December of a leap year falls on the row after 31 December: 1 January.
    store(kLeapYearLastSlot, read_single(piece_at(pieces, 0, name)));
}

}  // namespace

void load_day_table(Module1& module, ResourceSource& resources)
{
    load_day_field(resources, "decl", [&](std::int16_t slot, float v) { module.tab_giorni[slot].decl = v; });
    load_day_field(resources, "tm12", [&](std::int16_t slot, float v) { module.tab_giorni[slot].tm12 = v; });
}

void load_catalogue(Module1& module, Toolkit& toolkit, ResourceSource& resources)
{
    // The pieces are views into the text, so the text itself is what stays in memory while the
    // records are read, not a second copy of it.
    const std::string text = resources.fetch("paesi", "stringa");
    const std::vector<std::string_view> pieces = cut_views(text, '|');
    // Every piece but the tail after the last '|' is a record.
    // The highest piece number must fit the 16-bit counter (checked before narrowing the size).
    const std::size_t piece_limit = 32768;
    const std::int16_t highest = to_int16(
        static_cast<std::int32_t>(std::min(pieces.size(), piece_limit + 1)) - 1, "numero dei record del catalogo");
    const std::int16_t last = static_cast<std::int16_t>(highest - 1);
    for (std::int16_t k = 0; k <= last; ++k) {
        const std::vector<std::string_view> fields = cut_views(pieces[static_cast<std::size_t>(k)], ',');
        auto field = [&](std::size_t f) {
            if (f >= fields.size())
                throw Failure(kFailureOutOfRange, "Il record " + std::to_string(k + 1) + " del catalogo (\"" +
                                                      std::string(pieces[static_cast<std::size_t>(k)]) + "\") ha " +
                                                      std::to_string(fields.size()) + " campi invece di 3");
            return fields[f];
        };
        toolkit.append_locality(trim_blanks(field(0)));
        const std::int16_t slot = add_int16(k, 1, "posto nella tabella dei paesi");
        module.tab_paesi[slot].lat = read_single(field(2));
        module.tab_paesi[slot].long_ = std::fabs(read_single(field(1)));
    }
}

void carica_dati(Module1& module, Toolkit& toolkit, ResourceSource& resources)
{
    load_day_table(module, resources);
    load_catalogue(module, toolkit, resources);
}

}  // namespace solmira
