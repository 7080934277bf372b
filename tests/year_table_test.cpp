// SPDX-License-Identifier: GPL-3.0-or-later
// A year's almanac against the calculate command's own path, the sky and the tz database.

#include "almanac/year_table.h"

#include "almanac/almanac_text.h"
#include "engine/clock_offsets.h"

#include "data/loader.h"
#include "data_files.h"
#include "engine/clock_text.h"
#include "engine/solar.h"
#include "fake_resources.h"
#include "fake_toolkit.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

namespace solmira {
namespace {

const testing::CommittedCatalogue& loaded() { return testing::committed_catalogue(); }

std::int16_t entry_index(const std::string& entry)
{
    const auto& e = loaded().list.entries;
    const auto it = std::find(e.begin(), e.end(), entry);
    if (it == e.end()) ADD_FAILURE() << "no entry " << entry;
    return static_cast<std::int16_t>(it - e.begin());
}

const DatiPaese& place_of(const std::string& entry) { return loaded().module.tab_paesi[entry_index(entry) + 1]; }

std::vector<AlmanacDay> year_of(const std::string& entry, int year, const ClockOffsets* clock = nullptr)
{
    return year_table(loaded().module, place_of(entry), year, clock);
}

const ClockOffsets& clock()
{
    static const ClockOffsets c(testing::read_committed("ORE"));
    return c;
}

std::string iso(const CalendarDate& d)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

// One day of the sky: sunrise, noon, sunset, then the twilights' starts and ends (6, 12, 18 degrees).
using SkyDay = std::vector<double>;

// tests/data/sky_*.txt by ISO date.
std::map<std::string, SkyDay> sky(const std::string& name)
{
    std::map<std::string, SkyDay> days;
    for (const testing::DataRow& f : testing::data_rows(name, ' ')) {
        SkyDay values;
        for (std::size_t i = 2; i < f.size(); ++i) values.push_back(std::stod(f[i]));
        days[f.at(1)] = values;
    }
    return days;
}

double day_length_seconds(const SkyDay& d) { return (d[2] - d[0]) * 3600.0; }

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
                ASSERT_EQ(time_text(d.sunrise, !d.polar), Ore_min(rise, "")) << iso(d.date);
                ASSERT_EQ(time_text(d.true_noon), Ore_min(noon, "")) << iso(d.date);
                ASSERT_EQ(time_text(d.sunset, !d.polar), Ore_min(set, "")) << iso(d.date);
                // The deeper the sun, the earlier the morning's twilight and the later the evening's.
                ASSERT_TRUE(d.civil.exists && d.nautical.exists && d.astronomical.exists) << iso(d.date);
                ASSERT_LT(d.astronomical.start, d.nautical.start);
                ASSERT_LT(d.nautical.start, d.civil.start);
                ASSERT_LT(d.civil.start, d.sunrise);
                ASSERT_GT(d.civil.end, d.sunset);
                ASSERT_GT(d.nautical.end, d.civil.end);
                ASSERT_GT(d.astronomical.end, d.nautical.end);
            }
            EXPECT_EQ(days.back().date, (CalendarDate{year, 12, 31}));
        }
}

TEST(YearTable, PolarDaysHaveNoChangeNorTheirNeighbours)
{
    // Far north: around the solstices no sunrise or sunset. A change needs every day of the
    // smoothing around it, so the days next to a polar one have none either; elsewhere all have.
    DatiPaese north;
    north.lat = 70.0f;
    north.long_ = 15.0f;
    const auto days = year_table(loaded().module, north, 2025);
    const auto polar_near = [&](std::size_t i, int span) {
        for (int j = -span; j <= span; ++j) {
            const auto k = static_cast<std::size_t>((static_cast<int>(i) + j + 365) % 365);
            if (days[k].polar) return true;
        }
        return false;
    };
    const auto sunrise_of = [](const AlmanacDay& d) { return almanac_column(AlmanacColumnId::sunrise).screen(d); };
    ASSERT_TRUE(days[171].polar);  // 21 June
    ASSERT_TRUE(days[354].polar);  // 21 December
    for (std::size_t i = 0; i < days.size(); ++i) {
        SCOPED_TRACE(iso(days[i].date));
        if (polar_near(i, 1)) {
            EXPECT_FALSE(days[i].has_change);
        }
        if (!polar_near(i, 7)) {
            EXPECT_TRUE(days[i].has_change);
        }
        if (days[i].polar) {
            EXPECT_EQ(sunrise_of(days[i]), "--:--");
        }
    }
}

