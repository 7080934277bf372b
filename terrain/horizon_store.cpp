// SPDX-License-Identifier: GPL-3.0-or-later
#include "terrain/horizon_store.h"

#include "core/failure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace solmira {
namespace {

// Packs horizons into a compact byte string and unpacks them again. encode_horizons writes a
// header with the direction count and full distance shared by the whole string, then the horizons
// keyed by record number, then those keyed by point. decode_horizons reads the same fields in the
// same order, so a change to either side needs its match in the other. Altitudes and reaches are
// reduced to codes from 0 to 255 and stored as differences in half bytes. Input that breaks the
// format ends in a Failure, not in a partial result.
constexpr std::string_view kMagic = "SOLH";
constexpr unsigned char kVersion = 2;
// Changes from -7 to 7 are stored as 0 to 14, which leaves 15 free to announce a full code. Twice
// kLargestStep must therefore stay below kEscape.
constexpr int kEscape = 15;
constexpr int kLargestStep = 7;

// Whole values go out high byte first. While half_ is set, the last byte of out_ still has its low
// half free.
class Writer {
public:
    void byte(int v) { out_ += static_cast<char>(static_cast<unsigned char>(v)); }
    void word(int v)
    {
        byte((v >> 8) & 0xFF);
        byte(v & 0xFF);
    }
    void quad(std::int32_t v)
    {
        const auto u = static_cast<std::uint32_t>(v);
        word(static_cast<int>(u >> 16));
        word(static_cast<int>(u & 0xFFFF));
    }
    void nibble(int v)
    {
        if (half_) {
            // The byte was appended with a zero low half, so OR is enough to fill it; v must lie
            // within 0 to 15.
            out_.back() = static_cast<char>(static_cast<unsigned char>(out_.back()) | v);
        } else {
            byte(v << 4);
        }
        half_ = !half_;
    }
    // Closes a run with an odd number of nibbles, leaving its last low half zero. Without it the
    // next run would start in the low half of a byte that belongs to another field.
    void end_nibbles() { half_ = false; }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
    bool half_ = false;
};

// Holds only a view, so the bytes must outlive the reader. While half_ is set, the low half of the
// byte just before at_ is still to be read.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    int byte()
    {
        if (at_ >= bytes_.size()) short_data();
        return static_cast<unsigned char>(bytes_[at_++]);
    }
    int word()
    {
        // The high byte is read in a statement of its own because C++ leaves the order of the
        // operands of | open.
        const int hi = byte();
        return hi << 8 | byte();
    }
    std::int32_t quad()
    {
        const auto hi = static_cast<std::uint32_t>(word());
        return static_cast<std::int32_t>(hi << 16 | static_cast<std::uint32_t>(word()));
    }
    int nibble()
    {
        if (half_) {
            half_ = false;
            return static_cast<unsigned char>(bytes_[at_ - 1]) & 0x0F;
        }
        half_ = true;
        return byte() >> 4;
    }
    void end_nibbles() { half_ = false; }
    bool done() const { return at_ == bytes_.size(); }
    std::size_t at() const { return at_; }

private:
    [[noreturn]] void short_data() const
    {
        throw Failure(kFailureTypeMismatch, "I dati degli orizzonti finiscono a metà di un record (byte " +
                                                std::to_string(bytes_.size()) + ")");
    }
    std::string_view bytes_;
    std::size_t at_ = 0;
    bool half_ = false;
};

int altitude_code(float altitude_deg)
{
    // Rounds to the nearest step, so a stored altitude is off by at most half a step inside the
    // scale; beyond it the code stays at 0 or 255.
    const double code = std::nearbyint((altitude_deg - kStoredAltitudeLowestDeg) / kStoredAltitudeStepDeg);
    return static_cast<int>(std::clamp(code, 0.0, 255.0));
}

[[noreturn]] void bad(const std::string& why, std::size_t at)
{
    throw Failure(kFailureTypeMismatch,
                  "I dati degli orizzonti non sono validi al byte " + std::to_string(at) + ": " + why);
}

// Codes 0-255 of neighbouring directions, which seldom differ by much: 4 bits a change.
void write_codes(Writer& w, const std::vector<int>& codes)
{
    // Codes 20, 23, 40 give nibbles 1 4, then 10 for the change of +3, then 15 2 8 because +17 is
    // too large: six nibbles, three bytes.
    int previous = 0;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const int code = codes[i];
        const int step = code - previous;
        if (i > 0 && std::abs(step) <= kLargestStep) {
            w.nibble(step + kLargestStep);
        } else {
            if (i > 0) w.nibble(kEscape);
            w.nibble(code >> 4);
            w.nibble(code & 0x0F);
        }
        previous = code;
    }
    w.end_nibbles();
}

