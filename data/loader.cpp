// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/loader.h"

#include "core/numeric.h"
#include "data/reading.h"

#include <algorithm>
#include <array>
#include <vector>

namespace solmira {
namespace {

constexpr std::int16_t kDaysInTable = 365;
constexpr std::int16_t kLeapYearLastSlot = 366;

std::string_view piece_at(const std::vector<std::string_view>& pieces, std::int32_t i, const char* text_name)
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
    const std::vector<std::string_view> pieces = cut_views(resources.fetch(name, "stringa"), '|');
    for (std::int16_t i = 1; i <= kDaysInTable; ++i) store(i, read_single(piece_at(pieces, i - 1, name)));
    // 31 December of a leap year falls on the row after 31 December: 1 January.
    store(kLeapYearLastSlot, read_single(piece_at(pieces, 0, name)));
}

// The catalogue's alphabet: names in capitals with blanks, apostrophes, full stops and
// parentheses; coordinates in digits with a point, a sign and blanks. Every text that reaches the
// window or a failure message is therefore plain ASCII. One table lookup a byte: the catalogue's
// 300 KB are checked at every start.
enum : unsigned char { kInName = 1, kInCoordinate = 2, kComma = 4 };

constexpr std::array<unsigned char, 256> make_alphabet()
{
    std::array<unsigned char, 256> kinds{};
    for (const char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZ'.() "))
        kinds[static_cast<unsigned char>(c)] |= kInName;
    for (const char c : std::string_view("0123456789.+- ")) kinds[static_cast<unsigned char>(c)] |= kInCoordinate;
    kinds[static_cast<unsigned char>(',')] |= kComma;
    return kinds;
}
constexpr std::array<unsigned char, 256> kAlphabet = make_alphabet();

std::size_t first_outside(std::string_view text, unsigned char kinds)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(kAlphabet[static_cast<unsigned char>(text[i])] & kinds)) return i;
    return std::string_view::npos;
}

std::string byte_name(unsigned char c)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string name = "0x";
    name += kHex[c >> 4];
    name += kHex[c & 0xF];
    if (c >= 0x20 && c < 0x7F) name += std::string(" ('") + static_cast<char>(c) + "')";
    return name;
}

[[noreturn]] void bad_byte(std::string_view text, std::size_t at, const char* where, int record)
{
    // Only the part before the offending byte is quoted: it is known to be plain text.
    throw Failure(kFailureTypeMismatch, "Il record " + std::to_string(record) + " del catalogo ha il carattere " +
                                            byte_name(static_cast<unsigned char>(text[at])) + " non ammesso " + where +
                                            ", dopo \"" + std::string(text.substr(0, at)) + "\"");
}

// First the whole record against both alphabets and the comma, so that any later message may
// quote it; then each field against its own.
void check_record_alphabet(std::string_view record, int number)
{
    const std::size_t at = first_outside(record, kInName | kInCoordinate | kComma);
    if (at != std::string_view::npos) bad_byte(record, at, "nel testo", number);
}

void check_field_alphabet(std::string_view field, unsigned char kinds, const char* field_name, int number)
{
    const std::size_t at = first_outside(field, kinds);
    if (at != std::string_view::npos) bad_byte(field, at, (std::string("nel campo ") + field_name).c_str(), number);
}

[[noreturn]] void missing_fields(std::string_view record, int number)
{
    // An empty record has no field at all, not one empty field.
    const auto fields = record.empty() ? 0 : std::count(record.begin(), record.end(), ',') + 1;
    throw Failure(kFailureOutOfRange, "Il record " + std::to_string(number) + " del catalogo (\"" +
                                          std::string(record) + "\") ha " + std::to_string(fields) +
                                          " campi invece di 3");
}

}  // namespace

void load_day_table(Module1& module, ResourceSource& resources)
{
    load_day_field(resources, "decl", [&](std::int16_t slot, float v) { module.tab_giorni[slot].decl = v; });
    load_day_field(resources, "tm12", [&](std::int16_t slot, float v) { module.tab_giorni[slot].tm12 = v; });
}

void load_catalogue(Module1& module, EntrySink& entries, ResourceSource& resources)
{
    // The records are read in place in the embedded text, one after the other.
    const std::string_view text = resources.fetch("paesi", "stringa");
    // Every piece but the tail after the last '|' is a record. The highest piece number must fit
    // the 16-bit counter (checked before narrowing the count).
    const std::size_t piece_limit = 32768;
    const std::size_t pieces =
        text.empty() ? 0 : static_cast<std::size_t>(std::count(text.begin(), text.end(), '|')) + 1;
    const std::int16_t highest =
        to_int16(static_cast<std::int32_t>(std::min(pieces, piece_limit + 1)) - 1, "numero dei record del catalogo");
    const std::int16_t last = static_cast<std::int16_t>(highest - 1);
    if (last >= 0) entries.expect_entries(static_cast<std::size_t>(last) + 1, text.size());
    std::size_t start = 0;
    for (std::int16_t k = 0; k <= last; ++k) {
        const std::size_t end = text.find('|', start);
        const std::string_view record = text.substr(start, end - start);
        start = end + 1;
        const int number = k + 1;
        // The fields are found in place: the name up to the first comma, then two coordinates.
        const std::size_t name_end = std::min(record.find(','), record.size());
        const std::size_t long_end = name_end < record.size() ? record.find(',', name_end + 1) : std::string_view::npos;
        const bool three_fields = !record.empty() && long_end != std::string_view::npos;
        const std::string_view name = record.substr(0, name_end);
        const std::string_view longitude = three_fields ? record.substr(name_end + 1, long_end - name_end - 1) : "";
        const std::string_view rest = three_fields ? record.substr(long_end + 1) : "";
        const std::string_view latitude = rest.substr(0, rest.find(','));
        // One pass over each byte when the record is sound; a faulty one is named by the checks
        // in their order, one of which must fail.
        const bool sound =
            three_fields && first_outside(name, kInName) == std::string_view::npos &&
            first_outside(longitude, kInCoordinate) == std::string_view::npos &&
            first_outside(latitude, kInCoordinate) == std::string_view::npos &&
            first_outside(rest.substr(latitude.size()), kInName | kInCoordinate | kComma) == std::string_view::npos;
        if (!sound) {
            check_record_alphabet(record, number);
            if (record.empty()) missing_fields(record, number);
            check_field_alphabet(name, kInName, "nome", number);
        }
        entries.append_entry(trim_blanks(name));
        if (!sound) {
            if (!three_fields) missing_fields(record, number);
            check_field_alphabet(longitude, kInCoordinate, "longitudine", number);
            check_field_alphabet(latitude, kInCoordinate, "latitudine", number);
        }
        const std::int16_t slot = add_int16(k, 1, "posto nella tabella dei paesi");
        module.tab_paesi[slot].lat = read_single(latitude);
        module.tab_paesi[slot].long_ = std::fabs(read_single(longitude));
    }
}

void carica_dati(Module1& module, EntrySink& entries, ResourceSource& resources)
{
    load_day_table(module, resources);
    load_catalogue(module, entries, resources);
}

}  // namespace solmira
