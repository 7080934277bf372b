// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/commune_search.h"

#include "ui/commune_model.h"

#include <QFile>

#include <algorithm>

namespace solmira {
namespace {

constexpr int kAmbiguous = -2;

bool is_ascii(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Upper case with accents dropped; letters and digits kept, any run of other characters one
// blank when blanks is set, else nothing.
QString key_of(const QString& text, bool blanks)
{
    // Most names are plain ASCII, which decomposes to itself.
    const QString decomposed = is_ascii(text) ? text : text.normalized(QString::NormalizationForm_KD);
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

// The entry without its province: "ROMA (RM)" -> "ROMA".
QString name_part(const QString& entry)
{
    const qsizetype open = entry.lastIndexOf(QLatin1Char('('));
    return open > 0 ? entry.left(open) : entry;
}

}  // namespace

CommuneSearch::CommuneSearch(const CommuneModel* communes, std::optional<QString> names_text)
    : communes_(communes), names_text_(std::move(names_text))
{
}

QString CommuneSearch::search_key(const QString& text) { return key_of(text, false); }

CommuneSearch::Name CommuneSearch::make_name(const QString& text)
{
    // One decomposition a name: the other keys are the spaced one without its blanks.
    Name n;
    n.spaced = key_of(text, true);
    n.compact = n.spaced;
    n.compact.remove(QLatin1Char(' '));
    qsizetype letters_before = 0;
    for (qsizetype i = 0; i < n.spaced.size(); ++i) {
        if (n.spaced[i] == QLatin1Char(' ')) {
            if (i + 1 < n.spaced.size()) n.word_starts.append(n.compact.mid(letters_before));
        } else {
            ++letters_before;
        }
    }
    return n;
}

const QString& CommuneSearch::names_text()
{
    if (!names_text_) {
        QFile file(QStringLiteral(":/texts/NOMI"));
        names_text_ = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    return *names_text_;
}

void CommuneSearch::index_entries()
{
    const int count = communes_->rowCount();
    const QStringList lines = names_text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The names belong to the entries only when there is a line for each.
    const bool with_names = lines.size() == count;
    rows_.clear();
    rows_.reserve(count);
    by_name_.clear();
    auto remember = [this](const QString& key, int row) {
        if (key.isEmpty()) return;
        auto it = by_name_.find(key);
        if (it == by_name_.end())
            by_name_.insert(key, row);
        else if (*it != row)
            *it = kAmbiguous;
    };
    for (int row = 0; row < count; ++row) {
        const QString entry = communes_->entry(row);
        QVector<Name> names{make_name(entry)};
        remember(search_key(name_part(entry)), row);
        if (with_names)
            for (const QString& name : lines[row].split(QLatin1Char('|'))) {
                names.append(make_name(name));
                remember(names.back().compact, row);
            }
        rows_.append(std::move(names));
    }
}

void CommuneSearch::ensure_index()
{
    // Indexed on the first search rather than at start-up, which it would slow down.
    if (rows_.size() != communes_->rowCount()) index_entries();
}

QVector<int> CommuneSearch::matches(const QString& text)
{
    ensure_index();
    const QString key = search_key(text);
    if (key.isEmpty()) return {};
    const QString spaced = key_of(text, true);
    QVector<int> groups[4];
    for (int row = 0; row < rows_.size(); ++row) {
        int best = 4;
        for (const Name& n : rows_[row]) {
            if (n.spaced.startsWith(spaced))
                best = 0;
            else if (n.compact.startsWith(key))
                best = std::min(best, 1);
            else if (std::any_of(n.word_starts.begin(), n.word_starts.end(),
                                 [&](const QString& w) { return w.startsWith(key); }))
                best = std::min(best, 2);
            else if (n.compact.contains(key))
                best = std::min(best, 3);
            if (best == 0) break;
        }
        if (best < 4) groups[best].append(row);
    }
    QVector<int> rows;
    for (const QVector<int>& g : groups) rows += g;
    return rows;
}

QString CommuneSearch::full_name(int row)
{
    const int count = communes_->rowCount();
    if (row < 0 || row >= count) return {};
    if (full_names_.isEmpty()) {
        const QStringList lines = names_text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (lines.size() == count)
            for (const QString& line : lines) full_names_.append(line.section(QLatin1Char('|'), 0, 0).trimmed());
    }
    const QString name = full_names_.value(row);
    return name.isEmpty() ? name_part(communes_->entry(row)).trimmed() : name;
}

int CommuneSearch::row_named(const QString& text)
{
    ensure_index();
    const int row = by_name_.value(search_key(text), -1);
    return row == kAmbiguous ? -1 : row;
}

}  // namespace solmira
