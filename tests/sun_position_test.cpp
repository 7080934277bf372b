// SPDX-License-Identifier: GPL-3.0-or-later
#include "sky/sun_position.h"

#include "sky/precession.h"

#include "data/loader.h"
#include "data_files.h"
#include "engine/calendar.h"
#include "engine/solar.h"
#include "fake_resources.h"
#include "fake_toolkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace solmira {
namespace {

// Largest and root-mean-square error of one quantity, printed so that a drift shows before it
// fails.
class ErrorSummary {
public:
    explicit ErrorSummary(std::string name) : name_(std::move(name)) {}
    void add(double error)
    {
        max_ = std::max(max_, std::fabs(error));
        sum_squares_ += error * error;
        ++count_;
    }
    double max() const { return max_; }
    ~ErrorSummary()
    {
        std::cout << name_ << ": max " << max_ << ", rms " << std::sqrt(sum_squares_ / std::max(count_, 1)) << " over "
                  << count_ << "\n";
    }

private:
    std::string name_;
    double max_ = 0.0, sum_squares_ = 0.0;
    int count_ = 0;
};

double angle_difference(double a, double b) { return std::remainder(a - b, 360.0); }

CalendarDate read_iso_date(const std::string& text)
{
    return {std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2))};
}

CalendarDate date_of_day(std::int64_t days_since_1970)
{
    CalendarDate date{year_of_day(days_since_1970), 1, 1};
    std::int64_t left = days_since_1970 - days_since_epoch(date);
    while (left >= days_in_month(date.year, date.month)) left -= days_in_month(date.year, date.month++);
    date.day = static_cast<int>(left) + 1;
    return date;
}

// The rows of a file written by tools/sky_reference.mjs from an independent ephemeris.
std::vector<testing::DataRow> reference_rows(const std::string& kind, const std::string& file = "sun_reference.csv")
{
    std::vector<testing::DataRow> rows;
    for (testing::DataRow& fields : testing::data_rows(file, ';'))
        if (fields[0] == kind) rows.push_back(std::move(fields));
    return rows;
}

TEST(SunPosition, DailyEventsAgreeWithAnIndependentEphemeris)
{
    const auto rows = reference_rows("day");
    ASSERT_GT(rows.size(), 100u);
    ErrorSummary rise_az("rise azimuth (deg)"), set_az("set azimuth (deg)"), noon_alt("noon altitude (deg)");
    ErrorSummary times("event times (s)");
    for (const auto& r : rows) {
        const Observer observer{std::stod(r[2]), std::stod(r[3])};
        const SunEvents e = sun_events(SunDay(read_iso_date(r[4]), 1.0), observer);
        const std::string where = r[1] + " " + r[4];
        ASSERT_TRUE(e.rises && e.sets) << where;
        rise_az.add(angle_difference(e.rise.azimuth, std::stod(r[6])));
        noon_alt.add(e.transit.altitude - std::stod(r[8]));
        set_az.add(angle_difference(e.set.azimuth, std::stod(r[10])));
        for (const auto& [ours, theirs] : {std::pair{e.rise_hours, r[5]}, {e.transit_hours, r[7]}, {e.set_hours, r[9]}})
            times.add((ours - std::stod(theirs)) * 3600.0);
        EXPECT_NEAR(e.rise.azimuth, std::stod(r[6]), 0.05) << where;
        EXPECT_NEAR(e.transit.altitude, std::stod(r[8]), 0.05) << where;
        EXPECT_NEAR(e.set.azimuth, std::stod(r[10]), 0.05) << where;
        EXPECT_NEAR(e.rise_hours, std::stod(r[5]), 5.0 / 3600.0) << where;
        EXPECT_NEAR(e.transit_hours, std::stod(r[7]), 5.0 / 3600.0) << where;
        EXPECT_NEAR(e.set_hours, std::stod(r[9]), 5.0 / 3600.0) << where;
    }
}

