// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding comuni by what the user types: the list entries, the full names (the entries are cut
// at 21 characters) and the other official names of bilingual comuni ("Bozen"); after the comuni,
// the localities that lie in them (frazioni, former comuni, other names of the comuni's own
// points: "Viganella", "Seppiana"). Case, accents, apostrophes and blanks do not matter for
// matching.

#include "data/localities.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace solmira {

class CommuneModel;

class CommuneSearch {
public:
    // names_text: the search names, one line per entry ("full name|other name|..."); without
    // it the embedded ones, read on the first search rather than at start-up. localities_text:
    // the localities (read_localities); without it the embedded ones, only where the embedded
    // names fit the list (the catalogue's own), read on the first search too.
    explicit CommuneSearch(const CommuneModel* communes, std::optional<QString> names_text = std::nullopt,
                           std::optional<QString> localities_text = std::nullopt);

    // Upper case, accents dropped, only letters and digits kept: "Forlì" and "FORLI' (FC)" both
    // start with "FORLI".
    static QString search_key(const QString& text);

    // A row offered for a text and the name that brought it: 0 the entry, 1 the full name, 2 on
    // the other official names in the order of the names text.
    // A locality's match: row its comune's, locality its index in localities().
    struct Match {
        int row = -1;
        int name = 0;
        int locality = -1;
    };

    // Rows whose entry or names contain the key of text. Those with a name that begins with the
    // text come first, counting the blanks and apostrophes the user typed ("sant" puts SANT'AGAPITO
    // before SAN TAMMARO); then the other names that begin with it; then those with a word that
    // does; then the rest. Each group in list order. A text that names a comune with its
    // province ("castelletto sopra ticino (no)", "roma(rm)") offers that comune alone; one that
    // ends with a province being typed ("roma (r") the comuni of that province its name part
    // finds, when there are any. The name of each match is the first of the row's names that
    // reaches its group. After the comuni, the localities whose name has the key, in the same
    // groups, each in the list order of its comune; with a province, those of its comuni; a
    // locality named with its province ("viganella (vb)") alone, when no comune of the province
    // is offered.
    QVector<Match> offers(const QString& text);
    // The rows of the comuni offered, without the localities.
    QVector<int> matches(const QString& text);

    // Which comune a text names: the entry it is (case aside); else the only comune with a name
    // (the entry without its province, the full name or another name) that the text is, case,
    // accents and blanks aside; else the only one of its province whose name the text is before
    // the province ("roma(rm)"); else the only one offered. When none is named, the candidates
    // are the offers (empty when nothing matches). Where no comune is even offered, the
    // localities the same way: the only one whose name the text is (with the province of its
    // comune, when given), else the only one offered; row is then its comune's and locality its
    // index, or locality_candidates lists those offered.
    struct Resolution {
        int row = -1;
        QVector<int> candidates;
        int locality = -1;
        QVector<int> locality_candidates;
    };
    Resolution resolve(const QString& text);

    // A name of a row as the names text writes it (name 1 the full name, "Campo Tures"; 2 on
    // the other names, "Sand in Taufers"), name 0 the entry; empty when the row has no such name.
    QString name_text(int row, int name);
    // The comune's full official name ("Castelletto sopra Ticino"), without building the index;
    // the entry without its province when the names text has none.
    QString full_name(int row);

    // Builds the index, the localities' too (done by the first search).
    void index_entries();

    // The localities of the comuni, read on the first search: none when the text does not fit
    // the list or is damaged (localities_failure says why).
    const std::vector<Locality>& localities();
    // The locality of an index of localities(), nullptr for none.
    const Locality* locality(int index);
    // Why the localities text could not be used; empty when it could.
    const std::string& localities_failure() const { return localities_failure_; }

private:
    // One name's keys in keys_ and its text; kept flat, as a name per row would cost an
    // allocation each and the index is built in every one-shot process that looks a name up.
    struct Name {
        std::uint32_t spaced = 0;   // key with one blank for each run of other characters
        std::uint32_t compact = 0;  // search_key
        std::uint32_t words = 0;    // in word_starts_: where in compact a later word begins
        std::uint32_t text = 0;     // in names_utf8_; for an entry, unused
        std::uint16_t spaced_size = 0;
        std::uint16_t compact_size = 0;
        std::uint16_t stem_size = 0;  // compact without the province ("ROMA" of "ROMA (RM)")
        std::uint16_t word_count = 0;
        std::uint32_t text_size = 0;
        std::uint64_t letters = 0;  // letters_of(compact)
    };
    struct Typed;

    void load_names();
    void load_localities();
    template <typename Visit>
    void for_each_name(int row, Visit visit) const;  // the names text's names, while visit says true
    void ensure_index();                             // the comuni's names
    void ensure_localities();
    void index_communes();
    void index_localities();
    QVector<Match> offers_of(const Typed& typed, bool with_localities);
    // A name's keys, added to keys_ and word_starts_.
    Name name_of(std::string_view utf8, bool entry);
    void add_name(std::string_view utf8, bool entry);
    // The group (0 to 3) in which a name falls for a key, 4 for none.
    int group_of(const Name& n, std::string_view key, std::string_view spaced, bool in_province) const;
    std::string_view spaced_of(const Name& n) const { return std::string_view(keys_).substr(n.spaced, n.spaced_size); }
    std::string_view compact_of(const Name& n) const
    {
        return std::string_view(keys_).substr(n.compact, n.compact_size);
    }
    std::string_view province_of(int row) const;
    QVector<Match> rank(std::string_view key, std::string_view spaced, std::optional<std::string_view> province) const;
    QVector<Match> rank_localities(std::string_view key, std::string_view spaced,
                                   std::optional<std::string_view> province) const;
    // The only locality whose name's key is key, -1 when none is, -2 when several are.
    int only_locality_named(std::string_view key, std::optional<std::string_view> province);
    // The only row with a name whose key is key, -1 when none has, -2 when several have; by
    // gets which of its names.
    int only_row_named(std::string_view key, std::optional<std::string_view> province, int* by = nullptr);

    const CommuneModel* communes_;
    std::optional<QString> names_text_;
    QByteArray names_utf8_;  // the names text, in which the names' texts lie
    bool names_loaded_ = false;
    std::vector<std::string_view> lines_;  // of names_utf8_, one a row; none when they do not fit the rows
    int rows_seen_ = -1;                   // the row count lines_ was checked against
    std::vector<Name> names_;              // every row's names, the entry first
    std::vector<std::uint32_t> first_;     // in names_, of each row, and one past the last
    std::string keys_;
    std::vector<std::uint16_t> word_starts_;

    std::optional<QString> localities_text_;
    int localities_rows_ = -1;  // the row count the localities were read for
    bool localities_indexed_ = false;
    std::vector<Locality> localities_;
    std::string localities_failure_;
    std::vector<Name> locality_names_;  // one a locality, its keys in keys_
};

}  // namespace solmira