TEST(YearTable, DatesAndWeekdays)
{
    const auto days = year_of("ROMA (RM)", 2025);
    EXPECT_EQ(days[0].weekday, 2);    // 1 January 2025, a Wednesday
    EXPECT_EQ(days[171].weekday, 5);  // 21 June 2025, a Saturday
    EXPECT_EQ(time_text(days[171].day_length), "15:14");
}

TEST(YearTable, TwilightsAsTheSkyHasThem)
{
    // The same arithmetic as sunrise and sunset, so the same ceiling of about 2.3 minutes.
    const auto reference = sky("sky_bolzano.txt");
    const auto days = year_of("BOLZANO (BZ)", 2026);
    struct Kind {
        TwilightTimes AlmanacDay::*times;
        std::size_t column;  // the morning's in the sky file; the evening's follows
        double minutes;
    };
    for (const Kind& k : {Kind{&AlmanacDay::civil, 3, 2.3}, Kind{&AlmanacDay::nautical, 5, 2.3},
                          Kind{&AlmanacDay::astronomical, 7, 2.3}}) {
        double worst = 0;
        for (const AlmanacDay& d : days) {
            const SkyDay& s = reference.at(iso(d.date));
            const TwilightTimes& t = d.*k.times;
            worst = std::max({worst, std::fabs(t.start - s[k.column]) * 60, std::fabs(t.end - s[k.column + 1]) * 60});
        }
        EXPECT_LE(worst, k.minutes) << k.column;
    }
}

TEST(YearTable, ChangesFollowTheSkyDayByDay)
{
    // The sky's change of day length against the shown one, every day of a year after a leap
    // year and of the next: within a few seconds, and no jumps from one day to the next where
    // the sky moves smoothly (the raw table's declinations made it jump by up to 12 seconds).
    const auto reference = sky("sky_bolzano.txt");
    for (const int year : {2025, 2026}) {
        SCOPED_TRACE(year);
        const auto days = year_of("BOLZANO (BZ)", year);
        const std::string before_first = iso({year - 1, 12, 31});
        double previous_error = 0;
        double worst = 0, worst_jump = 0;
        for (std::size_t i = 0; i < days.size(); ++i) {
            const std::string before = i == 0 ? before_first : iso(days[i - 1].date);
            const double truth =
                day_length_seconds(reference.at(iso(days[i].date))) - day_length_seconds(reference.at(before));
            ASSERT_TRUE(days[i].has_change) << iso(days[i].date);
            const double error = days[i].change_seconds - truth;
            worst = std::max(worst, std::fabs(error));
            if (i > 0) worst_jump = std::max(worst_jump, std::fabs(error - previous_error));
            previous_error = error;
        }
        EXPECT_LE(worst, 5.0);
        EXPECT_LE(worst_jump, 3.0);
    }
}

TEST(YearTable, ChangesAddUpToTheDayLengths)
{
    // Summed from any day to any later one, the changes give the difference of the day lengths
    // the table shows, within a few seconds: the column agrees with "Durata del giorno".
    for (const char* entry : {"PREDOI (BZ)", "ROMA (RM)", "LAMPEDUSA E LINOSA (AG)"})
        for (const int year : {2024, 2025}) {
            SCOPED_TRACE(std::string(entry) + " " + std::to_string(year));
            const auto days = year_of(entry, year);
            for (std::size_t a = 0; a < days.size(); a += 7) {
                long sum = 0;
                for (std::size_t b = a + 1; b < days.size(); ++b) {
                    sum += days[b].change_seconds;
                    const double lengths = (double{days[b].day_length} - double{days[a].day_length}) * 3600.0;
                    ASSERT_LE(std::fabs(static_cast<double>(sum) - lengths), 10.0)
                        << iso(days[a].date) << " to " << iso(days[b].date);
                }
            }
        }
}

