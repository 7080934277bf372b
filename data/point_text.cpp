// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/point_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

namespace solmira {

namespace {

// Reads a typed point into latitude and longitude, and writes one back as text. read_point first
// has plain_marks reduce the many typed signs to single bytes, then a Reader walks that text once
// from left to right: a coordinate, a separator, a coordinate, the end. Only then are the letters
// used to order the two values and give them signs, and the ranges checked. A failure carries
// either its own reason or, when none was set, the general message about accepted forms.
constexpr const char* kForms =
    "coordinate non riconosciute: si leggono i gradi decimali (\"46.0517, 8.1937\" o \"46,0517 8,1937\"), "
    "gradi, primi e secondi (\"46°03'06\"N 8°11'37\"E\") o gradi e primi (\"N 46° 3.1' E 8° 11.6'\"), "
    "prima la latitudine e poi la longitudine";

// The marks people type for degrees, minutes and seconds, and blanks and minus signs of other
// kinds, made one byte each: 'd', '\'', '"', ' ', '-'. Other bytes beyond ASCII make "".
std::optional<std::string> plain_marks(std::string_view text)
{
    static constexpr std::pair<std::string_view, char> kMarks[] = {
        {"\xC2\xB0", 'd'},       // °
        {"\xC2\xBA", 'd'},       // º, the ordinal sign often typed for it
        {"\xCB\x9A", 'd'},       // ˚
        {"\xE2\x80\xB2", '\''},  // ′
        {"\xE2\x80\x99", '\''},  // ’
        {"\xE2\x80\x98", '\''},  // ‘
        {"\xC2\xB4", '\''},      // ´
        {"\xE2\x80\xB3", '"'},   // ″
        {"\xE2\x80\x9D", '"'},   // ”
        {"\xE2\x80\x9C", '"'},   // “
        {"''", '"'},
        {"\xC2\xA0", ' '},      // no-break space
        {"\xE2\x80\xAF", ' '},  // narrow no-break space
        {"\xE2\x88\x92", '-'},  // −
        {"\t", ' '},
    };
    // Marks are tried before single bytes, so two apostrophes in a row become one seconds mark,
    // while a lone apostrophe is copied as it is.
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        bool marked = false;
        for (const auto& [mark, plain] : kMarks) {
            if (text.substr(at).starts_with(mark)) {
                out += plain;
                at += mark.size();
                marked = true;
                break;
            }
        }
        if (marked) continue;
        const char c = text[at++];
        // A typed d is refused because 'd' stands for the degree sign in the output; letting it
        // through would make the two indistinguishable to Reader.
        if (static_cast<unsigned char>(c) >= 0x80 || c == 'd' || c == 'D') return std::nullopt;
        out += c;
    }
    return out;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char hemisphere(char c)
{
    switch (c) {
        case 'N':
        case 'n':
            return 'N';
        case 'S':
        case 's':
            return 'S';
        case 'E':
        case 'e':
            return 'E';
        case 'W':
        case 'w':
        case 'O':  // ovest
        case 'o':
            return 'W';
        default:
            return 0;
    }
}

struct Coordinate {
    double value = 0;  // unsigned degrees
    bool minus = false;
    char hemisphere = 0;  // 'N', 'S', 'E', 'W' or none
};

// Holds a view and a position that only moves forward, except where marked_number steps back. The
// text given to it must outlive it.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool at_end()
    {
        skip_blanks();
        return at_ == text_.size();
    }

    // Between the two coordinates, blanks or one of , ; / among blanks. A number ends where its
    // digits do, so nothing more is needed: "46.05N8.19E" is read too.
    void separator()
    {
        skip_blanks();
        if (at_ < text_.size() && (text_[at_] == ',' || text_[at_] == ';' || text_[at_] == '/')) ++at_;
    }

    // One coordinate; why it is not one in why ("" for the forms' message).
    std::optional<Coordinate> coordinate(std::string& why)
    {
        // A missing number returns nothing and leaves why empty; a number that breaks a rule sets
        // why. read_point picks its message by that difference.
        Coordinate c;
        skip_blanks();
        c.hemisphere = letter();
        skip_blanks();
        if (at_ < text_.size() && (text_[at_] == '-' || text_[at_] == '+')) c.minus = text_[at_++] == '-';
        bool decimals = false;
        const std::optional<double> degrees = number(decimals);
        if (!degrees) return std::nullopt;
        c.value = *degrees;
        skip_blanks();
        if (at_ < text_.size() && text_[at_] == 'd') {
            ++at_;
            bool minute_decimals = false;
            // Minutes are looked for only after a degree mark, and seconds only after minutes.
            // 46°03'06" gives 46 + 3/60 + 6/3600, about 46.0517.
            if (const std::optional<double> minutes = marked_number('\'', minute_decimals)) {
                // Only the last part given may have decimals: 46°3.1' is read, 46.5°3' is refused.
                if (decimals) return refuse(why, "con i primi i gradi vanno interi");
                if (*minutes >= 60) return refuse(why, "i primi vanno da 0 a 59");
                c.value += *minutes / 60;
                bool second_decimals = false;
                if (const std::optional<double> seconds = marked_number('"', second_decimals)) {
                    if (minute_decimals) return refuse(why, "con i secondi i primi vanno interi");
                    if (*seconds >= 60) return refuse(why, "i secondi vanno da 0 a 59");
                    c.value += *seconds / 3600;
                }
            }
        }
        // A letter before the number belongs to it; one after it then starts the next.
        skip_blanks();
        if (!c.hemisphere) c.hemisphere = letter();
        // Both would give a direction, and "-46 S" could be taken two ways. A plus sign with a
        // letter is accepted.
        if (c.hemisphere && c.minus) return refuse(why, "il segno meno e la lettera N, S, E, O insieme");
        return c;
    }

private:
    static std::nullopt_t refuse(std::string& why, const char* what)
    {
        why = what;
        return std::nullopt;
    }

