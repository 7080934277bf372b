// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/commune_search.h"

#include "catalogue/commune_model.h"

#include "core/failure.h"

#include <QResource>

#include <algorithm>
#include <limits>
#include <utility>

namespace solmira {
namespace {

constexpr int kSeveral = -2;

bool is_ascii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Upper case with accents dropped; letters and digits kept, any run of other characters one
// blank when blanks is set, else nothing.
QString key_of(const QString& text, bool blanks)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString key;
    key.reserve(decomposed.size());
    bool gap = false;  // only ever set when blanks are kept
    for (const QChar c : decomposed) {
        if (c.isLetterOrNumber()) {
            if (gap && !key.isEmpty()) key.append(QLatin1Char(' '));
            gap = false;
            key.append(c.toUpper());
        } else if (blanks && c.category() != QChar::Mark_NonSpacing) {
            gap = true;
        }
    }
    if (gap && !key.isEmpty()) key.append(QLatin1Char(' '));  // "sant'" still asks for a word end
    return key;
}

// A plain ASCII character's part in a key: its capital for a letter or digit, else 0.
char ascii_key_char(char c)
{
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : '\0';
}

// The spaced key of UTF-8 text appended to out. Most names are plain ASCII, which decomposes to
// itself and whose letters and digits Qt and the C locale agree on: those skip Qt's tables.
void append_spaced_key(std::string_view text, std::string& out)
{
    if (!is_ascii(text)) {
        const QByteArray key =
            key_of(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), true).toUtf8();
        out.append(key.constData(), static_cast<std::size_t>(key.size()));
        return;
    }
    const std::size_t start = out.size();
    bool gap = false;
    for (const char c : text) {
        if (const char k = ascii_key_char(c)) {
            if (gap && out.size() > start) out.push_back(' ');
            gap = false;
            out.push_back(k);
        } else {
            gap = true;
        }
    }
    if (gap && out.size() > start) out.push_back(' ');
}

std::string spaced_key(std::string_view text)
{
    std::string key;
    append_spaced_key(text, key);
    return key;
}

std::string without_blanks(std::string_view spaced)
{
    std::string compact;
    compact.reserve(spaced.size());
    for (const char c : spaced)
        if (c != ' ') compact.push_back(c);
    return compact;
}

// Whether the key of UTF-8 text is key. Walked character by character, most names fail on
// their first letter: finding a comune by name needs no index.
bool key_is(std::string_view text, std::string_view key)
{
    std::size_t k = 0;
    for (const char c : text) {
        // Past a plain ASCII start that agrees, the rest through the full rule.
        if (static_cast<unsigned char>(c) >= 0x80) return without_blanks(spaced_key(text)) == key;
        if (const char u = ascii_key_char(c)) {
            if (k == key.size() || key[k] != u) return false;
            ++k;
        }
    }
    return k == key.size();
}

// An entry's name and its province: "ROMA (RM)" -> "ROMA ", "(RM)".
std::pair<std::string_view, std::string_view> split_entry(std::string_view entry)
{
    const std::size_t open = entry.rfind('(');
    if (open == std::string_view::npos || open == 0) return {entry, {}};
    return {entry.substr(0, open), entry.substr(open)};
}

std::size_t key_size(std::string_view text) { return without_blanks(spaced_key(text)).size(); }

// A bit for each letter and digit a key holds, one for any other byte: a name can hold a key
// only when it has all the key's bits, which most names of a longer key have not.
std::uint64_t letters_of(std::string_view compact)
{
    std::uint64_t bits = 0;
    for (const char c : compact) {
        const int bit = c >= 'A' && c <= 'Z' ? c - 'A' : c >= '0' && c <= '9' ? 26 + (c - '0') : 63;
        bits |= std::uint64_t{1} << bit;
    }
    return bits;
}

std::uint16_t narrow(std::size_t n)
{
    return static_cast<std::uint16_t>(std::min<std::size_t>(n, std::numeric_limits<std::uint16_t>::max()));
}

}  // namespace

