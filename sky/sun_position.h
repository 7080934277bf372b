// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the sun stands: its azimuth and the altitude of its centre seen from a place at any
// instant of the actual date, from the libnova ephemeris and the long-term precession
// (sky/precession.h). Unlike the day table, which holds one common year, this follows the real
// calendar (leap years included) to a few thousandths of a degree.
//
// libnova keeps caches in static variables: call these from one thread only.

#include "engine/calendar.h"

#include <array>

namespace solmira {

struct Observer {
    double latitude = 0.0;   // degrees, north positive
    double longitude = 0.0;  // degrees, east positive
};

// An observer with the sines and cosines of its latitude and longitude, made once for many looks.
struct ObserverSite {
    explicit ObserverSite(const Observer& observer);
    double sin_lat, cos_lat, sin_lon, cos_lon, longitude;
};

struct SunPosition {
    double azimuth = 0.0;            // degrees from north through east, 0 <= azimuth < 360
    double altitude = 0.0;           // the centre's, seen from the place without air, degrees
    double apparent_altitude = 0.0;  // the same raised by standard refraction (1010 hPa, 10 C)
};

// The centre 50' below the horizon: the rising and setting of the day's times.
inline constexpr double kRiseSetAltitude = -50.0 / 60.0;

// The Julian day of 1970-01-01 0h UT, where unix times count from.
inline constexpr double kUnixEpochJd = 2440587.5;

// The Julian day (UT) of the moment hours after the midnight that starts date in the zone
// UTC + zone_offset_hours.
double julian_day_ut(const CalendarDate& date, double hours, double zone_offset_hours);

// One full evaluation of the ephemeris: for a single instant; a day's worth goes through SunDay.
SunPosition sun_position(const Observer& observer, double julian_day_ut);

// The sun's place of date at an instant, the same for every observer.
struct SunPlace {
    double declination = 0.0;           // degrees
    double greenwich_hour_angle = 0.0;  // degrees
    double parallax = 0.0;              // horizontal parallax, degrees
};
// One full evaluation of the ephemeris, as sun_position makes it.
SunPlace sun_place(double julian_day_ut);

// The apparent altitude of a centre whose airless altitude is given. Below -1 degree the
// refraction fades out linearly towards the nadir, so that it stays continuous and the result
// never passes -90.
double apparent_altitude(double altitude);

// One day of the zone UTC + zone_offset_hours, from its 0:00 to 24:00. The ephemeris's series are
// summed once, at 12 hours: the sun's ecliptic longitude, latitude and distance move slowly and
// almost evenly, and are carried from there to 0 and 24 hours. From those three the sun's place
// (declination, hour angle) is worked out in full, and the declination and hour angle, which move
// slowly against the earth's turning, are interpolated between 0, 12 and 24 hours. Positions agree
// with sun_position to 0.0003 degree over the day and 0.0007 degree from 12 hours before it to 12
// hours after it in our times; further from 2000 the agreement loosens by about 0.001 degree a
// thousand years over the day.
class SunDay {
public:
    explicit SunDay(const CalendarDate& date, double zone_offset_hours = 1.0);
    // From the sun's places at the day's 0, 12 and 24 hours found elsewhere (e.g. interpolated
    // across days), without evaluating the ephemeris.
    SunDay(const CalendarDate& date, double zone_offset_hours, const std::array<SunPlace, 3>& places);

    const CalendarDate& date() const { return date_; }
    double zone_offset_hours() const { return zone_offset_hours_; }
    double julian_day_ut(double hours) const;

    // The sun hours after the day's midnight (-12 to 36).
    SunPosition at(const Observer& observer, double hours) const;
    SunPosition at(const ObserverSite& site, double hours) const;

    // The day after this one.
    SunDay following() const;

    // The declination (degrees) and the hour angle at Greenwich (degrees, unbounded: 15 a
    // hour plus a slow drift) hours after the day's midnight.
    double declination(double hours) const;
    double greenwich_hour_angle(double hours) const;
    // Its rate, degrees an hour.
    double hour_angle_rate(double hours) const;
    // The sun's horizontal parallax, degrees.
    double parallax(double hours) const;

private:
    struct Node {
        double declination = 0.0;       // degrees
        double hour_angle_drift = 0.0;  // Greenwich hour angle minus 15 degrees an hour
        double parallax = 0.0;          // horizontal parallax, degrees
    };
    void fit();

    CalendarDate date_;
    double zone_offset_hours_ = 1.0;
    double midnight_jd_ = 0.0;
    std::array<Node, 3> nodes_{};
    // Quadratics in u = hours / 12 - 1: c[0] + c[1] u + c[2] u^2.
    std::array<double, 3> declination_{}, drift_{}, parallax_{};
    std::array<double, 3> sin_declination_{}, cos_declination_{}, sin_drift_{}, cos_drift_{};
};

// A day's rising and setting (the centre crossing kRiseSetAltitude) and upper transit, in hours
// of the day's zone after its midnight.
struct SunEvents {
    double transit_hours = 0.0;
    SunPosition transit;  // the sun then: the centre's altitude at upper transit
    bool rises = false;   // false: the centre stays above or below the line all day
    double rise_hours = 0.0;
    SunPosition rise;
    bool sets = false;
    double set_hours = 0.0;
    SunPosition set;
};

// The transit nearest the day's middle and the rising before it and the setting after it.
SunEvents sun_events(const SunDay& day, const Observer& observer);

}  // namespace solmira
