// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/localities.h"

#include "core/failure.h"
#include "data/reading.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace solmira {
namespace {

// Turns the localities text into a list of records in one pass. Each line is cut in place into six
// fields, which are checked for form and range before they are converted. The first fault throws
// with the line's number, counted from 1, so the caller gets the whole list or none.
[[noreturn]] void bad_line(std::size_t line, const std::string& why)
{
    throw Failure(kFailureTypeMismatch, "La riga " + std::to_string(line) + " del testo LOCALITA " + why);
}

// An empty text is refused too, which is how plain_decimal turns down "46." and ".5".
bool all_digits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A sign, then digits with at most one point between digits: nothing else (no blanks, no
// exponent), so that what reads is what the generator wrote.
bool plain_decimal(std::string_view text)
{
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos) return all_digits(text);
    return all_digits(text.substr(0, point)) && all_digits(text.substr(point + 1));
}

double degrees(std::string_view text, double limit, std::size_t line, const char* what)
{
    // The form comes first because lenient_number stops quietly at the first odd character and
    // gives 0 when there is no digit.
    if (text.size() > 16 || !plain_decimal(text)) bad_line(line, std::string("ha ") + what + " non numerica");
    const double value = lenient_number(text);
    if (!(std::fabs(value) <= limit)) bad_line(line, std::string("ha ") + what + " fuori dai limiti");
    return value;
}

}  // namespace

std::vector<Locality> read_localities(std::string_view text, int records)
{
    std::vector<Locality> out;
    // One more than the newlines leaves room for a last line that has none.
    out.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    std::size_t line = 0;
    for (std::size_t begin = 0; begin < text.size();) {
        ++line;
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        // Six fields, cut in place: a vector of them a line would cost an allocation each.
        std::string_view rest = text.substr(begin, end - begin);
        // A final newline ends the loop without an extra line, but a blank line in the middle is
        // counted and fails the field check below.
        begin = end + 1;
        if (std::count(rest.begin(), rest.end(), '|') != 5) bad_line(line, "non ha sei campi");
        std::array<std::string_view, 6> f;
        for (std::string_view& field : f) {
            const std::size_t bar = rest.find('|');
            field = rest.substr(0, bar);
            // The last field has no bar after it, so it takes all that is left.
            rest.remove_prefix(bar == std::string_view::npos ? rest.size() : bar + 1);
        }
        Locality l;
        if (!all_digits(f[0]) || f[0].size() > 5) bad_line(line, "non comincia con il numero di un comune");
        l.record = static_cast<int>(lenient_number(f[0]));
        if (l.record < 1 || l.record > records)
            bad_line(line, "indica il comune " + std::to_string(l.record) + ", che il catalogo non ha");
        if (f[1].empty() || f[1].size() > 200) bad_line(line, "non ha un nome");
        l.name.assign(f[1]);
        // The kind is settled before the coordinates are read, since it decides whether they must
        // be absent or present.
        if (f[5] == "p") {
            l.kind = LocalityKind::commune_point;
            if (!f[2].empty() || !f[3].empty() || !f[4].empty())
                bad_line(line, "da' coordinate a un nome del punto del comune");
            out.push_back(std::move(l));
            continue;
        }
        if (f[5] == "l")
            l.kind = LocalityKind::place;
        else if (f[5] == "s")
            l.kind = LocalityKind::seat;
        else
            bad_line(line, "ha un tipo di luogo sconosciuto");
        l.latitude = degrees(f[2], 90, line, "la latitudine");
        l.longitude = degrees(f[3], 180, line, "la longitudine");
        // An empty height stays unset, which differs from "0"; a lone minus leaves no digits and
        // is refused.
        if (!f[4].empty()) {
            const std::string_view digits = f[4].front() == '-' ? f[4].substr(1) : f[4];
            if (!all_digits(digits) || digits.size() > 4) bad_line(line, "ha la quota non numerica");
            l.height = static_cast<int>(lenient_number(f[4]));
        }
        out.push_back(std::move(l));
    }
    return out;
}

}  // namespace solmira