TEST(YearTable, FirstOfJanuaryTakesTheTableLastDayAsTheDayBefore)
{
    // Whatever the year before (leap, common, none the dates allow), 1 January's change is the
    // same, and the days are growing then (the sky gives about +52 s in Bolzano).
    const auto first = [](int year) { return year_of("BOLZANO (BZ)", year).front(); };
    const AlmanacDay after_common = first(2026);
    EXPECT_TRUE(after_common.has_change);
    EXPECT_NEAR(after_common.change_seconds, 52, 3);
    for (const int year : {100, 2025, 2100, 2401}) {
        SCOPED_TRACE(year);
        const AlmanacDay d = first(year);
        EXPECT_TRUE(d.has_change);
        EXPECT_EQ(d.change_seconds, after_common.change_seconds);
    }
}

TEST(YearTable, ChangeDaysAsTheTzDatabaseHasThem)
{
    // Every change of the offset from 1866 to 2100, from the tz database apart from the program,
    // on a place whose mean time is Rome's (12.48333 E, 2996 s): the change is marked on the day
    // whose span holds it, the day before keeps the old offset and the day after has the new.
    std::map<int, std::map<std::string, std::pair<int, int>>> expected;
    for (const testing::DataRow& f : testing::data_rows("rome_change_days.txt", ' ')) {
        const std::string& date = f.at(0);
        expected[std::stoi(date.substr(0, 4))][date] = {std::stoi(f.at(1)), std::stoi(f.at(2))};
    }
    ASSERT_GT(expected.size(), 100u);
    DatiPaese rome_time;
    rome_time.lat = 41.9f;
    rome_time.long_ = 12.48333f;
    int checked = 0;
    for (int year = 1866; year <= 2100; ++year) {
        SCOPED_TRACE(year);
        const auto shown = year_table(loaded().module, rome_time, year, &clock());
        const auto solar = year_table(loaded().module, rome_time, year);
        const auto& changes = expected[year];
        std::set<std::string> marked;
        for (const AlmanacDay& d : shown)
            if (d.clock_change) marked.insert(iso(d.date));
        std::set<std::string> wanted;
        for (const auto& [date, offsets] : changes) wanted.insert(date);
        EXPECT_EQ(marked, wanted);
        // Noon, never near a change: the clock's offset of the day.
        auto noon_offset = [&](std::size_t i) {
            return static_cast<int>(std::lround((double{shown[i].true_noon} - double{solar[i].true_noon}) * 3600.0)) +
                   3600;
        };
        for (std::size_t i = 1; i + 1 < shown.size(); ++i) {
            const auto it = changes.find(iso(shown[i].date));
            if (it == changes.end()) continue;
            EXPECT_EQ(noon_offset(i - 1), it->second.first) << it->first;
            EXPECT_EQ(noon_offset(i + 1), it->second.second) << it->first;
            ++checked;
        }
    }
    EXPECT_GT(checked, 250);
}

TEST(YearTable, LocalMeanTimeBeforeRomeTime)
{
    // Before 12 December 1866 each comune's clocks kept its own mean time: true noon in mid-June,
    // when the equation of time is near nought, falls at about 12:00 everywhere. From then on Rome's
    // mean time (2996 s east): Aosta (7.31722 E, 1756 s) 20.7 minutes later, Lampedusa (12.60964 E,
    // 3026 s) half a minute earlier.
    struct Case {
        const char* entry;
        CalendarDate date;
        double noon_minutes_after_twelve;
    };
    for (const Case& c : {Case{"AOSTA (AO)", {1850, 6, 13}, 0.0}, Case{"PREDOI (BZ)", {1850, 6, 13}, 0.0},
                          Case{"LAMPEDUSA E LINOSA (AG)", {1850, 6, 13}, 0.0}, Case{"ROMA (RM)", {1866, 6, 13}, 0.0},
                          Case{"AOSTA (AO)", {1867, 6, 13}, 20.7}, Case{"LAMPEDUSA E LINOSA (AG)", {1867, 6, 13}, -0.5},
                          Case{"ROMA (RM)", {1867, 6, 13}, -0.1}}) {
        SCOPED_TRACE(std::string(c.entry) + " " + iso(c.date));
        const auto days = year_of(c.entry, c.date.year, &clock());
        const auto it = std::find_if(days.begin(), days.end(), [&](const AlmanacDay& d) { return d.date == c.date; });
        ASSERT_NE(it, days.end());
        EXPECT_NEAR((it->true_noon - 12.0) * 60.0, c.noon_minutes_after_twelve, 1.0);
    }
    // The day Aosta's clocks moved to Rome's time is a change day there; the year before none is.
    const auto aosta = year_of("AOSTA (AO)", 1866, &clock());
    std::vector<std::string> marked;
    for (const AlmanacDay& d : aosta)
        if (d.clock_change) marked.push_back(iso(d.date));
    EXPECT_EQ(marked, std::vector<std::string>{"1866-12-12"});
    for (const AlmanacDay& d : year_of("AOSTA (AO)", 1865, &clock())) ASSERT_FALSE(d.clock_change) << iso(d.date);
}