// Far from 2000 the precession's and the obliquity's short polynomials fail (the declination
// of a summer solstice in 9999 came out 28.8 degrees); the long-term ones must keep the sun where
// the other ephemeris has it. The times are left out: they hang on the earth's slowing, which
// nobody can foretell, and the two programs guess it apart. The other ephemeris is not exact out
// there either: its shortened series put the sun's latitude on the ecliptic of J2000 0.013 degree
// from the long-term ecliptic in the year 1, 0.07 degree in 7000 and 0.33 degree in 9999 (where
// libnova's series stay within 0.002 degree of it), so that its June sun climbs above its own
// obliquity, by 0.11 degree in 7000 and 0.38 degree in 9999. The limits follow; the azimuths',
// which the declination moves more, are wider.
TEST(SunPosition, FarYearsAgreeWithAnIndependentEphemeris)
{
    const auto rows = reference_rows("day", "sun_far_years.csv");
    ASSERT_EQ(rows.size(), 6u * 6u * 4u);
    struct Year {
        int year;
        double altitude, azimuth;  // degrees
    };
    const Year years[] = {{1, 0.04, 0.06},     {1000, 0.01, 0.015}, {3000, 0.01, 0.015},
                          {5000, 0.05, 0.075}, {7000, 0.12, 0.2},   {9999, 0.45, 0.65}};
    for (const Year& y : years) {
        const std::string year = std::to_string(y.year);
        ErrorSummary noon_alt("noon altitude in " + year + " (deg)"),
            rise_set("rise and set azimuths in " + year + " (deg)");
        for (const auto& r : rows) {
            const CalendarDate date = read_iso_date(r[4]);
            if (date.year != y.year) continue;
            const SunEvents e = sun_events(SunDay(date, 1.0), {std::stod(r[2]), std::stod(r[3])});
            const std::string where = r[1] + " " + r[4];
            ASSERT_TRUE(e.rises && e.sets) << where;
            noon_alt.add(e.transit.altitude - std::stod(r[8]));
            rise_set.add(angle_difference(e.rise.azimuth, std::stod(r[6])));
            rise_set.add(angle_difference(e.set.azimuth, std::stod(r[10])));
            EXPECT_NEAR(e.transit.altitude, std::stod(r[8]), y.altitude) << where;
            EXPECT_NEAR(angle_difference(e.rise.azimuth, std::stod(r[6])), 0.0, y.azimuth) << where;
            EXPECT_NEAR(angle_difference(e.set.azimuth, std::stod(r[10])), 0.0, y.azimuth) << where;
        }
    }
}

// Apart from any other ephemeris: the sun keeps to the ecliptic of the date, so at the solstices
// its declination reaches the obliquity of the date, give or take the nutation (under 0.003
// degree) and the series' latitude, which strays by 0.002 degree in 9999. A frame of the ecliptic or the equator off in a far year shows as a solstice too high
// or too low.
TEST(SunPosition, SolsticesReachTheObliquityInEveryYear)
{
    for (const int year : {1, 100, 1000, 2000, 3000, 5000, 7000, 9999}) {
        double highest = -90.0, lowest = 90.0;
        for (const int month : {6, 12})
            for (int d = 1; d <= 31; ++d) {
                const CalendarDate date{year, month, d};
                if (d > days_in_month(year, month)) continue;
                const SunDay day(date, 0.0);
                for (double hours = 0.0; hours < 24.0; hours += 3.0) {
                    highest = std::max(highest, day.declination(hours));
                    lowest = std::min(lowest, day.declination(hours));
                }
            }
        const double obliquity = mean_obliquity(year);
        EXPECT_NEAR(highest, obliquity, 0.005) << year;
        EXPECT_NEAR(lowest, -obliquity, 0.005) << year;
    }
}

