#include "data/reading.h"

#include "data/numeric.h"

#include <algorithm>
#include <charconv>

namespace solmira {

std::vector<std::string_view> cut_views(std::string_view text, char sep)
{
    std::vector<std::string_view> pieces;
    if (text.empty()) return pieces;
    pieces.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), sep)) + 1);
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::vector<std::string> cut(std::string_view text, char sep)
{
    const std::vector<std::string_view> views = cut_views(text, sep);
    return {views.begin(), views.end()};
}

double lenient_number(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t begin = i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t digits_begin = i;
    bool point = false;
    bool any_digit = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            any_digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!any_digit) return 0.0;

    // from_chars gives the correctly rounded double; it takes no '+' and no sign at all here.
    double magnitude = 0.0;
    const char* first = text.data() + digits_begin;
    const char* last = text.data() + i;
    const auto [ptr, ec] = std::from_chars(first, last, magnitude, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) {
        // Tiny values underflow to zero silently; only huge ones overflow.
        bool nonzero_integer = false;
        for (const char* p = first; p < last && *p != '.'; ++p) nonzero_integer |= *p != '0';
        if (nonzero_integer)
            raise_overflow("numero \"" + std::string(text.substr(begin, i - begin)) + "\" troppo grande");
        magnitude = 0.0;
    }
    (void)ptr;
    return negative ? -magnitude : magnitude;
}

std::string_view trim_blanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

}  // namespace solmira