TEST(YearTable, ClockTimeAddsTheOffsetOfEachMoment)
{
    const auto solar = year_of("ROMA (RM)", 2025);
    const auto shown = year_of("ROMA (RM)", 2025, &clock());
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
        EXPECT_EQ(time_text(shown[i].civil.end), time_text(solar[i].civil.end + static_cast<float>(hours)));
        EXPECT_EQ(shown[i].day_length, solar[i].day_length);
    }
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(shown[88].clock_change);   // 30 March
    EXPECT_TRUE(shown[298].clock_change);  // 26 October
}

TEST(YearTable, NoticeForYearsTheSkyHasLeft)
{
    // The notice is empty exactly where the sky, apart from the program, agrees within the
    // stated minutes in the northernmost comune (the largest error): at both ends of the range
    // and in its worst year, and not in years far from it.
    const auto reference = sky("sky_predoi.txt");
    for (const int year : {1000, 1550, 2097, 2450, 3000}) {
        SCOPED_TRACE(year);
        double worst = 0;
        for (const AlmanacDay& d : year_of("PREDOI (BZ)", year)) {
            const SkyDay& s = reference.at(iso(d.date));
            worst = std::max(
                {worst, std::fabs(d.sunrise - s[0]), std::fabs(d.true_noon - s[1]), std::fabs(d.sunset - s[2])});
        }
        EXPECT_EQ(worst * 60 <= kAccurateMinutes, year_accuracy_notice(year).empty()) << worst * 60;
    }
    for (const int year : {100, 1549, 2451, 9999}) EXPECT_NE(year_accuracy_notice(year), "") << year;
    for (const int year : {1550, 1900, 2026, 2450}) EXPECT_EQ(year_accuracy_notice(year), "") << year;
    EXPECT_EQ(year_accuracy_notice(1000),
              "Anno lontano dal nostro: gli orari possono scostarsi dal vero di oltre 3 minuti (entro 3 minuti dal "
              "1550 al 2450).");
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

AlmanacDay sample_day()
{
    AlmanacDay d;
    d.date = {2025, 1, 1};
    d.weekday = 2;
    d.civil = {true, 7.0f, 17.5f};
    d.nautical = {true, 6.5f, 18.0f};
    d.astronomical = {true, 6.0f, 18.5f};
    d.sunrise = 7.5f;
    d.true_noon = 12.25f;
    d.sunset = 17.0f;
    d.day_length = 9.5f;
    d.directions = {true, true, 121.44, 238.56, 24.66, 7.6, 12.2, 16.8};
    return d;
}

TEST(AlmanacText, CsvBytes)
{
    AlmanacDay first = sample_day();
    AlmanacDay second = first;
    second.date = {2025, 1, 2};
    second.weekday = 3;
    second.civil.exists = false;  // no twilight to show
    second.has_change = true;
    second.change_seconds = 112;
    second.clock_change = true;
    const AlmanacHeading rome{"Roma", "RM", 41.89193f, 12.51133f, 2025, false};
    EXPECT_EQ(
        almanac_csv({first, second}, rome),
        "\xEF\xBB\xBF"
        "\"Roma (RM), latitudine 41,8919 N, longitudine 12,5113 E\"\r\n"
        "\"Anno 2025, orari in ora solare UTC+1\"\r\n"
        "\"\"\r\n"
        "\"\"\r\n"
        "Data;Giorno della settimana;Inizio crepuscolo civile (ora solare UTC+1);Sorge (ora solare UTC+1);"
        "Mezzogiorno (ora solare UTC+1);Tramonta (ora solare UTC+1);Fine crepuscolo civile (ora solare UTC+1);"
        "Durata del giorno (ore:minuti);Variazione (secondi);"
        "Inizio crepuscolo nautico (ora solare UTC+1);Fine crepuscolo nautico (ora solare UTC+1);"
        "Inizio crepuscolo astronomico (ora solare UTC+1);Fine crepuscolo astronomico (ora solare UTC+1);"
        "Azimut alba (gradi da nord);Azimut tramonto (gradi da nord);Altezza a mezzogiorno (gradi)\r\n"
        "2025-01-01;mercoled\xC3\xAC;07:00;07:30;12:15;17:00;17:30;09:30;;06:30;18:00;06:00;18:30;121,4;238,6;24,7\r\n"
        "2025-01-02;gioved\xC3\xAC;;07:30;12:15;17:00;;09:30;112;06:30;18:00;06:00;18:30;121,4;238,6;"
        "24,7\r\n");
    // In clock time the change days have their column before the new twilights; a far year gets
    // its notices on the third heading line, the clock time's caveat on the second, and the
    // Julian dates after the other columns; a quote in a name stays inside its text cell. A time
    // past midnight is the next day's, in a form a spreadsheet reads.
    AlmanacHeading far{"Sant\"Elia; prova", "XX", 40.0f, 10.0f, 1000, true};
    AlmanacDay late = second;
    late.date = {1000, 12, 31};
    late.astronomical.end = 24.1f;
    late.change_seconds = -99;
    const std::string csv = almanac_csv({late}, far);
    EXPECT_NE(csv.find("\xEF\xBB\xBF\"Sant\"\"Elia; prova (XX), latitudine 40,0000 N, longitudine 10,0000 E\"\r\n"
                       "\"Anno 1000, orari in ora dell'orologio. " +
                       clock_time_caveat() + "\"\r\n\"" + year_accuracy_notice(1000) +
                       " Date del calendario gregoriano prolettico (ISO 8601); in Italia valeva il calendario "
                       "giuliano, la cui data \xC3\xA8 nella colonna \"\"Data (calendario giuliano)\"\".\"\r\n"
                       "\"\"\r\nData;"),
              std::string::npos)
        << csv;
    EXPECT_NE(csv.find(";Variazione (secondi);Cambio dell'ora;Inizio crepuscolo nautico"), std::string::npos);
    EXPECT_NE(csv.find(";Altezza a mezzogiorno (gradi);Data (calendario giuliano)\r\n"), std::string::npos);
    EXPECT_NE(csv.find(";-99;s\xC3\xAC;06:30;18:00;06:00;1001-01-01 00:06;121,4;238,6;24,7;1000-12-25\r\n"),
              std::string::npos)
        << csv;
}

TEST(AlmanacText, TimesPastMidnightAndJulianDates)
{
    // Ore_min's "24:xx" is the next day's time; the Julian date is there until the reform's eve,
    // with its year where it is not the table's.
    struct Case {
        CalendarDate date;
        float end;  // astronomical twilight's end
        const char *screen_end, *file_end, *screen_julian, *file_julian;
    };
    const Case cases[] = {
        {{2026, 6, 21}, 23.99f, "23:59", "23:59", "", ""},
        {{2026, 6, 21}, 23.9999f, "00:00 (+1)", "2026-06-22 00:00", "", ""},
        {{2026, 6, 30}, 24.13f, "00:08 (+1)", "2026-07-01 00:08", "", ""},
        {{1500, 1, 1}, 18.5f, "18:30", "18:30", "23/12/1499", "1499-12-23"},
        {{1582, 10, 14}, 18.5f, "18:30", "18:30", "04/10", "1582-10-04"},
        {{1582, 10, 15}, 18.5f, "18:30", "18:30", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.date.year) + "-" + std::to_string(c.date.month) + "-" +
                     std::to_string(c.date.day));
        AlmanacDay d = sample_day();
        d.date = c.date;
        d.astronomical.end = c.end;
        EXPECT_EQ(almanac_column(AlmanacColumnId::astronomical_end).screen(d), c.screen_end);
        EXPECT_EQ(almanac_column(AlmanacColumnId::astronomical_end).file(d), c.file_end);
        EXPECT_EQ(almanac_column(AlmanacColumnId::julian_date).screen(d), c.screen_julian);
        EXPECT_EQ(almanac_column(AlmanacColumnId::julian_date).file(d), c.file_julian);
    }
    // The Julian column only for the years before 1583.
    EXPECT_TRUE(almanac_has_julian_dates(year_of("ROMA (RM)", 1582)));
    EXPECT_FALSE(almanac_has_julian_dates(year_of("ROMA (RM)", 1583)));
    EXPECT_EQ(calendar_notice(1583), "");
    EXPECT_NE(calendar_notice(1582).find("dal 5 al 14 ottobre 1582"), std::string::npos);
}