// Each instant both straight from the ephemeris and from the interpolated day it falls in.
TEST(SunPosition, InstantsAgreeWithAnIndependentEphemeris)
{
    const auto rows = reference_rows("instant");
    ASSERT_GT(rows.size(), 100u);
    ErrorSummary azimuth("azimuth (deg)"), altitude("altitude (deg)"), apparent("apparent altitude (deg)");
    for (const auto& r : rows) {
        const Observer observer{std::stod(r[2]), std::stod(r[3])};
        const double jd = std::stod(r[4]);
        const double local_days = jd - 2440587.5 + 1.0 / 24.0;
        const double midnight = std::floor(local_days);
        const SunDay day(date_of_day(static_cast<std::int64_t>(midnight)), 1.0);
        const double hours = (local_days - midnight) * 24.0;
        const double az = std::stod(r[5]), alt = std::stod(r[6]), app = std::stod(r[7]);
        for (const SunPosition& p : {sun_position(observer, jd), day.at(observer, hours)}) {
            const std::string where = r[1] + " JD " + r[4];
            // Near the horizon the two refraction formulas part; above it they agree to 0.1'.
            azimuth.add(angle_difference(p.azimuth, az));
            altitude.add(p.altitude - alt);
            EXPECT_NEAR(angle_difference(p.azimuth, az), 0.0, 0.02) << where;
            EXPECT_NEAR(p.altitude, alt, 0.02) << where;
            if (alt > 0.5) {
                apparent.add(p.apparent_altitude - app);
                EXPECT_NEAR(p.apparent_altitude, app, 0.02) << where;
            }
        }
    }
}

// Worked by hand from published values: the sun's apparent declination of 1992 October 13.0 TD
// (-7 47' 01.74", J. Meeus, Astronomical Algorithms, 2nd ed., example 25.b, from VSOP87) and
// the apparent sidereal time of 1987 April 10, 0h UT (13h 10m 46.1351s, example 12.a). The
// sun's hour angle at Greenwich is that time minus its right ascension, so only the
// declination is compared here, 59 s of delta T before 0h TD.
TEST(SunPosition, DeclinationOfAPublishedExample)
{
    const SunDay day({1992, 10, 13}, 0.0);
    EXPECT_NEAR(day.declination(-59.0 / 3600.0), -(7.0 + 47.0 / 60.0 + 1.74 / 3600.0), 0.0005);
}

// The interpolated day against the full evaluation, over the hours it is meant for: a wrong
// node, a lost turn of the hour angle or a bad quadratic shows here. The series are summed at
// the day's middle only, so the agreement loosens away from it, and with the years away from
// 2000, whose ecliptic the series' latitude is referred to.
TEST(SunDay, InterpolationFollowsTheEphemeris)
{
    struct Case {
        CalendarDate first;
        int days;
        double within_day, around_day;  // degrees, from 0 to 24 hours and from -12 to 36
    };
    const Case cases[] = {
        {{2023, 12, 30}, 70, 0.0005, 0.001},
        {{2026, 6, 1}, 30, 0.0005, 0.001},
        {{100, 3, 1}, 20, 0.003, 0.006},
        {{9999, 6, 1}, 20, 0.012, 0.025},
    };
    const Observer observers[] = {{47.04031, 12.10663}, {35.50142, 12.60964}, {-33.87, 151.21}, {64.0, -21.9}};
    for (const Case& c : cases) {
        const std::string year = std::to_string(c.first.year);
        ErrorSummary within("interpolated minus full evaluation within the day, " + year),
            around("the same from 12 hours before to 12 hours after, " + year);
        SunDay day(c.first, 1.0);
        for (int i = 0; i < c.days; ++i, day = day.following()) {
            for (const Observer& o : observers) {
                // From 12 hours before the day to 12 hours after it, every 103 minutes.
                for (int minutes = 0; minutes <= 48 * 60; minutes += 103) {
                    const double hours = -12.0 + minutes / 60.0;
                    const SunPosition direct = sun_position(o, day.julian_day_ut(hours));
                    const SunPosition p = day.at(o, hours);
                    ErrorSummary& summary = hours >= 0.0 && hours <= 24.0 ? within : around;
                    // The azimuth as the angle it spans on the sky, which near the zenith is far
                    // less than the difference of the azimuths.
                    summary.add(angle_difference(p.azimuth, direct.azimuth) *
                                std::cos(direct.altitude * std::numbers::pi / 180.0));
                    summary.add(p.altitude - direct.altitude);
                    summary.add(p.apparent_altitude - direct.apparent_altitude);
                }
            }
        }
        EXPECT_LT(within.max(), c.within_day) << year;
        EXPECT_LT(std::max(within.max(), around.max()), c.around_day) << year;
    }
}

