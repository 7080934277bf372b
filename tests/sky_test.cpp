// SPDX-License-Identifier: GPL-3.0-or-later
// The window's three times against an ephemeris independent of the program (tests/data/sky_times.csv,
// made by tools/sky_reference.mjs): a dozen comuni, two dates each, spread over the year.

#include "data_files.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace solmira {
namespace {

struct SkyRow {
    std::string entry;
    CalendarDate date;
    double sunrise = 0, noon = 0, sunset = 0;  // hours of UTC+1
};

std::vector<SkyRow> sky_rows()
{
    std::vector<SkyRow> rows;
    const std::vector<testing::DataRow> lines = testing::data_rows("sky_times.csv", ',');
    EXPECT_EQ(lines.at(0), (testing::DataRow{"entry", "date", "sunrise", "noon", "sunset"}));
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const testing::DataRow& f = lines[i];
        SkyRow r;
        r.entry = f.at(0);
        const std::string& date = f.at(1);
        r.date = {std::stoi(date.substr(0, 4)), std::stoi(date.substr(5, 2)), std::stoi(date.substr(8, 2))};
        r.sunrise = std::stod(f.at(2));
        r.noon = std::stod(f.at(3));
        r.sunset = std::stod(f.at(4));
        rows.push_back(r);
    }
    return rows;
}

TEST(Sky, WindowTimesAgreeWithTheEphemeris)
{
    // The arithmetic's ceiling: one common year's table for every year, declination to two
    // decimals, a spherical Earth and a fixed 50' for refraction and the sun's half-disc.
    constexpr double ceiling_minutes = 2.3;
    const std::vector<SkyRow> rows = sky_rows();
    ASSERT_GE(rows.size(), 24u);
    double worst = 0, squares = 0;
    int count = 0;
    for (const SkyRow& r : rows) {
        const testing::SunTimes t = testing::window_times(r.entry, r.date);
        const struct {
            const char* what;
            double program, sky;
        } events[] = {
            {"sunrise", t.sunrise, r.sunrise}, {"true noon", t.true_noon, r.noon}, {"sunset", t.sunset, r.sunset}};
        for (const auto& e : events) {
            const double minutes = (e.program - e.sky) * 60;
            EXPECT_LE(std::fabs(minutes), ceiling_minutes)
                << r.entry << " " << r.date.day << "/" << r.date.month << "/" << r.date.year << " " << e.what
                << ": program " << e.program << " h, sky " << e.sky << " h";
            worst = std::max(worst, std::fabs(minutes));
            squares += minutes * minutes;
            ++count;
        }
    }
    // Printed so that a drift shows before it fails.
    std::printf("sky: %d times, worst %.2f min, rms %.2f min\n", count, worst, std::sqrt(squares / count));
}

}  // namespace
}  // namespace solmira
