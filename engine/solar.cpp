// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/solar.h"

#include "core/numeric.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace solmira {
namespace {

// Each named value is held in single precision; formulas run in double from the held values and
// are rounded once when held. These constants are those singles.
constexpr float kRadianFactor = 0.01745329f;
constexpr float kThreshold = 0.98f;
constexpr double kQuarterTurn = 1.5707963267949;  // the 14-digit decimal, not pi/2 in full
// Degrees of longitude the sun passes over in an hour: 360 / 24.
constexpr double kHourDivisor = 15.0;

}  // namespace

float arcos(float X)
{
    const double x = X;
    const double s = checked(std::sqrt(checked(-x * x + 1.0, "arcos")), "arcos");
    // Uses acos x = atan(-x / sqrt(1 - x * x)) + pi/2. For X = 0.5 the root is 0.8660, q is
    // -0.5774, its arc tangent -0.5236, and the result 1.0472, which is 60 degrees.
    const double q = divide(-x, s, "arcos");
    return to_single(checked(std::atan(q) + kQuarterTurn, "arcos"), "arcos");
}

namespace {

// x for a sun's centre h0 radians below the horizon.
float depression_cosine(float fi, float delta, float h0)
{
    const float phi = to_single(double{fi} * double{kRadianFactor}, "latitudine in radianti");
    const float del = to_single(double{delta} * double{kRadianFactor}, "declinazione in radianti");

    const double cos_phi = std::cos(double{phi});
    const double cos_del = std::cos(double{del});
    const double tan_phi = checked(std::tan(double{phi}), "tangente della latitudine");
    const double tan_del = checked(std::tan(double{del}), "tangente della declinazione");

    // The altitude formula solved for the hour angle: -sin h0 / (cos del * cos phi) - tan del *
    // tan phi. At latitude 45, declination 0 and 50' of depression x is about -0.0206, hence an
    // arc of 6.08 hours, a little over six because of the depression.
    const double quotient = divide(-std::sin(double{h0}), checked(cos_del * cos_phi, "x"), "x");
    return to_single(quotient - checked(tan_del * tan_phi, "x"), "x");
}

float hours_of_arc(float x)
{
    const float hours_per_radian = to_single(12.0 / 3.14159265358979, "ore per radiante");
    return to_single(double{arcos(x)} * double{hours_per_radian}, "arco semidiurno");
}

// The zone meridian minus the longitude as written with seven digits, in hours.
float longitude_correction(const DatiPaese& place, float zone_meridian)
{
    const double longitude = seven_digit_value(place.long_);
    // Positive west of the zone meridian, where the sun passes later: longitude 9 with meridian 15
    // gives 6 / 15 = 0.4 hours, or 24 minutes.
    return to_single(divide(double{zone_meridian} - longitude, kHourDivisor, "correzione di longitudine"),
                     "correzione di longitudine");
}

}  // namespace

float rise_set_cosine(float fi, float delta)
{
    return depression_cosine(fi, delta, to_single(50.0 / 60.0 * double{kRadianFactor}, "h0"));
}

float twilight_cosine(float fi, float delta, float depression_degrees)
{
    const float h0 = to_single(double{depression_degrees} * double{kRadianFactor}, "h0 del crepuscolo");
    return depression_cosine(fi, delta, h0);
}

HalfDayArc half_day_arc(float fi, float delta)
{
    const float x = rise_set_cosine(fi, delta);
    // Both tests are strict, so an x equal to the held threshold still gets an arc.
    if (x < -kThreshold) return {-1.0f, SunPath::NeverSets};
    if (x > kThreshold) return {-1.0f, SunPath::NeverRises};
    return {hours_of_arc(x), SunPath::RisesAndSets};
}

void show_polar_message(Toolkit& toolkit) { toolkit.message_box(kPolarMessage, MessageKind::Information, kPolarTitle); }

float Triangolo_solare(Toolkit& toolkit, float fi, float delta)
{
    const HalfDayArc arc = half_day_arc(fi, delta);
    if (arc.path != SunPath::RisesAndSets) show_polar_message(toolkit);
    return arc.hours;
}

double seven_digit_value(float v)
{
    char text[32];
    // The float nearest 9.1 widens to 9.10000038...; seven digits write it as 9.1, and reading
    // that back gives the double nearest 9.1, without the float's tail.
    const auto written = std::to_chars(text, text + sizeof text, double{v}, std::chars_format::general, 7);
    double back = 0.0;
    std::from_chars(text, written.ptr, back);
    return back;
}

SolarDay solar_day(const DatiPaese& place, const DatiGiorno& day, float zone_meridian)
{
    const float latitude = place.lat;
    const float correction = longitude_correction(place, zone_meridian);
    const float declination = day.decl;
    const float noon_15e = day.tm12;

    const HalfDayArc arc = half_day_arc(latitude, declination);
    // Without an arc the sums are still formed with -1, as they always were.
    const double half = arc.hours;
    SolarDay d;
    // With tm12 = 12, an arc of 6 and a correction of 0.4 the sums are 6.4, 12.4 and 18.4. An arc
    // of -1 gives 13.4 and 11.4 for sunrise and sunset, the reversed order by which year_table
    // recognises a polar day. Nothing wraps the sums into 0 to 24.
    d.sunrise = to_single((double{noon_15e} - half) + double{correction}, "alba");
    d.true_noon = to_single(double{correction} + double{noon_15e}, "mezzogiorno");
    d.sunset = to_single((half + double{noon_15e}) + double{correction}, "tramonto");
    d.path = arc.path;
    return d;
}

Twilight twilight(const DatiPaese& place, const DatiGiorno& day, float zone_meridian, float depression_degrees)
{
    // Twilight can be missing on a day with a sunrise: at latitude 61, declination 23.4 and 6
    // degrees of depression x is about -1.016, while rise_set_cosine gives about -0.813.
    const float x = twilight_cosine(place.lat, day.decl, depression_degrees);
    Twilight t;
    // Beyond the engine's threshold the twilight has no start or end to show.
    if (std::fabs(x) > kThreshold) return t;
    const float correction = longitude_correction(place, zone_meridian);
    const double half = hours_of_arc(x);
    t.ends = true;
    t.start = to_single((double{day.tm12} - half) + double{correction}, "inizio del crepuscolo");
    t.end = to_single((half + double{day.tm12}) + double{correction}, "fine del crepuscolo");
    return t;
}

SolarDay solar_day_of(const Module1& module, std::int16_t entry, std::int16_t day_number, float zone_meridian)
{
    const std::int16_t slot = add_int16(entry, 1, "posto del paese");
    const DatiPaese& place = module.tab_paesi[slot];
    const DatiGiorno& day = module.tab_giorni[day_number];
    return solar_day(place, day, zone_meridian);
}

void Orari_sole(const Module1& module, Toolkit& toolkit, const std::int16_t& day_number, const float& zone_meridian,
                float& sunrise, float& true_noon, float& sunset)
{
    // All three sums are held in d until the message has been shown, so an exception on the way
    // leaves the caller's variables as they were. A polar day still writes its sums.
    const SolarDay d = solar_day_of(module, toolkit.selection_index(), day_number, zone_meridian);
    if (d.polar()) show_polar_message(toolkit);
    sunrise = d.sunrise;
    true_noon = d.true_noon;
    sunset = d.sunset;
}

}  // namespace solmira
