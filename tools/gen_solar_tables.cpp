// SPDX-License-Identifier: GPL-3.0-or-later
// Generates the two day-table texts (DECL and TM12) for the common year 2007 with libnova.
//
//   gen_solar_tables DECL_OUT TM12_OUT
//
// DECL: the sun's apparent declination at 12:00 UT, degrees, two decimals.
// TM12: the clock time (UTC+1, decimal hours) of the sun's transit over the 15 E meridian,
//       three decimals.
// Both texts: 365 values each followed by '|', then CR LF.

#include <libnova/julian_day.h>
#include <libnova/precession.h>
#include <libnova/sidereal_time.h>
#include <libnova/solar.h>
#include <libnova/utility.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace {

constexpr double zone_meridian_deg = 15.0;
constexpr double zone_offset_hours = 1.0;  // UTC+1
constexpr double transit_tolerance_days = 0.01 / 86400.0;

// libnova's solar equatorial position is referred to the J2000 equinox; sidereal time and the
// declination we want are of the date, so precess to the date.
ln_equ_posn sun_of_date(double jd)
{
    ln_equ_posn j2000{};
    ln_get_solar_equ_coords(jd, &j2000);
    ln_equ_posn of_date{};
    ln_get_equ_prec2(&j2000, JD2000, jd, &of_date);
    return of_date;
}

// Hour angle of the sun at the zone meridian, degrees in (-180, 180].
double hour_angle_deg(double jd)
{
    const double last_deg = ln_get_apparent_sidereal_time(jd) * 15.0 + zone_meridian_deg;
    double h = std::fmod(last_deg - sun_of_date(jd).ra, 360.0);
    if (h > 180.0) h -= 360.0;
    if (h <= -180.0) h += 360.0;
    return h;
}

double transit_jd(double guess_jd)
{
    double jd = guess_jd;
    for (int i = 0; i < 50; ++i) {
        // The sun's hour angle grows by about 360 degrees a day.
        const double step = -hour_angle_deg(jd) / 360.0;
        jd += step;
        if (std::fabs(step) < transit_tolerance_days) return jd;
    }
    std::cerr << "transit did not converge near JD " << guess_jd << "\n";
    std::exit(1);
}

// Fixed decimals, trailing zeros and a bare point dropped, never "-0".
std::string format_value(double v, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

bool write_text(const char* path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: gen_solar_tables DECL_OUT TM12_OUT\n";
        return 2;
    }
    ln_date first{2007, 1, 1, 12, 0, 0.0};
    const double jd_first_noon_ut = ln_get_julian_day(&first);

    std::string decl, tm12;
    for (int day = 0; day < 365; ++day) {
        const double jd_noon_ut = jd_first_noon_ut + day;
        decl += format_value(sun_of_date(jd_noon_ut).dec, 2) + "|";

        const double jd_transit = transit_jd(jd_noon_ut - zone_meridian_deg / 360.0);
        const double clock_hours = (jd_transit - (jd_noon_ut - 0.5)) * 24.0 + zone_offset_hours;
        tm12 += format_value(clock_hours, 3) + "|";
    }
    decl += "\r\n";
    tm12 += "\r\n";

    if (!write_text(argv[1], decl) || !write_text(argv[2], tm12)) {
        std::cerr << "cannot write the output files\n";
        return 1;
    }
    return 0;
}
