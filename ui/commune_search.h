// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding communes by what the user types: the list entries, the full names (the entries are cut
// at 21 characters) and the other official names of bilingual comuni ("Bozen"). Case, accents,
// apostrophes and blanks do not matter for matching.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace solmira {

class CommuneModel;

class CommuneSearch {
public:
    // names_text: the search names, one line per entry ("full name|other name|..."); without
    // it the embedded ones, read on the first search rather than at start-up.
    explicit CommuneSearch(const CommuneModel* communes, std::optional<QString> names_text = std::nullopt);

    // Upper case, accents dropped, only letters and digits kept: "Forlì" and "FORLI' (FC)" both
    // start with "FORLI".
    static QString search_key(const QString& text);

    // Rows whose entry or names contain the key of text. Those with a name that begins with the
    // text come first, counting the blanks and apostrophes the user typed ("sant" puts SANT'AGAPITO
    // before SAN TAMMARO); then the other names that begin with it; then those with a word that
    // does; then the rest. Each group in list order.
    QVector<int> matches(const QString& text);

    // The row of the only entry whose name (without the province), full name or other name is
    // text, case, accents and blanks aside; -1 when none is or several are.
    int row_named(const QString& text);

    // The full official name of row's commune, the first of its search names ("Castelletto
    // sopra Ticino" for the entry "CASTELLETTO SOPRA TIC(NO)"); the entry without its province
    // when the search names have no line for it, "" for a row out of range.
    QString full_name(int row);

    // Builds the index (done by the first search).
    void index_entries();

private:
    struct Name {
        QString compact;          // search_key
        QString spaced;           // the same with one blank for each run of other characters
        QStringList word_starts;  // search_key of the name from each later word on
    };
    static Name make_name(const QString& text);
    void ensure_index();
    const QString& names_text();

    const CommuneModel* communes_;
    std::optional<QString> names_text_;
    QVector<QVector<Name>> rows_;
    QStringList full_names_;  // the first search name of each row, taken when first asked for
    QHash<QString, int> by_name_;  // search_key of a name -> row, or -2 when several share it
};

}  // namespace solmira