// What the user typed, as the search compares it; a text that ends with "(" and a province,
// closed or not, also split into the name before it and the province.
struct CommuneSearch::Typed {
    std::string spaced;
    std::string compact;
    bool with_province = false;
    bool closed = false;  // the province's parenthesis too
    std::string name_spaced;
    std::string name_compact;
    std::string province;

    explicit Typed(const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        const std::string_view all(utf8.constData(), static_cast<std::size_t>(utf8.size()));
        spaced = spaced_key(all);
        compact = without_blanks(spaced);
        const std::size_t open = all.rfind('(');
        if (open == std::string_view::npos) return;
        std::string_view inside = all.substr(open + 1);
        const std::size_t close = inside.find(')');
        if (close != std::string_view::npos) {
            // Nothing but blanks may follow the parenthesis.
            if (inside.find_first_not_of(" \t", close + 1) != std::string_view::npos) return;
            inside = inside.substr(0, close);
            closed = true;
        }
        province = without_blanks(spaced_key(inside));
        name_spaced = spaced_key(all.substr(0, open));
        // The blank before the parenthesis ends no word of the name.
        if (!name_spaced.empty() && name_spaced.back() == ' ') name_spaced.pop_back();
        name_compact = without_blanks(name_spaced);
        // Two letters, fewer while being typed, none for the entries written "( )".
        with_province = !name_compact.empty() && province.size() <= 2 &&
                        std::all_of(province.begin(), province.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    }
};

CommuneSearch::CommuneSearch(const CommuneModel* communes, std::optional<QString> names_text,
                             std::optional<QString> localities_text)
    : communes_(communes), names_text_(std::move(names_text)), localities_text_(std::move(localities_text))
{
}

QString CommuneSearch::search_key(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return QString::fromStdString(
        without_blanks(spaced_key(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())))));
}

CommuneSearch::Name CommuneSearch::name_of(std::string_view utf8, bool entry)
{
    Name n;
    n.spaced = static_cast<std::uint32_t>(keys_.size());
    append_spaced_key(utf8, keys_);
    const std::size_t spaced_size = keys_.size() - n.spaced;
    n.spaced_size = narrow(spaced_size);
    n.compact = static_cast<std::uint32_t>(keys_.size());
    n.words = static_cast<std::uint32_t>(word_starts_.size());
    // keys_ may move while it grows: the spaced key is read through its position.
    std::size_t letters = 0;
    for (std::size_t i = 0; i < spaced_size; ++i) {
        const char c = keys_[n.spaced + i];
        if (c != ' ') {
            keys_.push_back(c);
            ++letters;
        } else if (i + 1 < spaced_size) {
            word_starts_.push_back(narrow(letters));
        }
    }
    n.compact_size = narrow(letters);
    n.word_count = narrow(word_starts_.size() - n.words);
    n.stem_size = n.compact_size;
    n.letters = letters_of(std::string_view(keys_).substr(n.compact, n.compact_size));
    if (entry) {
        // The province's letters end the key; the entry's name is what comes before them.
        n.stem_size = narrow(n.compact_size - key_size(split_entry(utf8).second));
    }
    return n;
}

void CommuneSearch::add_name(std::string_view utf8, bool entry)
{
    Name n = name_of(utf8, entry);
    if (!entry) {
        // A name of the names text, in which it lies.
        n.text = static_cast<std::uint32_t>(utf8.data() - names_utf8_.constData());
        n.text_size = static_cast<std::uint32_t>(utf8.size());
    }
    names_.push_back(n);
}

void CommuneSearch::load_names()
{
    const int count = communes_->rowCount();
    if (names_loaded_ && count == rows_seen_) return;
    if (!names_loaded_) {
        if (names_text_) {
            names_utf8_ = names_text_->toUtf8();
        } else {
            // Stored uncompressed: read in place.
            const QResource resource(QStringLiteral(":/texts/NOMI"));
            if (resource.isValid() && resource.data() && resource.compressionAlgorithm() == QResource::NoCompression)
                names_utf8_ = QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                                      static_cast<qsizetype>(resource.size()));
            else if (resource.isValid())
                names_utf8_ = resource.uncompressedData();
        }
        names_loaded_ = true;
    }
    const std::string_view all(names_utf8_.constData(), static_cast<std::size_t>(names_utf8_.size()));
    lines_.clear();
    for (std::size_t begin = 0; begin < all.size();) {
        std::size_t end = all.find('\n', begin);
        if (end == std::string_view::npos) end = all.size();
        if (end > begin) lines_.push_back(all.substr(begin, end - begin));
        begin = end + 1;
    }
    // The names belong to the entries only when there is a line for each.
    if (lines_.size() != static_cast<std::size_t>(count)) lines_.clear();
    rows_seen_ = count;
}