TEST(SunDay, FollowingCrossesMonthsAndYears)
{
    struct Case {
        CalendarDate day, next;
    };
    const Case cases[] = {
        {{2024, 2, 28}, {2024, 2, 29}}, {{2024, 2, 29}, {2024, 3, 1}},  {{2025, 2, 28}, {2025, 3, 1}},
        {{2100, 2, 28}, {2100, 3, 1}},  {{2000, 2, 28}, {2000, 2, 29}}, {{2024, 4, 30}, {2024, 5, 1}},
        {{2024, 12, 31}, {2025, 1, 1}},
    };
    for (const Case& c : cases) {
        const SunDay next = SunDay(c.day, 1.0).following();
        EXPECT_EQ(next.date(), c.next);
        const SunDay fresh(c.next, 1.0);
        for (double hours : {-6.0, 0.0, 9.5, 24.0, 30.0}) {
            EXPECT_NEAR(next.greenwich_hour_angle(hours), fresh.greenwich_hour_angle(hours), 1e-9);
            EXPECT_NEAR(next.declination(hours), fresh.declination(hours), 1e-9);
        }
    }
}

// Places where the answer follows from the geometry alone.
TEST(SunEvents, GeometryOfPlacesAndSeasons)
{
    struct Case {
        const char* why;
        Observer observer;
        CalendarDate date;
        bool rises, sets;
        double transit_azimuth;  // where the sun stands at noon
    };
    const Case cases[] = {
        {"north of the tropic the noon sun is due south", {45.0, 9.0}, {2025, 6, 21}, true, true, 180.0},
        {"south of the tropic it is due north", {-33.87, 151.21}, {2025, 6, 21}, true, true, 0.0},
        {"between the tropic and the sun it is due north", {10.0, 15.0}, {2025, 6, 21}, true, true, 0.0},
        {"the midnight sun never sets", {80.0, 15.0}, {2025, 6, 21}, false, false, 180.0},
        {"the polar night never rises", {80.0, 15.0}, {2025, 12, 21}, false, false, 180.0},
        {"one degree beyond the circle the winter noon stays low", {67.5, 15.0}, {2025, 12, 21}, false, false, 180.0},
    };
    for (const Case& c : cases) {
        const SunEvents e = sun_events(SunDay(c.date, 1.0), c.observer);
        EXPECT_EQ(e.rises, c.rises) << c.why;
        EXPECT_EQ(e.sets, c.sets) << c.why;
        EXPECT_NEAR(angle_difference(e.transit.azimuth, c.transit_azimuth), 0.0, 0.01) << c.why;
        // At upper transit the hour angle is zero: the transit is 12 hours from the 0:00 of
        // true solar time at the place, whatever the equation of time.
        const SunDay day(c.date, 1.0);
        EXPECT_NEAR(std::remainder(day.greenwich_hour_angle(e.transit_hours) + c.observer.longitude, 360.0), 0.0, 1e-6)
            << c.why;
        if (e.rises) {
            EXPECT_NEAR(e.rise.altitude, kRiseSetAltitude, 1e-6) << c.why;
            EXPECT_LT(e.rise_hours, e.transit_hours) << c.why;
            EXPECT_NEAR(e.set.altitude, kRiseSetAltitude, 1e-6) << c.why;
            EXPECT_GT(e.set_hours, e.transit_hours) << c.why;
            // Rising and setting mirror each other about the meridian.
            EXPECT_NEAR(e.rise.azimuth + e.set.azimuth, 360.0, 0.2) << c.why;
        }
    }
}

TEST(SunPosition, AltitudeAtThePoleIsTheDeclination)
{
    const SunDay day({2025, 3, 1}, 0.0);
    for (double hours : {0.0, 7.0, 13.0, 23.5}) {
        const SunPosition p = day.at({90.0, 0.0}, hours);
        // The surface sees it lower by the parallax, under 9".
        EXPECT_NEAR(p.altitude, day.declination(hours), 0.003) << hours;
        EXPECT_LT(p.altitude, day.declination(hours)) << hours;
    }
}