std::vector<int> read_codes(Reader& r, int count)
{
    std::vector<int> codes(static_cast<std::size_t>(count));
    int code = 0;
    for (int i = 0; i < count; ++i) {
        const int first = r.nibble();
        // The first code is always written in full, without an escape, so a leading 15 there is
        // simply the high half of a code from 240 up.
        if (i > 0 && first != kEscape) {
            code += first - kLargestStep;
            // Only a change can leave the scale; a code read in full from two nibbles cannot.
            if (code < 0 || code > 255) bad("un valore fuori scala", r.at());
        } else {
            const int hi = i > 0 ? r.nibble() : first;
            code = hi << 4 | r.nibble();
        }
        codes[static_cast<std::size_t>(i)] = code;
    }
    r.end_nibbles();
    return codes;
}

void write_horizon(Writer& w, const Horizon& h, int directions)
{
    // Whole metres in 16 bits of two's complement: -3 is written as 0xFFFD, and read_horizon gets
    // the sign back through int16_t.
    w.word(static_cast<int>(std::lround(h.ground_m)) & 0xFFFF);
    std::vector<int> codes;
    for (int i = 0; i < directions; ++i) codes.push_back(altitude_code(h.altitude_deg[static_cast<std::size_t>(i)]));
    write_codes(w, codes);
    // A horizon of kind terrain reached the full distance everywhere, so the flag alone stands for
    // its reaches.
    const bool partial = h.kind == HorizonKind::partial;
    w.byte(partial ? 1 : 0);
    if (partial) {
        codes.clear();
        // Rounded down, so that a stored reach never claims more data than there were.
        for (int i = 0; i < directions; ++i)
            codes.push_back(static_cast<int>(
                std::clamp(std::floor(h.reach_m[static_cast<std::size_t>(i)] / kStoredReachStepM), 0.0, 255.0)));
        write_codes(w, codes);
    }
}

// Neither arc_seconds nor uncertain is stored, so both come back at their defaults, 0 and empty.
Horizon read_horizon(Reader& r, int directions, double full_m)
{
    Horizon h;
    h.ground_m = static_cast<std::int16_t>(static_cast<std::uint16_t>(r.word()));
    h.max_distance_m = full_m;
    h.altitude_deg.resize(static_cast<std::size_t>(directions));
    h.reach_m.assign(static_cast<std::size_t>(directions), static_cast<float>(full_m));
    const std::vector<int> altitudes = read_codes(r, directions);
    for (int i = 0; i < directions; ++i)
        h.altitude_deg[static_cast<std::size_t>(i)] = static_cast<float>(
            kStoredAltitudeLowestDeg + altitudes[static_cast<std::size_t>(i)] * kStoredAltitudeStepDeg);
    const int partial = r.byte();
    if (partial > 1) bad("un segno di orizzonte parziale che non è 0 o 1", r.at() - 1);
    if (partial == 1) {
        const std::vector<int> reaches = read_codes(r, directions);
        // The cap keeps a code from claiming more than the full distance, which Horizon::complete
        // compares with.
        for (int i = 0; i < directions; ++i)
            h.reach_m[static_cast<std::size_t>(i)] =
                static_cast<float>(std::min(reaches[static_cast<std::size_t>(i)] * kStoredReachStepM, full_m));
    }
    h.kind = partial == 1 ? HorizonKind::partial : HorizonKind::terrain;
    return h;
}

bool on_globe(const StoredPoint& p)
{
    // Widened first, since the absolute value of the lowest 32-bit integer does not fit in 32
    // bits.
    return std::abs(static_cast<std::int64_t>(p.latitude_e6)) <= 90'000'000 &&
           std::abs(static_cast<std::int64_t>(p.longitude_e6)) <= 180'000'000;
}

}  // namespace

std::optional<StoredPoint> stored_point(double latitude, double longitude)
{
    // Written as negated comparisons so that NaN, which fails every comparison, is turned away
    // too.
    if (!(std::fabs(latitude) <= 90.0) || !(std::fabs(longitude) <= 180.0)) return std::nullopt;
    return StoredPoint{static_cast<std::int32_t>(std::lround(latitude * 1e6)),
                       static_cast<std::int32_t>(std::lround(longitude * 1e6))};
}

