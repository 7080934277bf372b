// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sunrise, true noon and sunset from the day table and the locality table.

#include "core/toolkit.h"
#include "data/module1.h"

#include <cstdint>

namespace solmira {

// Reads the selection index of cmb_paesi through the toolkit, takes slot index + 1 of
// tab_paesi and slot day_number of tab_giorni, and writes the three decimal-hour results
// (only when nothing failed).
void Orari_sole(const Module1& module, Toolkit& toolkit, const std::int16_t& day_number, const float& zone_meridian,
                float& sunrise, float& true_noon, float& sunset);

// The three sums of Orari_sole for one place and one day: the same arithmetic, and the polar
// message through toolkit (then sunrise lies after sunset).
struct SolarDay {
    float sunrise = 0.0f, true_noon = 0.0f, sunset = 0.0f;
};
SolarDay solar_day(const DatiPaese& place, const DatiGiorno& day, float zone_meridian, Toolkit& toolkit);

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

// twilight() at 6 degrees.
Twilight civil_twilight(const DatiPaese& place, const DatiGiorno& day, float zone_meridian);

// x: the cosine of the hour angle of rising and setting, with the sun's centre 50' below the
// horizon.
float rise_set_cosine(float fi, float delta);

// The same with the sun's centre depression_degrees below the horizon.
float twilight_cosine(float fi, float delta, float depression_degrees);
// twilight_cosine() at 6 degrees.
float civil_twilight_cosine(float fi, float delta);

// Half-day arc in hours, or -1.0 after the polar message.
float Triangolo_solare(Toolkit& toolkit, float fi, float delta);

// Arc cosine through the arc tangent; X is kept within -0.98..0.98 by its caller.
float arcos(float X);

// The longitude as written with seven significant digits and read back.
double seven_digit_value(float v);

inline constexpr const char* kPolarMessage =
    "Il sole o non tramonta o non sorge nel luogo scelto  e non e' un assurdo.......pensaci ! Per continuare si "
    "deve cambiare il valore della latitudine o la data   ";
inline constexpr const char* kPolarTitle = " solmira";

}  // namespace solmira
