// SPDX-License-Identifier: GPL-3.0-or-later
// The window's three times against an ephemeris independent of the program (tests/data/sky_times.csv,
// made by tools/sky_reference.mjs): a dozen comuni, two dates each, spread over the year.

#include "test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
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
    std::ifstream in(SOLMIRA_TEST_DATA_DIR "/sky_times.csv");
    std::vector<SkyRow> rows;
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (header) {
            EXPECT_EQ(line, "entry,date,sunrise,noon,sunset");
            header = false;
            continue;
        }
        std::istringstream fields(line);
        SkyRow r;
        std::string date, value;
        std::getline(fields, r.entry, ',');
        std::getline(fields, date, ',');
        r.date = {std::stoi(date.substr(0, 4)), std::stoi(date.substr(5, 2)), std::stoi(date.substr(8, 2))};
        for (double* v : {&r.sunrise, &r.noon, &r.sunset}) {
            std::getline(fields, value, ',');
            *v = std::stod(value);
        }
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
