// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sunrise, true noon and sunset of one place on one day.

#include "core/toolkit.h"
#include "data/module1.h"

#include <cstdint>

namespace solmira {

// Whether the engine finds a rising and a setting. Its test stops at 0.98, not 1, so a day just
// short of the midnight sun or the polar night counts as one.
enum class SunPath {
    RisesAndSets,
    NeverSets,   // x below -0.98: above the horizon all day
    NeverRises,  // x above 0.98: below it all day
};

// The three sums for one place and one day. On a day the sun neither rises nor sets, sunrise
// and sunset are the sums with a half-day arc of -1 (sunrise after sunset); only true noon is
// a time to show.
struct SolarDay {
    float sunrise = 0.0f, true_noon = 0.0f, sunset = 0.0f;
    SunPath path = SunPath::RisesAndSets;
    bool polar() const { return path != SunPath::RisesAndSets; }
};

// The computation itself, from the comune's record, the day's record and the zone meridian;
// it asks nothing of a window. Failures (a floating-point fault) go to the caller.
SolarDay solar_day(const DatiPaese& place, const DatiGiorno& day, float zone_meridian);

// The sums for the comune of list entry `entry` (slot entry + 1 of tab_paesi) on slot day_number
// of tab_giorni. A slot outside a table, or entry + 1 beyond 16 bits, is a failure.
SolarDay solar_day_of(const Module1& module, std::int16_t entry, std::int16_t day_number, float zone_meridian);

// The calculation under its established name and arguments, as Calcola has always made it:
// reads the selection index of cmb_paesi through the toolkit, takes slot index + 1 of tab_paesi
// and slot day_number of tab_giorni, shows the polar message through the toolkit, and writes the
// three results (only when nothing failed).
// Kept for its established name; the window uses solar_day_of.
void Orari_sole(const Module1& module, Toolkit& toolkit, const std::int16_t& day_number, const float& zone_meridian,
                float& sunrise, float& true_noon, float& sunset);

// Twilight: the same steps as sunrise and sunset with the sun's centre depression_degrees below
// the horizon instead of 50'. Where the engine's threshold is exceeded it neither starts nor ends
// (no message).
struct Twilight {
    bool ends = false;
    float start = 0.0f, end = 0.0f;
};
Twilight twilight(const DatiPaese& place, const DatiGiorno& day, float zone_meridian, float depression_degrees);

// The depressions of the three twilights.
inline constexpr float kCivilDepression = 6.0f;
inline constexpr float kNauticalDepression = 12.0f;
inline constexpr float kAstronomicalDepression = 18.0f;

// x: the cosine of the hour angle of rising and setting, with the sun's centre 50' below the
// horizon.
float rise_set_cosine(float fi, float delta);

// The same with the sun's centre depression_degrees below the horizon.
float twilight_cosine(float fi, float delta, float depression_degrees);

// The half-day arc in hours and the path it was found on; -1.0 when there is no arc.
struct HalfDayArc {
    float hours = -1.0f;
    SunPath path = SunPath::RisesAndSets;
};
HalfDayArc half_day_arc(float fi, float delta);

// Half-day arc in hours, or -1.0 after the polar message.
// Kept for its established name; the window uses solar_day_of.
float Triangolo_solare(Toolkit& toolkit, float fi, float delta);

// Arc cosine through the arc tangent; X is kept within -0.98..0.98 by its caller.
float arcos(float X);

// The longitude as written with seven significant digits and read back.
double seven_digit_value(float v);

inline constexpr const char* kPolarMessage =
    "Il sole o non tramonta o non sorge nel luogo scelto  e non e' un assurdo.......pensaci ! Per continuare si "
    "deve cambiare il valore della latitudine o la data   ";
inline constexpr const char* kPolarTitle = " solmira";

// The polar message, as Triangolo_solare and the window show it.
void show_polar_message(Toolkit& toolkit);

}  // namespace solmira
