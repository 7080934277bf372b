// SPDX-License-Identifier: GPL-3.0-or-later
// A year's almanac against the calculate command's own path, day by day.

#include "engine/year_table.h"

#include "engine/almanac_text.h"
#include "engine/clock_offsets.h"

#include "data/loader.h"
#include "engine/clock_text.h"
#include "engine/solar.h"
#include "fake_resources.h"
#include "fake_toolkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace solmira {
namespace {

struct Loaded {
    Module1 module;
    testing::FakeToolkit list;
};

const Loaded& loaded()
{
    static const Loaded* l = [] {
        auto* x = new Loaded;
        testing::FakeResources r = testing::committed_resources();
        carica_dati(x->module, x->list, r);
        return x;
    }();
    return *l;
}

std::int16_t entry_index(const std::string& entry)
{
    const auto& e = loaded().list.entries;
    const auto it = std::find(e.begin(), e.end(), entry);
    if (it == e.end()) ADD_FAILURE() << "no entry " << entry;
    return static_cast<std::int16_t>(it - e.begin());
}

TEST(YearTable, EveryDayShowsWhatCalcolaShows)
{
    // North, south and west; a leap year, a common year and a century that is not leap.
    for (const char* entry : {"PREDOI (BZ)", "LAMPEDUSA E LINOSA (AG)", "BARDONECCHIA (TO)"})
        for (const int year : {2024, 2025, 2100}) {
            SCOPED_TRACE(std::string(entry) + " " + std::to_string(year));
            const std::int16_t index = entry_index(entry);
            const auto days = year_table(loaded().module, loaded().module.tab_paesi[index + 1], year);
            ASSERT_EQ(days.size(), is_leap_year(year) ? 366u : 365u);
            for (const AlmanacDay& d : days) {
                // The calculate command: the fields' texts, the day number, Orari_sole, Ore_min.
                const CalendarDate date = date_from_fields(std::to_string(d.date.day), std::to_string(d.date.month),
                                                           std::to_string(d.date.year));
                testing::FakeToolkit tk;
                tk.selection = index;
                float rise = 0, noon = 0, set = 0;
                const float zone = 15.0f;
                Orari_sole(loaded().module, tk, day_number(date), zone, rise, noon, set);
                ASSERT_EQ(time_text(d.sunrise, !d.polar), Ore_min(rise, "")) << d.date.day << "/" << d.date.month;
                ASSERT_EQ(time_text(d.true_noon), Ore_min(noon, "")) << d.date.day << "/" << d.date.month;
                ASSERT_EQ(time_text(d.sunset, !d.polar), Ore_min(set, "")) << d.date.day << "/" << d.date.month;
                ASSERT_TRUE(d.has_twilight);
                ASSERT_LT(d.twilight_start, d.sunrise);
                ASSERT_GT(d.twilight_end, d.sunset);
            }
            EXPECT_EQ(days.back().date, (CalendarDate{year, 12, 31}));
        }
}

TEST(YearTable, DatesWeekdaysAndChanges)
{
    const auto days = year_table(loaded().module, loaded().module.tab_paesi[entry_index("ROMA (RM)") + 1], 2025);
    EXPECT_EQ(days[0].weekday, 2);     // 1 January 2025, a Wednesday
    EXPECT_EQ(days[171].weekday, 5);   // 21 June 2025, a Saturday
    EXPECT_TRUE(days[0].has_change);   // from 31 December 2024
    // Each change is the length less the day before's, in whole seconds.
    for (std::size_t i = 1; i < days.size(); ++i) {
        const long before = std::lround(double{days[i - 1].day_length} * 3600.0);
        const long now = std::lround(double{days[i].day_length} * 3600.0);
        ASSERT_EQ(days[i].change_seconds, now - before) << i;
    }
    // The days grow after the winter solstice and shrink after the summer one.
    EXPECT_GT(days[10].change_seconds, 0);
    EXPECT_LT(days[200].change_seconds, 0);
    EXPECT_EQ(time_text(days[171].day_length), "15:14");
}

TEST(YearTable, ClockTimeAddsTheOffsetOfEachMoment)
{
    const ClockOffsets clock(testing::read_committed("ORE"));
    const DatiPaese& rome = loaded().module.tab_paesi[entry_index("ROMA (RM)") + 1];
    const auto solar = year_table(loaded().module, rome, 2025);
    const auto shown = year_table(loaded().module, rome, 2025, &clock);
    int changes = 0;
    for (std::size_t i = 0; i < solar.size(); ++i) {
        // Summer time from 30 March (day 88) to 25 October: on both change days the clocks change
        // at 01:00 UTC, before any of the day's events.
        const int hours = i >= 88 && i < 298 ? 1 : 0;
        SCOPED_TRACE(i);
        changes += shown[i].clock_change;
        // Sunrise and sunset lie after the change on both change days, noon too.
        EXPECT_EQ(time_text(shown[i].sunrise), time_text(solar[i].sunrise + static_cast<float>(hours)));
        EXPECT_EQ(time_text(shown[i].sunset), time_text(solar[i].sunset + static_cast<float>(hours)));
        EXPECT_EQ(shown[i].day_length, solar[i].day_length);
    }
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(shown[88].clock_change);   // 30 March
    EXPECT_TRUE(shown[298].clock_change);  // 26 October
}

TEST(YearTable, ChangeTexts)
{
    struct Case {
        int seconds;
        bool has;
        const char* text;
    };
    for (const Case& c : {Case{112, true, "+1:52"}, Case{-7, true, "-0:07"}, Case{0, true, "+0:00"},
                          Case{-185, true, "-3:05"}, Case{30, false, ""}}) {
        AlmanacDay d;
        d.change_seconds = c.seconds;
        d.has_change = c.has;
        EXPECT_EQ(change_text(d), c.text) << c.seconds;
    }
}

TEST(YearTable, FirstYearHasNoChangeOnItsFirstDay)
{
    const auto days = year_table(loaded().module, loaded().module.tab_paesi[1], 100);
    EXPECT_FALSE(days[0].has_change);
    EXPECT_TRUE(days[1].has_change);
}

TEST(AlmanacText, CsvBytes)
{
    AlmanacDay first;
    first.date = {2025, 1, 1};
    first.weekday = 2;
    first.has_twilight = true;
    first.twilight_start = 7.0f;
    first.sunrise = 7.5f;
    first.true_noon = 12.25f;
    first.sunset = 17.0f;
    first.twilight_end = 17.5f;
    first.day_length = 9.5f;
    AlmanacDay second = first;
    second.date = {2025, 1, 2};
    second.weekday = 3;
    second.has_twilight = false;  // no twilight to show
    second.has_change = true;
    second.change_seconds = 112;
    EXPECT_EQ(almanac_csv({first, second}, "ora solare UTC+1"),
              "\xEF\xBB\xBF"
              "Data;Inizio crepuscolo civile (ora solare UTC+1);Sorge (ora solare UTC+1);"
              "Mezzogiorno (ora solare UTC+1);Tramonta (ora solare UTC+1);Fine crepuscolo civile (ora solare UTC+1);"
              "Durata del giorno;Variazione\r\n"
              "mer 01/01;07:00;07:30;12:15;17:00;17:30;09:30;\r\n"
              "gio 02/01;--:--;07:30;12:15;17:00;--:--;09:30;+1:52\r\n");
}

TEST(AlmanacText, PlainColumnsAlign)
{
    const auto days = year_table(loaded().module, loaded().module.tab_paesi[entry_index("ROMA (RM)") + 1], 2025);
    const std::string text = almanac_plain(days, "ROMA (RM)\n", "ora solare UTC+1");
    EXPECT_EQ(text.rfind("ROMA (RM)\nOrari in ora solare UTC+1", 0), 0u);
    EXPECT_NE(text.find("\nData       Crepuscolo  Sorge  Mezzogiorno  Tramonta  Crepuscolo  Durata  Variazione\n"),
              std::string::npos)
        << text.substr(0, 300);
    EXPECT_NE(text.find("\nsab 21/06  04:00       04:35  12:12        19:49     20:23       15:14   +0:05\n"),
              std::string::npos);
}

}  // namespace
}  // namespace solmira