TEST(AlmanacText, EveryOutputTakesItsColumnsFromTheTable)
{
    // Found by identifier: the window's columns and their texts in the same order, the file's
    // with the weekday of its own and the full date, one field a column on every line.
    const AlmanacDay d = sample_day();
    for (const bool clock_time : {false, true}) {
        SCOPED_TRACE(clock_time);
        const auto screen = almanac_columns_of(AlmanacOutput::screen, clock_time);
        const std::vector<std::string> headers = almanac_columns("ora solare UTC+1", clock_time);
        const std::vector<std::string> fields = almanac_fields(d, clock_time);
        ASSERT_EQ(headers.size(), screen.size());
        ASSERT_EQ(fields.size(), screen.size());
        auto screen_at = [&](AlmanacColumnId id) {
            const auto it = std::find(screen.begin(), screen.end(), &almanac_column(id));
            return it == screen.end() ? std::string("(none)") : fields[static_cast<std::size_t>(it - screen.begin())];
        };
        EXPECT_EQ(screen_at(AlmanacColumnId::date), "mer 01/01");
        EXPECT_EQ(screen_at(AlmanacColumnId::weekday), "(none)");
        EXPECT_EQ(screen_at(AlmanacColumnId::nautical_end), "18:00");
        EXPECT_EQ(screen_at(AlmanacColumnId::clock_change), clock_time ? "" : "(none)");
        const auto file = almanac_columns_of(AlmanacOutput::file, clock_time);
        EXPECT_EQ(file.size(), screen.size() + 1);
    }
    EXPECT_EQ(almanac_header(almanac_column(AlmanacColumnId::sunrise), "ora dell'orologio"),
              "Sorge (ora dell'orologio)");
    EXPECT_EQ(almanac_header(almanac_column(AlmanacColumnId::day_length), "ora dell'orologio"),
              "Durata del giorno (ore:minuti)");
    // A whole year: as many fields as headers on every line.
    const AlmanacHeading rome{"Roma", "RM", 41.9f, 12.5f, 2024, true};
    const std::string csv = almanac_csv(year_of("ROMA (RM)", 2024, &clock()), rome);
    std::istringstream lines(csv);
    std::string line;
    // The header is the fifth line, whatever the year and the horizon.
    for (int i = 0; i < 5; ++i) std::getline(lines, line);
    ASSERT_EQ(line.rfind("Data;", 0), 0u) << line;
    const auto count = std::count(line.begin(), line.end(), ';');
    int rows = 0;
    while (std::getline(lines, line)) {
        ASSERT_EQ(std::count(line.begin(), line.end(), ';'), count) << line;
        ++rows;
    }
    EXPECT_EQ(rows, 366);
}

