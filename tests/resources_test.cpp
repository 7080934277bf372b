// SPDX-License-Identifier: GPL-3.0-or-later
// The committed data texts against their format.

#include "data/reading.h"
#include "fake_resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

namespace solmira {
namespace {

using testing::read_committed;

// Checks the committed data texts against the format the loaders depend on, without running a
// loader. expect_day_text holds the rules shared by the two day texts, and the catalogue is
// matched record by record against a pattern, then for order, uniqueness, widths and coordinate
// range. The number of records is compared with the rows of the source table, and a few records
// with known coordinates.
void expect_day_text(const std::string& name, int max_decimals)
{
    const std::string text = read_committed(name);
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    const auto pieces = cut(text, '|');
    ASSERT_EQ(pieces.size(), 366u);
    EXPECT_EQ(pieces[365], "\r\n");
    // Optional '-', integer digits, decimals without trailing zeros; no '+', no "-0".
    const std::regex value("-?(0|[1-9][0-9]*)(\\.[0-9]{0," + std::to_string(max_decimals - 1) + "}[1-9])?");
    for (std::size_t i = 0; i < 365; ++i) {
        SCOPED_TRACE(name + " value " + std::to_string(i + 1) + ": " + pieces[i]);
        EXPECT_TRUE(std::regex_match(pieces[i], value));
        // The pattern accepts "-0", as its sign is optional before a lone 0, so that text is ruled
        // out here.
        EXPECT_NE(pieces[i], "-0");
    }
}

TEST(EmbeddedTexts, DayTextsFormat)
{
    // A failed ASSERT leaves only the helper, so TM12 is still checked when DECL is broken.
    expect_day_text("DECL", 2);
    expect_day_text("TM12", 3);
    EXPECT_EQ(read_committed("DECL").substr(0, 14), "-23.01|-22.92|");
}

std::size_t source_rows()
{
    // If the file cannot be opened no row is counted, and the comparison with the catalogue then
    // fails.
    std::ifstream in(SOLMIRA_CATALOGUE_SOURCE);
    std::string line;
    std::size_t rows = 0;
    std::getline(in, line);  // header
    while (std::getline(in, line))
        if (!line.empty()) ++rows;
    return rows;
}

TEST(EmbeddedTexts, CatalogueFormat)
{
    const std::string text = read_committed("PAESI");
    const std::string tail("\r\n\0\0", 4);
    ASSERT_GE(text.size(), 4u);
    EXPECT_EQ(text.substr(text.size() - 4), tail);
    for (unsigned char c : text.substr(0, text.size() - 4)) ASSERT_TRUE(c >= 0x20 && c < 0x7f) << int(c);

    auto pieces = cut(text, '|');
    ASSERT_EQ(pieces.back(), tail);
    // With the tail taken off, each remaining piece is one record and can be counted and matched.
    pieces.pop_back();
    EXPECT_EQ(pieces.size(), source_rows());
    // The same limit as in the loader's test, where 8101 records fail.
    EXPECT_LE(pieces.size(), 8100u);

    // Groups: 1 is the name with its trailing blank, 2 the province in parentheses, 4 the
    // longitude and 6 the latitude; 5 and 7 are their decimals with the point. The closing [1-9]
    // rejects trailing zeros, so "12.50" does not match.
    const std::regex record(R"(([A-Z.' ]+)(\(([A-Z]{2}| )\)), (\d+(\.\d*[1-9])?), (\d+(\.\d*[1-9])?))");
    std::set<std::string> names;
    std::string previous;
    for (const auto& piece : pieces) {
        SCOPED_TRACE(piece);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(piece, m, record));
        const std::string name = m[1].str();
        const std::string field = name + m[2].str();
        // A name shorter than the width ends with the blank before the parenthesis.
        EXPECT_LE(name.size(), 22u);
        // A name of 21 characters fills the width and may meet the parenthesis directly. With the
        // four characters of "(MI)" that makes the 25 allowed for the field.
        EXPECT_TRUE(name.size() == 21 || (name.size() < 22 && name.back() == ' ')) << "name part \"" << name << "\"";
        EXPECT_NE(name.front(), ' ');
        EXPECT_EQ(field.find("  "), std::string::npos);
        EXPECT_LE(field.size(), 25u);
        // insert reports false in second when the field is already in the set.
        EXPECT_TRUE(names.insert(field).second) << "repeated";
        // Strictly rising order, starting from the empty string, which sorts before any field.
        EXPECT_LT(previous, field) << "byte order";
        previous = field;
        const double lon = std::stod(m[4].str()), lat = std::stod(m[6].str());
        EXPECT_TRUE(lon >= 6.6 && lon <= 18.6) << lon;
        EXPECT_TRUE(lat >= 35.4 && lat <= 47.1) << lat;
        EXPECT_LE(m[5].length(), 7);  // point and at most six decimals
        EXPECT_LE(m[7].length(), 7);
    }
}

TEST(EmbeddedTexts, CoordinatesAreGeoNamesValues)
{
    // The GeoNames records named in tools/sources/sources.csv, as GeoNames writes them: the
    // capital, the northernmost comune and the southernmost.
    struct Known {
        const char* entry;
        const char* longitude;
        const char* latitude;
    };
    const Known known[] = {
        {"ROMA (RM)", "12.51133", "41.89193"},
        {"PREDOI (BZ)", "12.10663", "47.04031"},
        {"LAMPEDUSA E LINOSA (AG)", "12.60964", "35.50142"},
    };
    const std::string text = read_committed("PAESI");
    for (const Known& k : known) {
        SCOPED_TRACE(k.entry);
        const std::string record = std::string(k.entry) + ", " + k.longitude + ", " + k.latitude + "|";
        // The bars on both sides make this match a whole record, so "ROMA (RM)" cannot be found at
        // the end of a longer name. Comparing text also fixes the digits as written.
        EXPECT_NE(text.find("|" + record), std::string::npos);
    }
}

}  // namespace
}  // namespace solmira
