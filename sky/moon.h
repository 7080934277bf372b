// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Moon from libnova's lunar theory (ELP 2000-82B): its place, its rising, transit and setting
// seen from a place, its phases and its nearest and farthest points.
//
// The theory is summed every kMoonNodeDays and the geocentric places are interpolated between
// (Lagrange, through the six nearest nodes): the Moon's place is smooth over days, and a year of
// events then takes some 250 sums instead of tens of thousands, for times within a second of
// the sums made at each instant. Six nodes every day and a half agree with the sums better than
// four every day, for two thirds of the sums. The series are cut where their terms fall below
// kMoonSeriesPrecision, which leaves the place within 4" of the whole series at a fortieth of
// the cost.
//
// libnova keeps caches in static variables: call these from one thread only.

#include "sky/sky_scene.h"
#include "sky/sun_position.h"
#include "terrain/direct_sun.h"
#include "terrain/horizon.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace solmira {

inline constexpr double kMoonNodeDays = 1.5;
inline constexpr double kMoonSeriesPrecision = 1e-6;  // radians, libnova's truncation of the series

// Rising and setting: the upper limb at apparent altitude 0 with the standard 34' of refraction at
// the horizon, seen from the place (the parallax of the moment included).
inline constexpr double kMoonHorizonRefraction = 34.0 / 60.0;

// The geocentric Moon and Sun at an instant.
struct MoonPlace {
    double x = 0, y = 0, z = 0;  // the Moon, true equator and equinox of date, km
    double distance_km = 0;
    double declination = 0;            // degrees
    double elongation = 0;             // the Moon's ecliptic longitude less the Sun's (apparent), 0-360
    double illuminated = 0;            // the fraction of the disc lit, 0-1
    double equation_of_equinoxes = 0;  // degrees
};

// The Moon seen from a place, without air.
struct MoonPosition {
    double azimuth = 0;       // degrees from north through east
    double altitude = 0;      // of the centre, topocentric, degrees
    double hour_angle = 0;    // topocentric, -180 to 180 degrees
    double semidiameter = 0;  // topocentric, degrees
    double distance_km = 0;   // from the place
};

enum class MoonEventKind { rise, transit, set };
struct MoonEvent {
    MoonEventKind kind = MoonEventKind::rise;
    double jd_ut = 0;
    MoonPosition position;  // the Moon then
};

enum class MoonPhase { new_moon = 0, first_quarter = 1, full_moon = 2, last_quarter = 3 };
struct MoonPhaseTime {
    MoonPhase phase = MoonPhase::new_moon;
    double jd_ut = 0;
};

struct MoonApsis {
    bool perigee = true;  // else apogee
    double jd_ut = 0;
    double distance_km = 0;
};

// The Moon over a span of time, from the theory's sums at nodes every kMoonNodeDays.
class MoonSpan {
public:
    // Covers first_jd_ut to last_jd_ut (UT), with nodes a day beyond each end.
    MoonSpan(double first_jd_ut, double last_jd_ut);

    double first() const { return first_; }
    double last() const { return last_; }

    MoonPlace place(double jd_ut) const;
    MoonPosition at(const ObserverSite& site, double jd_ut) const;

    // Every rising, upper transit and setting from first to last, in time order.
    std::vector<MoonEvent> events(const Observer& observer) const;
    // The principal phases and the perigees and apogees from first to last, in time order.
    std::vector<MoonPhaseTime> phases() const;
    std::vector<MoonApsis> apsides() const;

private:
    struct Node {
        double x, y, z;  // equator of date, km
        double distance_km;
        double elongation;       // degrees, unwrapped from node to node
        double sun_distance_km;  // geocentric
        double moon_latitude;    // ecliptic, degrees
        double equation_of_equinoxes;
    };
    // The six nodes around an instant and their interpolation weights.
    struct Weights {
        std::size_t first;
        std::array<double, 6> w;
    };
    Weights weights(double jd_ut) const;
    template <class F>
    double interpolate(const Weights& w, F value) const;
    double elongation_at(double jd_ut) const;

    double first_ = 0, last_ = 0, start_ = 0;  // start_: the first node's instant
    std::vector<Node> nodes_;
};

// The Moon as the direct-sun search takes a body: its centre's azimuth and apparent altitude
// (standard refraction, as the sun's) seen from the place, at seconds since 1970 UTC.
class MoonTrack : public SunTrack {
public:
    MoonTrack(const MoonSpan& span, const Observer& observer) : span_(span), site_(observer) {}
    SunDirection at(double seconds) const override;

private:
    const MoonSpan& span_;
    ObserverSite site_;
};

// One full evaluation, without the nodes: for a check of the span.
MoonPlace moon_place(double jd_ut);

// One day of the Moon, in the day's own clock.
struct MoonDay {
    CalendarDate date;
    std::optional<double> rise, transit, set;  // the clock's reading, hours from 0 to 24
    double transit_altitude = 0;               // the centre's, airless, degrees
    double rise_azimuth = 0, set_azimuth = 0;  // degrees
    double illuminated = 0;                    // at 21:00 of the day's clock, 0-1
    bool waxing = false;                       // at 21:00
    double age_days = 0;                       // at 21:00, since the last new moon
    double distance_km = 0;                    // at 21:00, geocentric
    bool ascending = false;                    // the declination rising over the day
    // Over a horizon: the first moment of the day the centre comes out above the mountains in its
    // direction and the last it goes behind them, the clock's readings; none that day.
    bool over_mountains_known = false;
    std::optional<double> comes_out, goes_behind;
    std::optional<MoonPhaseTime> phase;  // a principal phase during the day
    double phase_hours = 0;              // its time, the clock's reading
    bool supermoon = false;              // the year's nearest full moon, the one called "superluna"
};

// The days of year at the observer, each from 0:00 to 24:00 of the clock basis; over a horizon
// with altitudes, with the moments the Moon stands above the mountains.
std::vector<MoonDay> moon_year(const Observer& observer, int year, const ClockBasis& basis,
                               const Horizon* horizon = nullptr);

}  // namespace solmira