void CommuneSearch::load_localities()
{
    const int count = communes_->rowCount();
    if (localities_rows_ == count) return;
    load_names();
    localities_rows_ = count;
    localities_.clear();
    localities_failure_.clear();
    QByteArray own;
    std::string_view text;
    if (localities_text_) {
        own = localities_text_->toUtf8();
    } else if (!names_text_ && !lines_.empty()) {
        // The embedded localities belong to the embedded catalogue, which the names fit.
        const QResource resource(QStringLiteral(":/texts/LOCALITA"));
        if (!resource.isValid()) return;
        if (resource.data() && resource.compressionAlgorithm() == QResource::NoCompression)
            text = std::string_view(reinterpret_cast<const char*>(resource.data()),
                                    static_cast<std::size_t>(resource.size()));
        else
            own = resource.uncompressedData();
    }
    if (!own.isEmpty()) text = std::string_view(own.constData(), static_cast<std::size_t>(own.size()));
    try {
        localities_ = read_localities(text, count);
    } catch (const Failure& f) {
        // The comuni are still found; the localities wait for a program whose data are whole.
        localities_failure_ = f.description();
        localities_.clear();
    }
}

const std::vector<Locality>& CommuneSearch::localities()
{
    ensure_localities();
    return localities_;
}

const Locality* CommuneSearch::locality(int index)
{
    const std::vector<Locality>& all = localities();
    return index >= 0 && static_cast<std::size_t>(index) < all.size() ? &all[static_cast<std::size_t>(index)] : nullptr;
}

template <typename Visit>
void CommuneSearch::for_each_name(int row, Visit visit) const
{
    if (lines_.empty()) return;
    const std::string_view line = lines_[static_cast<std::size_t>(row)];
    for (std::size_t begin = 0; begin <= line.size();) {
        std::size_t end = line.find('|', begin);
        if (end == std::string_view::npos) end = line.size();
        if (!visit(line.substr(begin, end - begin))) return;
        begin = end + 1;
    }
}

void CommuneSearch::index_entries()
{
    index_communes();
    index_localities();
}

void CommuneSearch::index_communes()
{
    load_names();
    const int count = communes_->rowCount();
    names_.clear();
    first_.clear();
    keys_.clear();
    word_starts_.clear();
    names_.reserve(static_cast<std::size_t>(count) * (lines_.empty() ? 1 : 2) + 256);
    first_.reserve(static_cast<std::size_t>(count) + 1);
    keys_.reserve(static_cast<std::size_t>(count) * 80);
    for (int row = 0; row < count; ++row) {
        first_.push_back(static_cast<std::uint32_t>(names_.size()));
        add_name(communes_->entry_bytes(row), true);
        for_each_name(row, [this](std::string_view name) {
            add_name(name, false);
            return true;
        });
    }
    first_.push_back(static_cast<std::uint32_t>(names_.size()));
    // Their keys went with keys_.
    locality_names_.clear();
    localities_indexed_ = false;
}

void CommuneSearch::index_localities()
{
    load_localities();
    locality_names_.clear();
    locality_names_.reserve(localities_.size());
    for (const Locality& l : localities_) locality_names_.push_back(name_of(l.name, false));
    localities_indexed_ = true;
}

void CommuneSearch::ensure_index()
{
    // Indexed on the first search rather than at start-up, which it would slow down.
    if (first_.size() != static_cast<std::size_t>(communes_->rowCount()) + 1) index_communes();
}

void CommuneSearch::ensure_localities()
{
    // Apart from the comuni: a text that names a comune never needs them.
    ensure_index();
    if (!localities_indexed_) index_localities();
}