TEST(AlmanacText, PlainColumnsAlign)
{
    const AlmanacHeading rome{"ROMA", "RM", 41.89193f, 12.51133f, 2025, false};
    const std::string text = almanac_plain(year_of("ROMA (RM)", 2025), rome);
    EXPECT_EQ(text.rfind("ROMA (RM), anno 2025\nlatitudine 41,8919 N, longitudine 12,5113 E\n"
                         "Orari in ora solare UTC+1",
                         0),
              0u)
        << text.substr(0, 300);
    EXPECT_NE(text.find("\nData       Inizio  Sorge  Mezzogiorno  Tramonta  Fine    Durata  Variazione  "
                        "Inizio   Fine     Inizio       Fine         Azimut      Azimut      Altezza a\n"
                        "           civile                                civile          (min:s)     "
                        "nautico  nautico  astronomico  astronomico  alba        tramonto    mezzogiorno\n"),
              std::string::npos)
        << text.substr(0, 600);
    EXPECT_NE(text.find("\nsab 21/06  04:00   04:35  12:12        19:49     20:23   15:14   +0:"), std::string::npos);
    // A far year says so under the coordinates.
    const AlmanacHeading far{"ROMA", "RM", 41.89193f, 12.51133f, 1000, false};
    const std::string old = almanac_plain(year_of("ROMA (RM)", 1000), far);
    EXPECT_NE(old.find("12,5113 E\n" + year_accuracy_notice(1000) + "\n" + calendar_notice(1000) + "\nOrari in"),
              std::string::npos);
}

}  // namespace
}  // namespace solmira
