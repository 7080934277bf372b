// SPDX-License-Identifier: GPL-3.0-or-later
// The year's table with the sun's directions and, over a horizon, its direct sun: against the
// ephemeris made afresh each day, an independent ephemeris, the day's own times and the minutes
// of direct sun counted apart from the program.

#include "almanac/almanac_text.h"
#include "almanac/year_table.h"
#include "engine/solar.h"
#include "sky/sun_position.h"
#include "sky/sun_span.h"

#include "data/loader.h"
#include "data_files.h"
#include "fake_resources.h"
#include "fake_toolkit.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <map>

namespace solmira {
namespace {

using testing::borgomezzavalle_horizon;

const testing::CommittedCatalogue& loaded() { return testing::committed_catalogue(); }

int record_of(const std::string& entry)
{
    const auto& e = loaded().list.entries;
    const auto it = std::find_if(e.begin(), e.end(), [&](const std::string& s) { return s.rfind(entry, 0) == 0; });
    if (it == e.end()) ADD_FAILURE() << "no entry " << entry;
    return static_cast<int>(it - e.begin()) + 1;
}

const DatiPaese& place_of(const std::string& entry) { return loaded().module.tab_paesi[record_of(entry)]; }

std::string iso(const CalendarDate& d)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

double angle_difference(double a, double b) { return std::remainder(a - b, 360.0); }

// Largest error of a quantity, printed so that a drift shows before it fails.
struct Worst {
    const char* name;
    double value = 0;
    void add(double e) { value = std::max(value, std::fabs(e)); }
    ~Worst() { std::cout << name << ": max " << value << "\n"; }
};

// A day from full evaluations at its 0, 12 and 24 hours.
SunDay fully_evaluated_day(const CalendarDate& date)
{
    std::array<SunPlace, 3> places;
    for (std::size_t k = 0; k < places.size(); ++k)
        places[k] = sun_place(julian_day_ut(date, 12.0 * static_cast<double>(k), 1.0));
    return SunDay(date, 1.0, places);
}

// The span's days, from a few evaluations, against a full evaluation every day: over years near
// and far, leap and not, north and south, and days where the sun does not rise or set.
TEST(SunSpan, DaysFollowTheEphemerisMadeEachDay)
{
    const Observer observers[] = {{47.04031, 12.10663}, {35.50142, 12.60964}, {-33.87, 151.21}, {69.0, 18.9}};
    Worst azimuth{"span's rise/set azimuth minus a fully evaluated day's (deg)"}, altitude{"noon altitude (deg)"},
        times{"event times (s)"};
    for (const int year : {2024, 2025, 2100, 1000, 9999}) {
        const int count = is_leap_year(year) ? 366 : 365;
        const SunSpan span({year, 1, 1}, count, 1.0);
        ASSERT_EQ(span.days(), count);
        EXPECT_EQ(span.day(count - 1).date(), (CalendarDate{year, 12, 31}));
        // Every third day made afresh is plenty to catch a node or a day out of step.
        for (int i = 0; i < count; i += 3) {
            const SunDay fresh = fully_evaluated_day(span.day(i).date());
            for (const Observer& o : observers) {
                const SunEvents a = sun_events(span.day(i), o), b = sun_events(fresh, o);
                const std::string where = iso(fresh.date()) + " at " + std::to_string(o.latitude);
                ASSERT_EQ(a.rises, b.rises) << where;
                ASSERT_EQ(a.sets, b.sets) << where;
                altitude.add(a.transit.altitude - b.transit.altitude);
                times.add((a.transit_hours - b.transit_hours) * 3600.0);
                if (a.rises) {
                    azimuth.add(angle_difference(a.rise.azimuth, b.rise.azimuth));
                    times.add((a.rise_hours - b.rise_hours) * 3600.0);
                }
                if (a.sets) {
                    azimuth.add(angle_difference(a.set.azimuth, b.set.azimuth));
                    times.add((a.set_hours - b.set_hours) * 3600.0);
                }
            }
        }
    }
    EXPECT_LT(azimuth.value, 0.05);
    EXPECT_LT(altitude.value, 0.05);
    // Seconds, even where a hundredth of a degree of declination moves a rising by a minute (near
    // the polar circle).
    EXPECT_LT(times.value, 3.0);
}

// The columns of the table against an independent ephemeris: the comuni at the country's ends
// and between, days spread over a leap-year cycle and the century years.
TEST(YearTable, SunDirectionsAsAnIndependentEphemerisHasThem)
{
    const auto rows = testing::data_rows("sun_reference.csv", ';');
    std::map<std::pair<std::string, int>, std::vector<AlmanacDay>> years;
    Worst rise{"rise azimuth against the ephemeris (deg)"}, set{"set azimuth (deg)"}, noon{"noon altitude (deg)"};
    int checked = 0;
    for (const auto& r : rows) {
        if (r[0] != "day") continue;
        const CalendarDate date{std::stoi(r[4].substr(0, 4)), std::stoi(r[4].substr(5, 2)),
                                std::stoi(r[4].substr(8, 2))};
        auto& days = years[{r[1], date.year}];
        if (days.empty()) days = year_table(loaded().module, place_of(r[1] + " ("), date.year);
        const AlmanacDay& d =
            days[static_cast<std::size_t>(days_since_epoch(date) - days_since_epoch({date.year, 1, 1}))];
        ASSERT_EQ(d.date, date);
        const std::string where = r[1] + " " + r[4];
        ASSERT_TRUE(d.directions.rises && d.directions.sets) << where;
        rise.add(angle_difference(d.directions.rise_azimuth, std::stod(r[6])));
        set.add(angle_difference(d.directions.set_azimuth, std::stod(r[10])));
        noon.add(d.directions.noon_altitude - std::stod(r[8]));
        EXPECT_NEAR(angle_difference(d.directions.rise_azimuth, std::stod(r[6])), 0.0, 0.05) << where;
        EXPECT_NEAR(angle_difference(d.directions.set_azimuth, std::stod(r[10])), 0.0, 0.05) << where;
        EXPECT_NEAR(d.directions.noon_altitude, std::stod(r[8]), 0.05) << where;
        EXPECT_NEAR(d.directions.rise, std::stod(r[5]), 5.0 / 3600.0) << where;
        EXPECT_NEAR(d.directions.set, std::stod(r[9]), 5.0 / 3600.0) << where;
        ++checked;
    }
    EXPECT_GT(checked, 400);
}

// The directions are those of the real crossings, which the day's times (the table's arithmetic,
// one common year's declinations) follow within 108.5 s, the most measured over these comuni
// and years: a day out of step or a wrong zone shows as minutes.
TEST(YearTable, AccurateCrossingsAgreeWithTheDayTimes)
{
    Worst miss{"day's sunrise and sunset minus the accurate crossings (s)"};
    for (const char* entry :
         {"PREDOI (BZ)", "LAMPEDUSA E LINOSA (AG)", "BARDONECCHIA (TO)", "OTRANTO (LE)", "ROMA (RM)", "CAGLIARI (CA)"})
        for (const int year : {2024, 2025, 2026, 2027}) {
            SCOPED_TRACE(std::string(entry) + " " + std::to_string(year));
            for (const AlmanacDay& d : year_table(loaded().module, place_of(entry), year)) {
                ASSERT_TRUE(d.directions.rises && d.directions.sets) << iso(d.date);
                for (const auto& [shown, accurate] :
                     {std::pair{d.sunrise, d.directions.rise}, {d.sunset, d.directions.set}}) {
                    miss.add((shown - accurate) * 3600.0);
                    ASSERT_NEAR(shown, accurate, 109.0 / 3600.0) << iso(d.date);
                }
                ASSERT_NEAR(d.true_noon, d.directions.transit, 60.0 / 3600.0) << iso(d.date);
            }
        }
}

TEST(YearTable, SunDirectionsFollowTheClock)
{
    const auto solar = year_table(loaded().module, place_of("ROMA (RM)"), 2025);
    ClockOffsets clock(testing::read_committed("ORE"));
    const auto shown = year_table(loaded().module, place_of("ROMA (RM)"), 2025, &clock);
    for (const std::size_t i : {0u, 171u, 364u}) {
        const double hours = i == 171 ? 1.0 : 0.0;  // 21 June in summer time
        EXPECT_NEAR(shown[i].directions.rise - solar[i].directions.rise, hours, 1e-9) << i;
        EXPECT_NEAR(shown[i].directions.transit - solar[i].directions.transit, hours, 1e-9) << i;
        EXPECT_NEAR(shown[i].directions.rise_azimuth, solar[i].directions.rise_azimuth, 1e-9) << i;
    }
}

TEST(AlmanacText, DegreesAndCompassPoints)
{
    struct Case {
        double azimuth;
        const char* text;
    };
    const Case cases[] = {
        {121.44, "121,4\xC2\xB0 ESE"}, {0.0, "0,0\xC2\xB0 N"},        {359.96, "0,0\xC2\xB0 N"},
        {359.94, "359,9\xC2\xB0 N"},   {11.24, "11,2\xC2\xB0 N"},     {11.25, "11,3\xC2\xB0 NNE"},
        {90.0, "90,0\xC2\xB0 E"},      {180.0, "180,0\xC2\xB0 S"},    {236.18, "236,2\xC2\xB0 SO"},
        {258.74, "258,7\xC2\xB0 OSO"}, {258.75, "258,8\xC2\xB0 O"},   {303.75, "303,8\xC2\xB0 NO"},
        {-0.04, "0,0\xC2\xB0 N"},      {348.74, "348,7\xC2\xB0 NNO"}, {NAN, "--"},
    };
    for (const Case& c : cases) EXPECT_EQ(azimuth_text(c.azimuth), c.text) << c.azimuth;
    EXPECT_EQ(degrees_text(-0.04), "0,0");
    EXPECT_EQ(degrees_text(-2.06), "-2,1");
    EXPECT_EQ(degrees_text(66.449), "66,4");
}

// A far-north day without sunrise or sunset: empty fields in the file, "--" on screen; the
// new columns come after every earlier one in every output, found by their identifiers.
TEST(AlmanacText, SunDirectionColumnsInEveryOutput)
{
    DatiPaese north;
    north.lat = 70.0f;
    north.long_ = 15.0f;
    const auto arctic = year_table(loaded().module, north, 2025);
    const AlmanacDay& midwinter = arctic[354];
    ASSERT_FALSE(midwinter.directions.rises);
    // Rome's solstices by the independent ephemeris (tests/data/sun_reference.csv): in June
    // 56.811, 303.187 and 71.545 degrees, in December 121.424, 238.575 and 24.668; the polar
    // night's noon at 70 N about 90 - 70 - 23.44 degrees.
    const auto rome_year = year_table(loaded().module, place_of("ROMA (RM)"), 2025);
    const AlmanacDay& rome = rome_year[171];
    const AlmanacDay& rome_winter = rome_year[354];
    struct Case {
        const AlmanacDay* day;
        AlmanacColumnId id;
        const char* screen;
        const char* file;
    };
    const Case cases[] = {
        {&rome, AlmanacColumnId::rise_azimuth, "56,8\xC2\xB0 ENE", "56,8"},
        {&rome, AlmanacColumnId::set_azimuth, "303,2\xC2\xB0 ONO", "303,2"},
        {&rome, AlmanacColumnId::noon_altitude, "71,5\xC2\xB0", "71,5"},
        {&rome_winter, AlmanacColumnId::rise_azimuth, "121,4\xC2\xB0 ESE", "121,4"},
        {&rome_winter, AlmanacColumnId::set_azimuth, "238,6\xC2\xB0 OSO", "238,6"},
        {&rome_winter, AlmanacColumnId::noon_altitude, "24,7\xC2\xB0", "24,7"},
        {&midwinter, AlmanacColumnId::rise_azimuth, "--", ""},
        {&midwinter, AlmanacColumnId::set_azimuth, "--", ""},
        {&midwinter, AlmanacColumnId::noon_altitude, "-3,4\xC2\xB0", "-3,4"},
    };
    for (const Case& c : cases) {
        const AlmanacColumn& column = almanac_column(c.id);
        EXPECT_EQ(column.screen(*c.day), c.screen);
        EXPECT_EQ(column.file(*c.day), c.file);
    }
    for (const AlmanacOutput output : {AlmanacOutput::screen, AlmanacOutput::file})
        for (const bool clock_time : {false, true}) {
            const auto columns = almanac_columns_of(output, clock_time);
            ASSERT_GE(columns.size(), 3u);
            EXPECT_EQ(columns[columns.size() - 3]->id, AlmanacColumnId::rise_azimuth);
            EXPECT_EQ(columns[columns.size() - 2]->id, AlmanacColumnId::set_azimuth);
            EXPECT_EQ(columns.back()->id, AlmanacColumnId::noon_altitude);
        }

    // In the CSV and the aligned text of a year, at the end of the header and of each day's line.
    const AlmanacHeading heading{"Roma", "RM", 41.89193f, 12.51133f, 2025, false};
    const std::string csv = almanac_csv(rome_year, heading);
    EXPECT_NE(csv.find(";Fine crepuscolo astronomico (ora solare UTC+1);Azimut alba (gradi da nord);"
                       "Azimut tramonto (gradi da nord);Altezza a mezzogiorno (gradi)\r\n"),
              std::string::npos);
    EXPECT_NE(csv.find("\r\n2025-06-21;sabato;"), std::string::npos);
    EXPECT_NE(csv.find(";56,8;303,2;71,5\r\n2025-06-22;"), std::string::npos);
    const std::string text = almanac_plain(rome_year, heading);
    EXPECT_NE(text.find("  Fine         Azimut      Azimut      Altezza a\n"), std::string::npos)
        << text.substr(0, 900);
    EXPECT_NE(text.find("  alba        tramonto    mezzogiorno\n"), std::string::npos);
    EXPECT_NE(text.find("\nsab 21/06  04:00   04:35  12:12 "), std::string::npos);
    EXPECT_NE(text.find("  56,8\xC2\xB0 ENE   303,2\xC2\xB0 ONO  71,5\xC2\xB0\ndom 22/06"), std::string::npos);
    const std::string polar = almanac_csv(arctic, heading);
    EXPECT_NE(polar.find("\r\n2025-12-21;domenica;"), std::string::npos);
    EXPECT_NE(polar.find(";;;-3,4\r\n2025-12-22;"), std::string::npos);
}

// Over the valley's horizon the minutes of direct sun of each day against those counted apart
// from the program (tests/data/borgomezzavalle_sun.csv): weeks around the winter solstice
// without any, the summer solstice with more than twelve hours.
TEST(YearTable, DirectSunOverBorgomezzavallesHorizon)
{
    ASSERT_EQ(record_of("BORGOMEZZAVALLE (VB)"), 818);
    const DatiPaese& place = place_of("BORGOMEZZAVALLE (VB)");
    std::map<std::string, AlmanacDay> days;
    for (const int year : {2026, 2027})
        for (const AlmanacDay& d : year_table(loaded().module, place, year, nullptr, &borgomezzavalle_horizon()))
            days[iso(d.date)] = d;
    std::string first_dark, last_dark;
    int checked = 0;
    Worst minutes{"direct sun minus the counted minutes (min)"};
    for (const auto& r : testing::data_rows("borgomezzavalle_sun.csv", ',')) {
        if (r[0] == "date") continue;
        const AlmanacDay& d = days.at(r[0]);
        SCOPED_TRACE(r[0]);
        ASSERT_TRUE(d.direct_sun.known);
        const int counted = std::stoi(r[3]);
        minutes.add(d.direct_sun.hours * 60.0 - counted);
        // Counting whole minutes is good to a minute an interval.
        EXPECT_NEAR(d.direct_sun.hours * 60.0, counted, 3.0 + 0.01 * counted);
        if (d.direct_sun.intervals == 0) {
            EXPECT_EQ(d.direct_sun.hours, 0.0f);
            if (first_dark.empty()) first_dark = r[0];
            last_dark = r[0];
        } else {
            // Within the day's light, and no longer than from the first moment to the last.
            EXPECT_GT(d.direct_sun.first, d.directions.rise);
            EXPECT_LT(d.direct_sun.last, d.directions.set);
            EXPECT_LE(d.direct_sun.hours, d.direct_sun.last - d.direct_sun.first + 1e-4f);
        }
        ++checked;
    }
    EXPECT_GT(checked, 190);
    EXPECT_EQ(first_dark, "2026-12-05");
    EXPECT_EQ(last_dark, "2027-01-07");

    // What the table's outputs show for a dark day and for the summer solstice.
    const AlmanacDay& dark = days.at("2026-12-21");
    const AlmanacDay& summer = days.at("2027-06-21");
    // A dark day says so once; in files its time cells are empty, as a spreadsheet wants them.
    struct Case {
        const AlmanacDay* day;
        AlmanacColumnId id;
        const char *screen, *file;
    };
    const Case cases[] = {
        {&dark, AlmanacColumnId::first_direct_sun, "nessun sole diretto", ""},
        {&dark, AlmanacColumnId::last_direct_sun, "", ""},
        {&dark, AlmanacColumnId::direct_sun_hours, "00:00", "00:00"},
        {&summer, AlmanacColumnId::direct_sun_hours, "12:36", "12:36"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(almanac_column(c.id).screen(*c.day), c.screen);
        EXPECT_EQ(almanac_column(c.id).file(*c.day), c.file);
    }
}

// Without a horizon the table reads as before: no direct-sun columns at all; with one they
// follow the sun's directions, in the basis of the other times.
TEST(AlmanacText, DirectSunColumnsOnlyWithAHorizon)
{
    const DatiPaese& place = place_of("BORGOMEZZAVALLE (VB)");
    const auto flat = year_table(loaded().module, place, 2026);
    const auto valley = year_table(loaded().module, place, 2026, nullptr, &borgomezzavalle_horizon());
    EXPECT_FALSE(almanac_has_direct_sun(flat));
    EXPECT_TRUE(almanac_has_direct_sun(valley));
    const AlmanacHeading heading{
        "Borgomezzavalle", "VB", place.lat, place.long_, 2026, false, horizon_source_text(&borgomezzavalle_horizon())};
    const std::string flat_csv = almanac_csv(flat, heading);
    EXPECT_EQ(flat_csv.find("sole diretto"), std::string::npos);
    const std::string csv = almanac_csv(valley, heading);
    EXPECT_NE(csv.find(";Altezza a mezzogiorno (gradi);Primo sole diretto (ora solare UTC+1);"
                       "Ultimo sole diretto (ora solare UTC+1);Ore di sole diretto (ore:minuti)\r\n"),
              std::string::npos);
    EXPECT_NE(csv.find("\"" + heading.horizon + "\"\r\nData;"), std::string::npos);
    EXPECT_NE(csv.find("\r\n2026-12-21;luned\xC3\xAC;"), std::string::npos);
    EXPECT_NE(csv.find(";;;00:00\r\n2026-12-22;"), std::string::npos);
    const std::string text = almanac_plain(valley, heading);
    EXPECT_NE(text.find("\n" + heading.horizon + "\nOrari in"), std::string::npos);
    EXPECT_NE(text.find("  Primo sole           Ultimo sole  Ore di sole\n"), std::string::npos)
        << text.substr(0, 1200);
    const auto screen = almanac_columns_of(AlmanacOutput::screen, true, true);
    EXPECT_EQ(screen.back()->id, AlmanacColumnId::direct_sun_hours);
    EXPECT_EQ(almanac_columns("ora dell'orologio", true, true).size(), screen.size());
    EXPECT_EQ(almanac_fields(valley[0], true, true).size(), screen.size());

    // Clock time moves the first and last moments, not the hours.
    ClockOffsets clock(testing::read_committed("ORE"));
    const auto shown = year_table(loaded().module, place, 2026, &clock, &borgomezzavalle_horizon());
    const std::size_t june = 171;
    ASSERT_GT(valley[june].direct_sun.intervals, 0);
    EXPECT_NEAR(shown[june].direct_sun.first - valley[june].direct_sun.first, 1.0f, 1e-5f);
    EXPECT_NEAR(shown[june].direct_sun.last - valley[june].direct_sun.last, 1.0f, 1e-5f);
    EXPECT_EQ(shown[june].direct_sun.hours, valley[june].direct_sun.hours);
}

TEST(AlmanacText, HorizonSources)
{
    const Horizon full = testing::level_horizon(5.0f);
    // Directions first to last (negative ones across north) reaching only so far.
    const auto short_of = [&](Horizon h, int first, int last, float reach) {
        h.kind = HorizonKind::partial;
        for (int i = first; i <= last; ++i)
            h.reach_m[static_cast<std::size_t>((i + 360) % 360)] = reach + 100.0f * static_cast<float>((i + 7) % 7);
        return h;
    };
    const Horizon two_runs = short_of(short_of(full, 95, 260, 6400), 300, 310, 20000);
    const Horizon across_north = short_of(full, -10, 10, 8050);
    const Horizon single = short_of(full, 42, 42, 39999);
    const Horizon none;
    Horizon fine = full, coarse = full;
    fine.arc_seconds = 1;
    coarse.arc_seconds = 3;
    // Quarter-degree directions whose highest ground the model filled in: 120.25-135 and 359.5-0.5.
    Horizon voids = testing::level_horizon(5.0f);
    voids.altitude_deg.assign(1440, 5.0f);
    voids.reach_m.assign(1440, 40000.0f);
    voids.arc_seconds = 3;
    voids.uncertain.assign(1440, false);
    for (int i = 481; i <= 540; ++i) voids.uncertain[static_cast<std::size_t>(i)] = true;
    for (int i : {1438, 1439, 0, 1, 2}) voids.uncertain[static_cast<std::size_t>(i)] = true;
    Horizon fine_partial = short_of(full, 170, 190, 9000);
    fine_partial.arc_seconds = 1;
    const std::string uncertain =
        " \u2013 orizzonte incerto verso 120\u00B0\u2013135\u00B0 e 359\u00B0\u20131\u00B0: il "
        "modello non ha misure sulla cresta";
    const std::string partial =
        "orizzonte dal modello del terreno (SRTM) \u2013 orizzonte parziale: i dati arrivano a meno di 40 km ";
    const std::string higher = "; l\u00EC l'orizzonte vero pu\u00F2 essere pi\u00F9 alto";
    struct Case {
        const char* why;
        const Horizon* horizon;
        bool user;
        std::string text;
    };
    const Case cases[] = {
        {"no data", nullptr, false, "orizzonte piatto: nessun dato del terreno per questo comune"},
        {"no horizon", &none, false, "orizzonte piatto: nessun dato del terreno per questo comune"},
        {"full reach", &full, false, "orizzonte dal modello del terreno (SRTM)"},
        {"the user's tiles", &full, true, "orizzonte dal modello del terreno (SRTM) dai file dell'utente"},
        {"two runs, each with its least and most reach", &two_runs, false,
         partial +
             "verso 95\u00B0\u2013260\u00B0 (6,4\u20137,0 km) e verso 300\u00B0\u2013310\u00B0 (20,0\u201320,6 km)" +
             higher},
        {"one run across north", &across_north, false,
         partial + "verso 350\u00B0\u201310\u00B0 (7,7\u20138,6 km)" + higher},
        {"a reach just short, never rounded up to the full one", &single, false,
         partial + "verso 42\u00B0 (39,9 km)" + higher},
        {"tiles of 1 arc-second", &fine, false, "orizzonte dal modello del terreno SRTM, 30 m"},
        {"tiles of 3 arc-seconds, the user's", &coarse, true,
         "orizzonte dal modello del terreno SRTM, 90 m, dai file dell'utente"},
        {"the resolution, then the partial reach", &fine_partial, false,
         "orizzonte dal modello del terreno SRTM, 30 m \u2013 orizzonte parziale: i dati arrivano a meno di 40 km "
         "verso 170\u00B0\u2013190\u00B0 (9,0\u20139,6 km)" +
             higher},
        {"filled voids under the highest ground, runs in whole degrees taken whole", &voids, false,
         "orizzonte dal modello del terreno SRTM, 90 m" + uncertain},
    };
    for (const Case& c : cases) EXPECT_EQ(horizon_source_text(c.horizon, c.user), c.text) << c.why;

    // Data too short for a horizon: flat, the directions under the least reach and how far they go.
    Horizon near_edge = short_of(full, 80, 100, 1000);
    near_edge.kind = HorizonKind::none;
    Horizon everywhere = short_of(full, 0, 359, 2000);
    everywhere.kind = HorizonKind::none;
    const std::string too_few = "orizzonte piatto: i dati del terreno sono troppo pochi per questo comune: ";
    const std::string least = ", e per un orizzonte servono almeno 5 km in ogni direzione";
    const Case too_short[] = {
        {"one run", &near_edge, false,
         too_few + "i dati arrivano a meno di 5 km verso 80\u00B0\u2013100\u00B0 (1,0\u20131,6 km)" + least},
        {"every direction, from the user's files", &everywhere, true,
         too_few + "i file dell'utente arrivano a meno di 5 km in ogni direzione (2,0\u20132,6 km)" + least},
        {"no reach known", &none, false, "orizzonte piatto: nessun dato del terreno per questo comune"},
    };
    for (const Case& c : too_short) EXPECT_EQ(horizon_too_short_text(*c.horizon, 5000, c.user), c.text) << c.why;

    // A place that is not a comune's own point is not called a comune.
    EXPECT_EQ(horizon_source_text(nullptr, false, false), "orizzonte piatto: nessun dato del terreno per questo luogo");
    EXPECT_EQ(horizon_too_short_text(near_edge, 5000, false, false).substr(0, 71),
              "orizzonte piatto: i dati del terreno sono troppo pochi per questo luogo");
}

}  // namespace
}  // namespace solmira
