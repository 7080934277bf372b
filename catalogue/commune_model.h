// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The comune list's entries as a model: one byte buffer of catalogue text and where each entry
// ends, instead of a string object per entry.

#include <QAbstractListModel>

#include <string>
#include <string_view>
#include <vector>

namespace solmira {

class CommuneModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit CommuneModel(QObject* parent = nullptr);

    // Entries appended while loading are held back until publish() shows them all at once.
    void append(std::string_view text);
    // Room for count more entries of bytes of text in all; only what is written is touched.
    void reserve(std::size_t count, std::size_t bytes);
    void publish();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    QString entry(int row) const;
    // The same as the catalogue holds it (plain ASCII); empty for a row not shown.
    std::string_view entry_bytes(int row) const;
    // Row of the entry whose text equals text ignoring case, or -1.
    int row_of(const QString& text) const;

private:
    std::string bytes_;
    std::vector<std::size_t> ends_;  // of every entry, published or not
    int published_ = 0;
};

}  // namespace solmira
