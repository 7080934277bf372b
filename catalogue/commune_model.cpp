// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/commune_model.h"

#include "catalogue/text_conversion.h"

namespace solmira {

CommuneModel::CommuneModel(QObject* parent) : QAbstractListModel(parent) {}

void CommuneModel::append(std::string_view text)
{
    bytes_.append(text);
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
    if (total == published_) return;
    beginInsertRows(QModelIndex(), published_, total - 1);
    published_ = total;
    endInsertRows();
}

int CommuneModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : published_; }

QVariant CommuneModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= published_ || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return entry(index.row());
}

QString CommuneModel::entry(int row) const
{
    if (row < 0 || row >= published_) return {};
    const std::size_t begin = row == 0 ? 0 : ends_[static_cast<std::size_t>(row) - 1];
    return qt_text(std::string_view(bytes_).substr(begin, ends_[static_cast<std::size_t>(row)] - begin));
}

int CommuneModel::row_of(const QString& text) const
{
    // Built when first needed: start-up does not wait for it.
    if (by_folded_text_.size() != published_) {
        by_folded_text_.clear();
        by_folded_text_.reserve(published_);
        for (int i = 0; i < published_; ++i) by_folded_text_.insert(entry(i).toCaseFolded(), i);
    }
    return by_folded_text_.value(text.toCaseFolded(), -1);
}

}  // namespace solmira