TEST(ApparentAltitude, StandardRefraction)
{
    struct Case {
        const char* why;
        double airless, apparent, tolerance;
    };
    const Case cases[] = {
        // J. Meeus, Astronomical Algorithms, 2nd ed., example 16.a: seen at 0 30', the lower limb
        // is airless at 0 01.246' (Bennett's formula).
        {"seen at half a degree", 1.246 / 60.0, 0.5, 0.0005},
        // Bennett's formula at the horizon: 34.5' (Meeus, chapter 16).
        {"seen on the horizon", -34.5 / 60.0, 0.0, 0.002},
        {"at 45 degrees under one minute", 45.0, 45.0 + 0.97 / 60.0, 0.03 / 60.0},
        {"none at the zenith", 90.0, 90.0, 0.0001},
        {"none at the nadir", -90.0, -90.0, 1e-12},
    };
    for (const Case& c : cases) EXPECT_NEAR(apparent_altitude(c.airless), c.apparent, c.tolerance) << c.why;

    // Rising with the true altitude everywhere, the fade below -1 degree included, and never
    // below the horizon line by more than it.
    double previous = apparent_altitude(-90.0);
    for (double h = -89.9; h <= 90.0; h += 0.01) {
        const double a = apparent_altitude(h);
        ASSERT_GT(a, previous) << h;
        ASSERT_GE(a, h) << h;
        ASSERT_LT(a - h, 0.75) << h;
        previous = a;
    }
}

// The day's times come from the table's arithmetic (one common year's declinations, the
// longitude correction, the 50' line). Where does the real sun stand at those times, every day of
// a leap-year cycle?
TEST(SunPosition, AtTheTableTimesTheSunIsNearTheLine)
{
    testing::FakeResources resources = testing::committed_resources();
    testing::FakeToolkit toolkit;
    Module1 module;
    carica_dati(module, toolkit, resources);
    const char* names[] = {"PREDOI (BZ)",  "LAMPEDUSA E LINOSA (AG)", "BARDONECCHIA (TO)", "OTRANTO (LE)", "ROMA (RM)",
                           "CAGLIARI (CA)"};
    std::vector<const DatiPaese*> places;
    for (const char* name : names) {
        const auto entry = std::find_if(toolkit.entries.begin(), toolkit.entries.end(),
                                        [name](const std::string& e) { return e.rfind(name, 0) == 0; });
        ASSERT_NE(entry, toolkit.entries.end()) << name;
        places.push_back(&module.tab_paesi[static_cast<std::int32_t>(entry - toolkit.entries.begin()) + 1]);
    }
    ErrorSummary rise_set("altitude at the table's sunrise and sunset minus -50' (deg)");
    ErrorSummary rise_set_time("table's sunrise and sunset minus the real ones (s)");
    ErrorSummary noon("table's true noon minus the real transit (s)");
    for (SunDay day({2024, 1, 1}, 1.0); day.date().year < 2028; day = day.following()) {
        const CalendarDate& date = day.date();
        for (std::size_t i = 0; i < places.size(); ++i) {
            const DatiPaese& place = *places[i];
            const Observer observer{place.lat, place.long_};
            const SolarDay times = solar_day(place, module.tab_giorni[day_number(date)], 15.0f);
            const SunEvents real = sun_events(day, observer);
            const std::string where = std::string(names[i]) + " " + std::to_string(date.year) + "-" +
                                      std::to_string(date.month) + "-" + std::to_string(date.day);
            // The table's declinations are one common year's: near the equinoxes other years'
            // dates find the sun up to about a third of a degree away from them, and the
            // altitude at the table's times follows.
            for (float hours : {times.sunrise, times.sunset}) {
                const double miss = day.at(observer, hours).altitude - kRiseSetAltitude;
                rise_set.add(miss);
                EXPECT_NEAR(miss, 0.0, 0.4) << where;
            }
            rise_set_time.add((times.sunrise - real.rise_hours) * 3600.0);
            rise_set_time.add((times.sunset - real.set_hours) * 3600.0);
            noon.add((times.true_noon - real.transit_hours) * 3600.0);
            EXPECT_NEAR(times.true_noon, real.transit_hours, 60.0 / 3600.0) << where;
        }
    }
}

}  // namespace
}  // namespace solmira