std::string_view CommuneSearch::province_of(int row) const
{
    const Name& entry = names_[first_[static_cast<std::size_t>(row)]];
    return compact_of(entry).substr(entry.stem_size);
}

int CommuneSearch::group_of(const Name& n, std::string_view key, std::string_view spaced, bool in_province) const
{
    // Only the entry's name, not its province, when the province is asked for apart.
    const std::string_view compact = compact_of(n).substr(0, in_province ? n.stem_size : n.compact_size);
    if (spaced_of(n).starts_with(spaced) && (!in_province || compact.size() >= key.size())) return 0;
    if (compact.starts_with(key)) return 1;
    if (std::any_of(word_starts_.begin() + n.words, word_starts_.begin() + n.words + n.word_count,
                    [&](std::uint16_t w) { return w < compact.size() && compact.substr(w).starts_with(key); }))
        return 2;
    return compact.find(key) != std::string_view::npos ? 3 : 4;
}

QVector<CommuneSearch::Match> CommuneSearch::rank(std::string_view key, std::string_view spaced,
                                                  std::optional<std::string_view> province) const
{
    if (key.empty()) return {};
    const std::uint64_t needed = letters_of(key);
    QVector<Match> groups[4];
    const int rows = static_cast<int>(first_.size()) - 1;
    for (int row = 0; row < rows; ++row) {
        if (province && !province_of(row).starts_with(*province)) continue;
        int best = 4;
        int by = 0;
        const std::uint32_t first = first_[static_cast<std::size_t>(row)];
        for (std::uint32_t i = first; i < first_[static_cast<std::size_t>(row) + 1] && best > 0; ++i) {
            if ((names_[i].letters & needed) != needed) continue;
            const int group = group_of(names_[i], key, spaced, province.has_value());
            if (group < best) {
                best = group;
                by = static_cast<int>(i - first);
            }
        }
        if (best < 4) groups[best].append({row, by});
    }
    QVector<Match> found;
    for (const QVector<Match>& g : groups) found += g;
    return found;
}

QVector<CommuneSearch::Match> CommuneSearch::rank_localities(std::string_view key, std::string_view spaced,
                                                             std::optional<std::string_view> province) const
{
    // One letter brings most of the comuni already: the localities wait for a second.
    if (key.size() < 2) return {};
    const std::uint64_t needed = letters_of(key);
    QVector<Match> groups[4];
    for (std::size_t i = 0; i < locality_names_.size(); ++i) {
        if ((locality_names_[i].letters & needed) != needed) continue;
        const int row = localities_[i].record - 1;
        if (province && !province_of(row).starts_with(*province)) continue;
        // A locality's name has no province of its own to leave out.
        const int group = group_of(locality_names_[i], key, spaced, false);
        if (group < 4) groups[group].append({row, 0, static_cast<int>(i)});
    }
    QVector<Match> found;
    for (const QVector<Match>& g : groups) found += g;
    return found;
}

int CommuneSearch::only_locality_named(std::string_view key, std::optional<std::string_view> province)
{
    if (key.empty()) return -1;
    ensure_localities();
    int found = -1;
    for (std::size_t i = 0; i < locality_names_.size(); ++i) {
        if (compact_of(locality_names_[i]) != key) continue;
        if (province && province_of(localities_[i].record - 1) != *province) continue;
        if (found >= 0) return kSeveral;
        found = static_cast<int>(i);
    }
    return found;
}

QVector<CommuneSearch::Match> CommuneSearch::offers(const QString& text) { return offers_of(Typed(text), true); }

