// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/commune_model.h"

#include "catalogue/text_conversion.h"

#include <algorithm>

namespace solmira {

// Serves a growing list of texts to Qt views from two stores that append() fills in step. Reads go
// no further than the published count, which publish() raises to take in what was appended since.
// Rows are only added at the end, so a row number keeps its text for the model's life.
CommuneModel::CommuneModel(QObject* parent) : QAbstractListModel(parent) {}

void CommuneModel::append(std::string_view text)
{
    bytes_.append(text);
    // Taken after the bytes go in, this end is also the next entry's begin: "ROMA" then "BARI"
    // give 4 and 8.
    ends_.push_back(bytes_.size());
}

void CommuneModel::reserve(std::size_t count, std::size_t bytes)
{
    bytes_.reserve(bytes_.size() + bytes);
    ends_.reserve(ends_.size() + count);
}

void CommuneModel::publish()
{
    const int total = static_cast<int>(ends_.size());
    // With nothing new the last row would come before the first, a range beginInsertRows() does
    // not accept.
    if (total == published_) return;
    beginInsertRows(QModelIndex(), published_, total - 1);
    published_ = total;
    endInsertRows();
}

int CommuneModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : published_; }

QVariant CommuneModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= published_ || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    return entry(index.row());
}

QString CommuneModel::entry(int row) const { return qt_text(entry_bytes(row)); }

// The view points into bytes_, so a later append() or reserve() that moves the buffer leaves it
// dangling.
std::string_view CommuneModel::entry_bytes(int row) const
{
    if (row < 0 || row >= published_) return {};
    const std::size_t begin = row == 0 ? 0 : ends_[static_cast<std::size_t>(row) - 1];
    return std::string_view(bytes_).substr(begin, ends_[static_cast<std::size_t>(row)] - begin);
}

int CommuneModel::row_of(const QString& text) const
{
    // A walk over the bytes rather than a table of every entry: a one-shot process asks once,
    // and the window once a calculation.
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        // The catalogue is ASCII, so only a fold to ASCII ("\u212A" for K) can match.
        for (int i = 0; i < published_; ++i)
            if (QString::compare(entry(i), text, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    const QByteArray wanted = text.toLatin1();
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (int i = 0; i < published_; ++i) {
        const std::string_view e = entry_bytes(i);
        // Sizes are compared first, so std::equal cannot run past wanted; of equal entries the
        // lowest row wins.
        if (e.size() == static_cast<std::size_t>(wanted.size()) &&
            std::equal(e.begin(), e.end(), wanted.begin(), [&](char a, char b) { return lower(a) == lower(b); }))
            return i;
    }
    return -1;
}

}  // namespace solmira