    void skip_blanks()
    {
        while (at_ < text_.size() && text_[at_] == ' ') ++at_;
    }

    // A hemisphere's letter standing alone (not the start of a word).
    char letter()
    {
        if (at_ >= text_.size()) return 0;
        const char h = hemisphere(text_[at_]);
        // In "46.05N8.19E" the N is followed by a digit and so is taken; in "Nord" it is left in
        // place, and the number expected there then fails.
        if (!h || (at_ + 1 < text_.size() && is_letter(text_[at_ + 1]))) return 0;
        ++at_;
        return h;
    }

    // Digits with a decimal part after a point or a comma; a comma followed by no digit, or a
    // second point or comma, ends the number.
    std::optional<double> number(bool& decimals)
    {
        const std::size_t start = at_;
        while (at_ < text_.size() && is_digit(text_[at_])) ++at_;
        // Three digits are enough for 180, and a longer run is no coordinate.
        if (at_ == start || at_ - start > 3) return std::nullopt;
        std::string digits(text_.substr(start, at_ - start));
        decimals = false;
        // A comma counts as decimal only with a digit right after it. "46,0517 8,1937" gives two
        // numbers, "46, 8" leaves its comma to separator, and "46,8" is the single number 46.8, so
        // the second coordinate is missing.
        if (at_ + 1 < text_.size() && (text_[at_] == '.' || text_[at_] == ',') && is_digit(text_[at_ + 1])) {
            const std::size_t point = ++at_;
            while (at_ < text_.size() && is_digit(text_[at_])) ++at_;
            if (at_ - point > 12) return std::nullopt;
            // The decimal mark is rewritten as a point, the only one from_chars takes.
            digits += '.';
            digits += text_.substr(point, at_ - point);
            decimals = true;
        }
        double value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
        return value;
    }

    // A number followed by mark, or nothing read at all.
    std::optional<double> marked_number(char mark, bool& decimals)
    {
        const std::size_t before = at_;
        skip_blanks();
        std::optional<double> value = number(decimals);
        skip_blanks();
        if (value && at_ < text_.size() && text_[at_] == mark) {
            ++at_;
            return value;
        }
        // Stepping back gives the digits to the next reader: in "46° 8.19°" the 8.19 has no
        // minutes mark, so it is the second coordinate.
        at_ = before;
        return std::nullopt;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

PointReading failed(std::string why)
{
    PointReading r;
    r.error = std::move(why);
    return r;
}

std::string decimal_comma(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string out(text);
    // Whichever of the two marks the C locale makes snprintf write, the result has a comma.
    for (char& c : out)
        if (c == '.') c = ',';
    return out;
}

}  // namespace

// The edges belong to the box.
bool in_italy_box(double latitude, double longitude)
{
    return latitude >= ItalyBox::kSouth && latitude <= ItalyBox::kNorth && longitude >= ItalyBox::kWest &&
           longitude <= ItalyBox::kEast;
}

PointReading read_point(std::string_view text)
{
    const std::optional<std::string> plain = plain_marks(text);
    if (!plain) return failed(kForms);
    // The reader looks into plain, which therefore has to stay alive until the last call on it.
    Reader reader(*plain);
    std::string why;
    std::optional<Coordinate> first = reader.coordinate(why);
    if (!first) return failed(why.empty() ? kForms : why);
    reader.separator();
    std::optional<Coordinate> second = reader.coordinate(why);
    // Anything left after the second coordinate refuses the whole text.
    if (!second || !reader.at_end()) return failed(why.empty() ? kForms : why);

    // Letters may give the longitude first.
    if ((first->hemisphere == 'E' || first->hemisphere == 'W') &&
        (second->hemisphere == 'N' || second->hemisphere == 'S'))
        std::swap(first, second);
    // After the swap this catches two letters of the same axis, or a single letter on the wrong
    // side, as in "46 E 8".
    if (first->hemisphere == 'E' || first->hemisphere == 'W' || second->hemisphere == 'N' || second->hemisphere == 'S')
        return failed(kForms);
    // A minus and a letter never come together here, so the value is negated at most once.
    const double latitude = (first->minus || first->hemisphere == 'S') ? -first->value : first->value;
    const double longitude = (second->minus || second->hemisphere == 'W') ? -second->value : second->value;
    // The world's limits are tested before the box, so an impossible value is not reported as a
    // point outside Italy.
    if (std::fabs(latitude) > 90) return failed("la latitudine va da 90 S a 90 N");
    if (std::fabs(longitude) > 180) return failed("la longitudine va da 180 O a 180 E");
    if (!in_italy_box(latitude, longitude))
        return failed("il punto " + point_text(latitude, longitude) +
                      " è fuori dall'Italia (latitudine da 35 a 47,5 N, longitudine da 6 a 19 E): gli orari sono "
                      "quelli degli orologi italiani");
    PointReading r;
    r.latitude = latitude;
    r.longitude = longitude;
    return r;
}

// The letter carries the sign, so the numbers are written without one; west is O, which read_point
// accepts back.
std::string point_text(double latitude, double longitude)
{
    return decimal_comma(std::fabs(latitude), 4) + (latitude < 0 ? " S " : " N ") +
           decimal_comma(std::fabs(longitude), 4) + (longitude < 0 ? " O" : " E");
}

}  // namespace solmira