QVector<CommuneSearch::Match> CommuneSearch::offers_of(const Typed& typed, bool with_localities)
{
    ensure_index();
    if (with_localities) ensure_localities();
    if (typed.with_province && typed.closed) {
        // A comune named with its province is what the user means: offered alone.
        Match named;
        named.row = only_row_named(typed.name_compact, typed.province, &named.name);
        if (named.row >= 0) return {named};
    }
    if (typed.with_province) {
        QVector<Match> in_province = rank(typed.name_compact, typed.name_spaced, typed.province);
        if (!in_province.isEmpty()) {
            if (with_localities) in_province += rank_localities(typed.name_compact, typed.name_spaced, typed.province);
            return in_province;
        }
        if (typed.closed && with_localities) {
            // So is a locality named with its comune's province.
            const int named = only_locality_named(typed.name_compact, typed.province);
            if (named >= 0) return {{localities_[static_cast<std::size_t>(named)].record - 1, 0, named}};
        }
    }
    QVector<Match> found = rank(typed.compact, typed.spaced, std::nullopt);
    if (with_localities) found += rank_localities(typed.compact, typed.spaced, std::nullopt);
    return found;
}

QVector<int> CommuneSearch::matches(const QString& text)
{
    QVector<int> rows;
    for (const Match& m : offers_of(Typed(text), false)) rows.append(m.row);
    return rows;
}

int CommuneSearch::only_row_named(std::string_view key, std::optional<std::string_view> province, int* by)
{
    if (key.empty()) return -1;
    load_names();
    int found = -1;
    const int rows = communes_->rowCount();
    for (int row = 0; row < rows; ++row) {
        const auto [name, row_province] = split_entry(communes_->entry_bytes(row));
        if (province && !key_is(row_province, *province)) continue;
        int which = 0;
        bool named = key_is(name, key);
        if (!named)
            for_each_name(row, [&](std::string_view n) {
                ++which;
                named = key_is(n, key);
                return !named;
            });
        if (!named) continue;
        if (found >= 0) return kSeveral;
        found = row;
        if (by) *by = which;
    }
    return found;
}

CommuneSearch::Resolution CommuneSearch::resolve(const QString& text)
{
    Resolution r;
    r.row = communes_->row_of(text);
    if (r.row >= 0) return r;
    const Typed typed(text);
    r.row = only_row_named(typed.compact, std::nullopt);
    if (r.row >= 0) return r;
    if (typed.with_province) {
        r.row = only_row_named(typed.name_compact, typed.province);
        if (r.row >= 0) return r;
    }
    r.row = -1;
    for (const Match& m : offers_of(typed, false)) r.candidates.append(m.row);
    if (r.candidates.size() == 1) {
        r.row = r.candidates[0];
        r.candidates.clear();
    }
    if (!r.candidates.isEmpty() || r.row >= 0) return r;
    // No comune at all: a locality.
    int named = only_locality_named(typed.compact, std::nullopt);
    if (named < 0 && typed.with_province) named = only_locality_named(typed.name_compact, typed.province);
    if (named < 0) {
        for (const Match& m : offers_of(typed, true))
            if (m.locality >= 0) r.locality_candidates.append(m.locality);
        if (r.locality_candidates.size() == 1) named = r.locality_candidates[0];
    }
    if (named >= 0) {
        r.locality = named;
        r.row = localities_[static_cast<std::size_t>(named)].record - 1;
        r.locality_candidates.clear();
    }
    return r;
}

QString CommuneSearch::name_text(int row, int name)
{
    ensure_index();
    if (row < 0 || static_cast<std::size_t>(row) + 1 >= first_.size() || name < 0) return {};
    if (name == 0) return communes_->entry(row);
    const std::size_t i = first_[static_cast<std::size_t>(row)] + static_cast<std::size_t>(name);
    if (i >= first_[static_cast<std::size_t>(row) + 1]) return {};
    return QString::fromUtf8(names_utf8_.constData() + names_[i].text, static_cast<qsizetype>(names_[i].text_size));
}

QString CommuneSearch::full_name(int row)
{
    if (row < 0 || row >= communes_->rowCount()) return {};
    load_names();
    QString name;
    for_each_name(row, [&name](std::string_view n) {
        name = QString::fromUtf8(n.data(), static_cast<qsizetype>(n.size()));
        return false;
    });
    if (!name.isEmpty()) return name;
    const QString entry = communes_->entry(row);
    const qsizetype open = entry.lastIndexOf(QLatin1Char('('));
    return (open > 0 ? entry.left(open) : entry).trimmed();
}

}  // namespace solmira