std::string encode_horizons(const std::vector<StoredHorizon>& horizons)
{
    Writer w;
    for (const char c : kMagic) w.byte(c);
    w.byte(kVersion);
    const int directions = horizons.empty() ? 360 : horizons.front().horizon.directions();
    const double full_m = horizons.empty() ? 40000.0 : horizons.front().horizon.max_distance_m;
    w.word(directions);
    // Kept in hundreds of metres: 40000 becomes 400, and only multiples of 100 come back exactly.
    w.word(static_cast<int>(std::lround(full_m / 100.0)));
    std::vector<const StoredHorizon*> communes, localities;
    for (const StoredHorizon& s : horizons) {
        // The format has no mark for a horizon of kind none, so these are left out.
        if (s.horizon.kind == HorizonKind::none) continue;
        // write_horizon indexes both vectors up to the shared direction count, and a record number
        // has to fit in 16 bits, with 0 excluded.
        if (s.horizon.directions() != directions || s.horizon.reach_m.size() != s.horizon.altitude_deg.size() ||
            s.horizon.max_distance_m != full_m || (!s.point && (s.record < 1 || s.record > 0xFFFF)))
            throw Failure(kFailureInvalidOperation,
                          "Orizzonti di forma diversa nella stessa risorsa (record " + std::to_string(s.record) + ")");
        if (s.point && !on_globe(*s.point))
            throw Failure(kFailureInvalidOperation, "Un orizzonte per un punto fuori dal globo");
        (s.point ? localities : communes).push_back(&s);
    }
    // The decoder demands strictly ascending points; sorting also puts equal points side by side,
    // where the next loop finds them.
    std::stable_sort(localities.begin(), localities.end(),
                     [](const StoredHorizon* a, const StoredHorizon* b) { return *a->point < *b->point; });
    for (std::size_t k = 1; k < localities.size(); ++k)
        if (*localities[k]->point == *localities[k - 1]->point)
            throw Failure(kFailureInvalidOperation, "Due orizzonti per lo stesso punto nella stessa risorsa");
    if (communes.size() > 0xFFFF || localities.size() > 0xFFFF)
        throw Failure(kFailureInvalidOperation, "Troppi orizzonti per una risorsa");
    w.word(static_cast<int>(communes.size()));
    for (const StoredHorizon* s : communes) {
        w.word(s->record);
        write_horizon(w, s->horizon, directions);
    }
    w.word(static_cast<int>(localities.size()));
    for (const StoredHorizon* s : localities) {
        w.quad(s->point->latitude_e6);
        w.quad(s->point->longitude_e6);
        write_horizon(w, s->horizon, directions);
    }
    return w.take();
}

// Horizons keyed by record number come first in the result, then those keyed by point in ascending
// order, whatever order the encoder was given.
std::vector<StoredHorizon> decode_horizons(std::string_view bytes)
{
    Reader r(bytes);
    for (const char c : kMagic)
        if (r.byte() != static_cast<unsigned char>(c)) bad("manca l'intestazione SOLH", r.at() - 1);
    if (r.byte() != kVersion) bad("versione sconosciuta", r.at() - 1);
    const int directions = r.word();
    if (directions < 4) bad("troppo poche direzioni", r.at() - 2);
    const double full_m = r.word() * 100.0;
    std::vector<StoredHorizon> out;
    // Each record takes a few bytes at least: a count beyond the bytes there are reserves no more.
    const auto reserve_more = [&](int count) {
        out.reserve(out.size() + std::min<std::size_t>(static_cast<std::size_t>(count), bytes.size() / 4));
    };
    const int communes = r.word();
    reserve_more(communes);
    for (int k = 0; k < communes; ++k) {
        StoredHorizon s;
        s.record = r.word();
        s.horizon = read_horizon(r, directions, full_m);
        out.push_back(std::move(s));
    }
    const int localities = r.word();
    reserve_more(localities);
    std::optional<StoredPoint> previous;
    for (int k = 0; k < localities; ++k) {
        // Taken before the coordinates are read, so that an error names the start of the record.
        const std::size_t at = r.at();
        StoredHorizon s;
        s.point.emplace();
        s.point->latitude_e6 = r.quad();
        s.point->longitude_e6 = r.quad();
        if (!on_globe(*s.point)) bad("un punto fuori dal globo", at);
        if (previous && !(*previous < *s.point)) bad("un punto fuori ordine o ripetuto", at);
        previous = s.point;
        s.horizon = read_horizon(r, directions, full_m);
        out.push_back(std::move(s));
    }
    if (!r.done()) bad("byte in più dopo l'ultimo record", r.at());
    return out;
}

}  // namespace solmira
