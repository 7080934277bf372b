// SPDX-License-Identifier: GPL-3.0-or-later
// Which comune a text names, and what the list offers for it: on the real catalogue, and on
// small lists where the rule's corners show.

#include "catalogue/commune_model.h"
#include "catalogue/commune_search.h"
#include "data/loader.h"
#include "fake_resources.h"
#include "fake_toolkit.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

namespace {

using solmira::CommuneModel;
using solmira::CommuneSearch;

// Puts typed texts through CommuneSearch and compares the rows that come back with rows looked up
// by entry text, so that the tests on the committed catalogue hold no row numbers. That catalogue
// is built once and shared through full(); the rule's corners use short lists made inside a test,
// with their names and localities given as text. Three calls are exercised: resolve names one
// comune or locality or leaves candidates, offers lists matches with the name or locality that
// brought each, and matches gives rows alone. Localities are reached by an index, which
// locality_name turns into a name for comparison.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// The committed catalogue as the window's list holds it, with the embedded search names.
struct FullCatalogue {
    CommuneModel communes;
    // The search gets the model's address while the list is still empty; the entries arrive later,
    // in the constructor body. The model is declared first so that it exists when the search is
    // made.
    CommuneSearch search{&communes};
    FullCatalogue()
    {
        // The resources, the toolkit and the module live only as long as this constructor: the
        // loader fills the toolkit's entries, and those are what the model keeps.
        solmira::testing::FakeResources resources = solmira::testing::committed_resources();
        solmira::testing::FakeToolkit list;
        solmira::Module1 module;
        solmira::carica_dati(module, list, resources);
        // Appending in the loader's order matters: a row is the entry's position, and a locality's
        // record number is checked against that row further down.
        for (const std::string& e : list.entries) communes.append(e);
        communes.publish();
    }
    int row(const char* entry) const { return communes.row_of(q(entry)); }
};

// Built at the first call and shared by the tests that use the committed catalogue, so none of
// them may change it. The object is left on the heap for good: no destructor of it runs at exit,
// when things it relies on may already be gone.
FullCatalogue& full()
{
    static FullCatalogue& catalogue = *new FullCatalogue;
    return catalogue;
}

// Each text must end in one definite row. The last case gets there by a weaker path: "castelletto
// sopra tic" is no complete name, but a single comune is offered for it, and that is enough.
TEST(CatalogueTest, TextNamesTheComune)
{
    struct Case {
        const char* typed;
        const char* entry;
        const char* why;
    } cases[] = {
        {"ROMA (RM)", "ROMA (RM)", "the entry"},
        {"roma (rm)", "ROMA (RM)", "the entry, case aside"},
        {"castelletto sopra tic(no)", "CASTELLETTO SOPRA TIC(NO)", "a cut entry"},
        {"roma", "ROMA (RM)", "the name without the province"},
        {"Castelletto sopra Ticino", "CASTELLETTO SOPRA TIC(NO)", "the full name beyond the entry's width"},
        {"castelletto sopra ticino (no)", "CASTELLETTO SOPRA TIC(NO)", "the full name with its province"},
        {"castelletto sopra tic (no)", "CASTELLETTO SOPRA TIC(NO)", "the cut name with its province"},
        {"roma(rm)", "ROMA (RM)", "no blank before the province"},
        {"roma  (rm)", "ROMA (RM)", "two blanks before the province"},
        {" Roma ( rm ) ", "ROMA (RM)", "blanks inside the parentheses and around"},
        {"castro (le)", "CASTRO (LE)", "a name of two comuni, told apart by the province"},
        {"castro(bg)", "CASTRO (BG)", "the other one"},
        {"bozen", "BOLZANO (BZ)", "the other official name"},
        {"Bozen (bz)", "BOLZANO (BZ)", "the other official name with the province"},
        {"Forl\xc3\xac", "FORLI' (FC)", "accented"},
        {"sant angelo a cupolo", "SANT'ANGELO A CUPOLO (BN)", "apostrophe typed as a blank"},
        {"castelletto sopra tic", "CASTELLETTO SOPRA TIC(NO)", "the only comune offered"},
    };
    for (const Case& c : cases) {
        const CommuneSearch::Resolution r = full().search.resolve(q(c.typed));
        EXPECT_EQ(r.row, full().row(c.entry)) << c.typed << ": " << c.why;
        // A row and a list of candidates exclude each other here: once a comune is named there is
        // nothing left to choose from.
        EXPECT_TRUE(r.candidates.isEmpty()) << c.typed;
    }
}

// The opposite outcome: row -1, with candidates only where the text could still lead to a comune.
// A province that does not fit, as in "castro (mi)", leaves no candidates, although "castro" alone
// has them.
TEST(CatalogueTest, TextNamingNoComuneGivesTheCandidates)
{
    struct Case {
        const char* typed;
        std::vector<const char*> first;  // the candidates begin with these; none: no candidates
        const char* why;
    } cases[] = {
        {"castro", {"CASTRO (BG)", "CASTRO (LE)"}, "the name of two comuni, then the names that begin with it"},
        {"castro (mi)", {}, "a province without that name"},
        {"xyzzy", {}, "nothing like it"},
        {"", {}, "nothing typed"},
        {"()", {}, "only the parentheses"},
    };
    for (const Case& c : cases) {
        const CommuneSearch::Resolution r = full().search.resolve(q(c.typed));
        EXPECT_EQ(r.row, -1) << c.typed << ": " << c.why;
        // An empty expectation means that no candidates at all may come back, which the prefix
        // comparison below could not show: it would pass over zero elements.
        if (c.first.empty()) {
            EXPECT_TRUE(r.candidates.isEmpty()) << c.typed << ": " << c.why;
            continue;
        }
        // Stops the case here if too few candidates came, since the loop below indexes that many.
        // The cast keeps the comparison between signed sizes.
        ASSERT_GE(r.candidates.size(), static_cast<qsizetype>(c.first.size())) << c.typed;
        for (std::size_t i = 0; i < c.first.size(); ++i)
            EXPECT_EQ(r.candidates[static_cast<qsizetype>(i)], full().row(c.first[i])) << c.typed << " #" << i;
    }
}

// Uses matches, the list shown while typing, instead of resolve. The full name "castelletto sopra
// ticino (no)" must narrow to one row too, though the entry itself is cut short.
TEST(CatalogueTest, NameWithItsProvinceIsOfferedAlone)
{
    // Blanks do not matter: each of these offers the one comune.
    for (const char* typed : {"roma (rm)", "roma(rm)", "roma  (rm)", "ROMA (RM)", "castelletto sopra ticino (no)"}) {
        const QVector<int> offered = full().search.matches(q(typed));
        ASSERT_EQ(offered.size(), 1) << typed;
        // Four letters are compared, not the whole text, because the typed name and the entry can
        // differ in blanks, case and length: "castelletto sopra ticino (no)" and "CASTELLETTO
        // SOPRA TIC(NO)" share "CAST".
        EXPECT_EQ(full().communes.entry(offered[0]).left(4), q(typed).left(4).toUpper()) << typed;
    }
    // A province being typed narrows the offers to it.
    const QVector<int> both = full().search.matches(q("castro ("));
    const QVector<int> lecce = full().search.matches(q("castro (l"));
    // An open parenthesis with nothing after it rules no province out, so both comuni stay. The
    // letter "l" then keeps LE and drops BG.
    EXPECT_TRUE(both.contains(full().row("CASTRO (BG)")) && both.contains(full().row("CASTRO (LE)")));
    EXPECT_TRUE(lecce.contains(full().row("CASTRO (LE)")));
    EXPECT_FALSE(lecce.contains(full().row("CASTRO (BG)")));
}

TEST(CatalogueTest, OfferTellsTheNameThatBroughtIt)
{
    struct Case {
        const char* typed;
        const char* entry;
        const char* name;  // the name the offer was found by, as the names text writes it
    } cases[] = {
        {"san", "CAMPO TURES (BZ)", "Sand in Taufers"},
        {"bozen", "BOLZANO (BZ)", "Bozen"},
        {"bolzano", "BOLZANO (BZ)", "BOLZANO (BZ)"},  // the entry itself, before its other names
        {"castelletto sopra ticino", "CASTELLETTO SOPRA TIC(NO)", "Castelletto sopra Ticino"},
        {"san", "SAN CANDIDO (BZ)", "SAN CANDIDO (BZ)"},
    };
    for (const Case& c : cases) {
        const QVector<CommuneSearch::Match> offers = full().search.offers(q(c.typed));
        const int row = full().row(c.entry);
        // Looks for the first offer with that row, wherever it stands: "san" brings hundreds, and
        // the row wanted need not be near the front.
        const auto it =
            std::find_if(offers.begin(), offers.end(), [&](const CommuneSearch::Match& m) { return m.row == row; });
        ASSERT_NE(it, offers.end()) << c.typed << " " << c.entry;
        // An offer carries a name's number, which means something only together with its row, so
        // both go to name_text.
        EXPECT_EQ(full().search.name_text(row, it->name), q(c.name)) << c.typed << " " << c.entry;
    }
    const int campo_tures = full().row("CAMPO TURES (BZ)");
    // Number 1 is the first name on the comune's line of the names text. A number past its last
    // name, or a row below zero, gives an empty text and no failure.
    EXPECT_EQ(full().search.name_text(campo_tures, 1), q("Campo Tures"));
    EXPECT_EQ(full().search.name_text(campo_tures, 3), QString());
    EXPECT_EQ(full().search.name_text(-1, 0), QString());
}

// A small list with its names text, one line an entry.
struct SmallCatalogue {
    CommuneModel communes;
    // A pointer, so that the search can be made after the entries are in place: the names text is
    // taken or refused by whether its lines fit the list.
    std::unique_ptr<CommuneSearch> search;
    SmallCatalogue(const QStringList& entries, const QString& names)
    {
        for (const QString& e : entries) communes.append(e.toStdString());
        communes.publish();
        search = std::make_unique<CommuneSearch>(&communes, names);
    }
};

TEST(CatalogueTest, CornersOfTheRule)
{
    // Line n of the names text belongs to the nth entry: "Alpha|Alfa" to row 0, "Epsilon|Alpha" to
    // row 4. So "alpha" is a name of rows 0, 1 and 4, while "alfa" belongs to row 0 alone.
    SmallCatalogue small(
        {q("ALPHA (AA)"), q("ALPHA (BB)"), q("BETA GAMMA LUNGHISSIM(CC)"), q("DELTA ( )"), q("EPSILON (EE)")},
        q("Alpha|Alfa\nAlpha\nBeta Gamma Lunghissima\nDelta\nEpsilon|Alpha\n"));
    struct Case {
        const char* typed;
        int row;
        const char* why;
    } cases[] = {
        {"alpha", -1, "the name of three comuni, one by its other name"},
        {"alpha (bb)", 1, "told apart by the province"},
        {"alpha (ee)", 4, "by the other name within the province"},
        {"alfa", 0, "another name of one comune alone"},
        {"beta gamma lunghissima (cc)", 2, "the full name with the province, the entry cut"},
        {"delta ( )", 3, "an entry with no province"},
        {"delta", 3, "its name"},
        {"alpha (zz)", -1, "no such province"},
    };
    for (const Case& c : cases) EXPECT_EQ(small.search->resolve(q(c.typed)).row, c.row) << c.typed << ": " << c.why;
    // Rows 0, 1 and 4: a comune that has the text as its other name counts as a candidate like the
    // two whose entry begins with it.
    EXPECT_EQ(small.search->resolve(q("alpha")).candidates.size(), 3);
}

TEST(CatalogueTest, NamesTextOfAnotherListIsNotUsed)
{
    // A names text with a line too few belongs to another list: its names would point at the
    // wrong rows.
    SmallCatalogue small({q("ALPHA (AA)"), q("BETA (BB)")}, q("Beta|Alfa\n"));
    // "Alfa" stands only in the refused names text, so nothing answers to it. "beta" still works
    // in the next check because it comes from the entry itself, in row 1.
    EXPECT_EQ(small.search->resolve(q("alfa")).row, -1);
    EXPECT_EQ(small.search->resolve(q("beta")).row, 1);
    EXPECT_EQ(small.search->name_text(1, 1), QString());
}

TEST(CatalogueTest, SearchKey)
{
    // The key keeps letters and digits, in capitals and without accents; blanks, apostrophes and
    // parentheses drop out, so "FORLI' (FC)" becomes "FORLIFC". The literal for Železna is split
    // in two because the "e" after the escape is a hexadecimal digit and would be read as part of
    // it.
    struct Case {
        const char* text;
        const char* key;
    } cases[] = {
        {"Forl\xc3\xac", "FORLI"},
        {"FORLI' (FC)", "FORLIFC"},
        {"L'Aquila", "LAQUILA"},
        {"sant'angelo", "SANTANGELO"},
        {"\xef\xbc\xb2\xef\xbd\x8f\xef\xbd\x8d\xef\xbd\x81", "ROMA"},  // full-width letters
        {"Sankt Ulrich 2", "SANKTULRICH2"},
        {"Ortis\xc3\xa9i", "ORTISEI"},
        {"\xc5\xbd"
         "elezna",
         "ZELEZNA"},
        {"  ", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CommuneSearch::search_key(q(c.text)), q(c.key)) << c.text;
}

// The locality an offer or a resolution carries, by name.
std::string locality_name(int index)
{
    // An index without a locality gives a null pointer, which becomes an empty name here. The
    // tables below rely on that to write "no locality" as "".
    const solmira::Locality* l = full().search.locality(index);
    return l ? l->name : std::string();
}

TEST(CatalogueTest, LocalityIsOfferedWithItsComune)
{
    struct Case {
        const char* typed;
        const char* entry;     // the comune offered for it
        const char* locality;  // the locality that brought it
        const char* why;
    } cases[] = {
        {"viganella", "BORGOMEZZAVALLE (VB)", "Viganella", "a former comune, by its own name"},
        {"cervinia", "VALTOURNENCHE (AO)", "Breuil-Cervinia", "a later word of its name"},
        {"breuil cervinia", "VALTOURNENCHE (AO)", "Breuil-Cervinia", "a hyphen typed as a blank"},
        {"seppiana", "BORGOMEZZAVALLE (VB)", "Seppiana", "another name of the comune's own point"},
        {"mestre", "VENEZIA (VE)", "Mestre", "a frazione"},
        {"Madonna di Campiglio", "PINZOLO (TN)", "Madonna di Campiglio", "a frazione of several words"},
    };
    for (const Case& c : cases) {
        const QVector<CommuneSearch::Match> offers = full().search.offers(q(c.typed));
        // Searches by the locality's name and not by row, because one comune can be brought by
        // different localities: Viganella and Seppiana both lead to BORGOMEZZAVALLE (VB).
        const auto it = std::find_if(offers.begin(), offers.end(), [&](const CommuneSearch::Match& m) {
            return locality_name(m.locality) == c.locality;
        });
        ASSERT_NE(it, offers.end()) << c.typed << ": " << c.why;
        EXPECT_EQ(full().communes.entry(it->row), q(c.entry)) << c.typed;
    }
}

TEST(CatalogueTest, LocalitiesComeAfterEveryComune)
{
    // "san" brings hundreds of comuni and of localities: the comuni as before, the localities
    // after them, each with its own comune.
    const QVector<CommuneSearch::Match> offers = full().search.offers(q("san"));
    const auto first_locality =
        std::find_if(offers.begin(), offers.end(), [](const CommuneSearch::Match& m) { return m.locality >= 0; });
    // Without this the next check would prove nothing: over an empty range all_of is true.
    ASSERT_NE(first_locality, offers.end());
    // From the first locality to the end no plain comune may follow. Records count from one and
    // rows from zero, so record 5 must come with row 4.
    EXPECT_TRUE(std::all_of(first_locality, offers.end(), [](const CommuneSearch::Match& m) {
        const solmira::Locality* l = full().search.locality(m.locality);
        return l && l->record == m.row + 1;
    }));
    QVector<int> comuni;
    for (auto it = offers.begin(); it != first_locality; ++it) comuni.append(it->row);
    // matches gives the comuni alone, so the part of the offers before the first locality must
    // equal it in content and in order.
    EXPECT_EQ(full().search.matches(q("san")), comuni);
    // One letter brings most comuni already: the localities from the second.
    const QVector<CommuneSearch::Match> one = full().search.offers(q("v"));
    EXPECT_TRUE(std::none_of(one.begin(), one.end(), [](const CommuneSearch::Match& m) { return m.locality >= 0; }));
    // A name several localities share: each offered with its comune, in the list's order.
    QStringList fornaci;
    // Keeps the localities named exactly "Fornaci", since the text also matches longer names such
    // as Fornaci di Barga.
    for (const CommuneSearch::Match& m : full().search.offers(q("fornaci")))
        if (locality_name(m.locality) == "Fornaci") fornaci.append(full().communes.entry(m.row));
    EXPECT_EQ(fornaci, QStringList({q("BEINASCO (TO)"), q("BRIOSCO (MB)"), q("MONASTIER DI TREVISO (TV)"),
                                    q("OLEGGIO (NO)"), q("TERRANOVA DEI PASSERI(LO)"), q("TORGIANO (PG)")}));
}

// Localities are asked after the comuni: "brennero" names the comune and leaves the locality
// empty, although a locality bears the same name.
TEST(CatalogueTest, TextNamingNoComuneNamesALocality)
{
    struct Case {
        const char* typed;
        const char* entry;     // the comune chosen; "" none
        const char* locality;  // the locality named; "" none
        const char* why;
    } cases[] = {
        {"viganella", "BORGOMEZZAVALLE (VB)", "Viganella", "the only locality of that name"},
        {"Viganella (vb)", "BORGOMEZZAVALLE (VB)", "Viganella", "with its comune's province"},
        {"cervinia", "VALTOURNENCHE (AO)", "Breuil-Cervinia", "the only one offered"},
        {"seppiana", "BORGOMEZZAVALLE (VB)", "Seppiana", "a name of the comune's own point"},
        {"brennero", "BRENNERO (BZ)", "", "a comune first, though a locality has its name"},
        {"fornaci", "", "", "shared by several localities"},
        {"viganella (to)", "", "", "not in that province"},
    };
    for (const Case& c : cases) {
        const CommuneSearch::Resolution r = full().search.resolve(q(c.typed));
        EXPECT_EQ(r.row, *c.entry ? full().row(c.entry) : -1) << c.typed << ": " << c.why;
        EXPECT_EQ(locality_name(r.locality), c.locality) << c.typed << ": " << c.why;
        // The candidates are comuni only. When several localities share a name, as with "fornaci",
        // they are listed apart in locality_candidates, and this list stays empty.
        EXPECT_TRUE(r.candidates.isEmpty()) << c.typed;
    }
    const CommuneSearch::Resolution fornaci = full().search.resolve(q("fornaci"));
    EXPECT_EQ(fornaci.locality_candidates.size(), 7);  // six named so and Fornaci di Barga
    // The chosen locality carries its own point.
    const solmira::Locality* viganella = full().search.locality(full().search.resolve(q("viganella")).locality);
    ASSERT_TRUE(viganella);
    // Compared without tolerance: the coordinates must arrive as the very doubles these decimals
    // give.
    EXPECT_EQ(viganella->latitude, 46.05173);
    EXPECT_EQ(viganella->longitude, 8.19374);
}

TEST(CatalogueTest, LocalitiesOfAnotherListOrDamagedAreNotUsed)
{
    const QStringList entries{q("ALPHA (AA)"), q("BETA (BB)")};
    const QString names = q("Alpha\nBeta\n");
    CommuneModel communes;
    for (const QString& e : entries) communes.append(e.toStdString());
    communes.publish();
    // The first field is the record, counted from one, so Gamma belongs to row 1 and Delta to row
    // 0. Delta's coordinates are left empty, and the line is still accepted.
    CommuneSearch fitting(&communes, names, q("2|Gamma|45|9||l\n1|Delta||||p\n"));
    EXPECT_EQ(fitting.resolve(q("gamma")).row, 1);
    EXPECT_EQ(fitting.resolve(q("delta")).row, 0);
    EXPECT_TRUE(fitting.localities_failure().empty());
    // A record the list does not have, or a damaged line: no localities at all, the comuni as
    // ever, and the reason kept.
    for (const char* text : {"2|Gamma|45|9||l\n3|Delta||||p\n", "2|Gamma|45|9||l\n1|Delta|||\n"}) {
        CommuneSearch search(&communes, names, q(text));
        // Gamma's line is the sound one in both texts. It is dropped all the same, because one bad
        // line discards the whole localities text.
        EXPECT_EQ(search.resolve(q("gamma")).row, -1) << text;
        EXPECT_EQ(search.resolve(q("beta")).row, 1) << text;
        EXPECT_TRUE(search.localities().empty()) << text;
        // The fault is in the second line of both texts (record 3 in a list of two, then five
        // fields where the good line has six), and the message must point at that line.
        EXPECT_NE(search.localities_failure().find("riga 2"), std::string::npos) << text;
    }
    // Without a localities text, the embedded ones only for the catalogue their names fit.
    CommuneSearch small(&communes, names);
    EXPECT_TRUE(small.localities().empty());
    // Localities left out because the list is another one are no failure, unlike a damaged text,
    // so no reason is recorded.
    EXPECT_TRUE(small.localities_failure().empty());
}

}  // namespace
