// SPDX-License-Identifier: GPL-3.0-or-later
#include "almanac/year_table.h"

#include "core/numeric.h"
#include "engine/solar.h"
#include "sky/sun_span.h"
#include "terrain/direct_sun.h"

#include <array>
#include <cmath>
#include <optional>

namespace solmira {
namespace {

constexpr float kZoneMeridian = 15.0f;
constexpr std::int16_t kTableDays = 365;  // the day table's common year; slot 366 repeats slot 1

struct SlotValues {
    SolarDay sun;
    TwilightTimes civil, nautical, astronomical;
    bool polar = false;
    float length = 0;
};

TwilightTimes twilight_times(const DatiPaese& place, const DatiGiorno& row, float depression)
{
    const Twilight t = twilight(place, row, kZoneMeridian, depression);
    return {t.ends, t.start, t.end};
}

SlotValues values_for(const DatiPaese& place, const DatiGiorno& row)
{
    SlotValues v;
    v.sun = solar_day(place, row, kZoneMeridian);
    v.civil = twilight_times(place, row, kCivilDepression);
    v.nautical = twilight_times(place, row, kNauticalDepression);
    v.astronomical = twilight_times(place, row, kAstronomicalDepression);
    v.polar = v.sun.polar();
    if (!v.polar) v.length = to_single(double{v.sun.sunset} - double{v.sun.sunrise}, "durata del giorno");
    return v;
}

// Every slot of the day table for one place, slot 0 unused.
using Slots = std::array<SlotValues, kTableDays + 2>;

// The slot of the day table n days after slot (cyclic over the common year's 365 slots).
int slot_after(int slot, int n) { return ((slot - 1 + n) % kTableDays + kTableDays) % kTableDays + 1; }

// The length of each slot's day smoothed by a quadratic least-squares fit over the 13 days around
// it (weights 375 - 15 j^2 over 2145), in seconds; the declination's rounding to 0.01 degree
// goes, the curve's shape stays. false where a day in the window is polar.
constexpr int kHalfWindow = 6;
bool smoothed_length(const Slots& slots, int slot, double& seconds)
{
    double sum = 0;
    for (int j = -kHalfWindow; j <= kHalfWindow; ++j) {
        const SlotValues& v = slots[static_cast<std::size_t>(slot_after(slot, j))];
        if (v.polar) return false;
        sum += (375.0 - 15.0 * j * j) * (double{v.length} * 3600.0);
    }
    seconds = sum / 2145.0;
    return true;
}

// The change to slot from the slot before it, with slot 366 (31 December of a leap year) as
// slot 1: 1 January always against the table's 31 December.
bool smoothed_change(const Slots& slots, int slot, int& seconds, int& length)
{
    const int here = slot > kTableDays ? 1 : slot;
    double now = 0, before = 0;
    if (!smoothed_length(slots, here, now) || !smoothed_length(slots, slot_after(here, -1), before)) return false;
    length = static_cast<int>(std::lround(now));
    seconds = length - static_cast<int>(std::lround(before));
    return true;
}

constexpr int kStandardOffset = 3600;  // UTC+1, the time the engine gives

// What the clocks showed at a place: Italy's offsets, and the place's own mean time before them.
class PlaceClock {
public:
    PlaceClock(const ClockOffsets& clock, const DatiPaese& place)
        : clock_(clock), mean_time_(local_mean_offset(place)), first_(clock.first_transition())
    {
    }
    int offset_at(std::int64_t unix_time) const
    {
        return unix_time < first_ ? mean_time_ : clock_.offset_at(unix_time);
    }
    // Standard time (UTC+1) on the day starting at day_start_utc as the clock showed it.
    float shown(std::int64_t day_start_utc, float hours) const
    {
        return to_single(shown_exactly(day_start_utc, double{hours}), "ora dell'orologio");
    }
    double shown_exactly(std::int64_t day_start_utc, double hours) const
    {
        return hours + (offset_at(day_start_utc + std::llround(hours * 3600.0)) - kStandardOffset) / 3600.0;
    }

private:
    const ClockOffsets& clock_;
    int mean_time_;
    std::int64_t first_;
};

}  // namespace

int local_mean_offset(const DatiPaese& place) { return static_cast<int>(std::lround(double{place.long_} * 240.0)); }

int place_clock_offset(const ClockOffsets& clock, const DatiPaese& place, std::int64_t unix_time)
{
    return PlaceClock(clock, place).offset_at(unix_time);
}

namespace {

// The accurate sun's events and, over a horizon, the direct sun, in standard time.
void add_sun(std::vector<AlmanacDay>& days, const DatiPaese& place, const Horizon* horizon)
{
    const int count = static_cast<int>(days.size());
    if (count == 0) return;
    const SunSpan span(days.front().date, count, kStandardOffset / 3600.0);
    const Observer observer{place.lat, place.long_};
    for (int i = 0; i < count; ++i) {
        const SunEvents e = sun_events(span.day(i), observer);
        SunDirections& d = days[static_cast<std::size_t>(i)].directions;
        d.rises = e.rises;
        d.sets = e.sets;
        d.rise_azimuth = e.rise.azimuth;
        d.set_azimuth = e.set.azimuth;
        d.noon_altitude = e.transit.altitude;
        d.rise = e.rise_hours;
        d.transit = e.transit_hours;
        d.set = e.set_hours;
        d.standard_rise = d.rise;
        d.standard_transit = d.transit;
        d.standard_set = d.set;
    }
    if (!horizon || horizon->altitude_deg.empty()) return;
    const SpanSunTrack sun(span, observer);
    const std::vector<SunInterval> intervals = direct_sun_intervals(
        *horizon, sun, sun.day_start_s(0), sun.day_start_s(count), DirectSunOptions::at_latitude(place.lat));
    for (int i = 0; i < count; ++i) {
        const double start = sun.day_start_s(i);
        const DirectSunDay shine = direct_sun_day(intervals, start, start + 86400.0);
        DirectSunTimes& t = days[static_cast<std::size_t>(i)].direct_sun;
        t.known = true;
        t.intervals = shine.intervals;
        t.first = static_cast<float>((shine.first_s - start) / 3600.0);
        t.last = static_cast<float>((shine.last_s - start) / 3600.0);
        AlmanacDay& day = days[static_cast<std::size_t>(i)];
        day.standard_first_direct = (shine.first_s - start) / 3600.0;
        day.standard_last_direct = (shine.last_s - start) / 3600.0;
        t.hours = static_cast<float>(shine.total_s / 3600.0);
    }
}

}  // namespace

std::vector<AlmanacDay> year_table(const Module1& module, const DatiPaese& place, int year, const ClockOffsets* clock,
                                   const Horizon* horizon)
{
    // The smoothing needs the days around each one: the whole table at once, once.
    Slots slots;
    for (std::int16_t s = 1; s <= kTableDays + 1; ++s)
        slots[static_cast<std::size_t>(s)] = values_for(place, module.tab_giorni[s]);
    std::optional<PlaceClock> shown;
    if (clock) shown.emplace(*clock, place);

    std::vector<AlmanacDay> days;
    days.reserve(366);
    for (int month = 1; month <= 12; ++month)
        for (int d = 1; d <= days_in_month(year, month); ++d) {
            AlmanacDay day;
            day.date = CalendarDate{year, month, d};
            day.weekday = weekday(day.date);
            const int slot = day_number(day.date);
            const SlotValues& v = slots[static_cast<std::size_t>(slot)];
            day.sunrise = v.sun.sunrise;
            day.true_noon = v.sun.true_noon;
            day.sunset = v.sun.sunset;
            day.polar = v.polar;
            day.civil = v.civil;
            day.nautical = v.nautical;
            day.astronomical = v.astronomical;
            day.day_length = v.length;
            day.has_change = !v.polar && smoothed_change(slots, slot, day.change_seconds, day.smoothed_length_seconds);
            if (shown) {
                // The day from 00:00 to 24:00 standard time, as UTC; a change at its first
                // instant is the day's own.
                const std::int64_t start = days_since_epoch(day.date) * 86400 - kStandardOffset;
                day.clock_change = shown->offset_at(start - 1) != shown->offset_at(start + 86400 - 1);
                for (float* t : {&day.sunrise, &day.true_noon, &day.sunset}) *t = shown->shown(start, *t);
                for (TwilightTimes* t : {&day.civil, &day.nautical, &day.astronomical}) {
                    t->start = shown->shown(start, t->start);
                    t->end = shown->shown(start, t->end);
                }
            }
            days.push_back(day);
        }
    add_sun(days, place, horizon);
    if (shown) {
        for (AlmanacDay& day : days) {
            const std::int64_t start = days_since_epoch(day.date) * 86400 - kStandardOffset;
            SunDirections& d = day.directions;
            for (double* t : {&d.rise, &d.transit, &d.set}) *t = shown->shown_exactly(start, *t);
            if (day.direct_sun.intervals > 0) {
                day.direct_sun.first = shown->shown(start, day.direct_sun.first);
                day.direct_sun.last = shown->shown(start, day.direct_sun.last);
            }
        }
    }
    return days;
}

std::string year_accuracy_notice(int year)
{
    if (year >= kAccurateFirstYear && year <= kAccurateLastYear) return {};
    const std::string minutes = std::to_string(kAccurateMinutes) + " minuti";
    return "Anno lontano dal nostro: gli orari possono scostarsi dal vero di oltre " + minutes + " (entro " + minutes +
           " dal " + std::to_string(kAccurateFirstYear) + " al " + std::to_string(kAccurateLastYear) + ").";
}

std::string clock_time_caveat()
{
    return "Ora dell'orologio: prima del 12 dicembre 1866 l'ora media locale di ogni comune; dopo, le regole "
           "italiane anche per i luoghi non ancora italiani (Bolzano, Trento, Trieste, Gorizia e altri fino "
           "al 1918-1924).";
}

std::string clock_time_note(int year, bool clock_time)
{
    return clock_time && year <= kLastYearBeforeItalysRules ? clock_time_caveat() : std::string();
}

bool summer_time_in(const ClockOffsets& clock, int year)
{
    for (std::int64_t day = days_since_epoch({year, 1, 1}); day <= days_since_epoch({year, 12, 31}); ++day)
        if (clock.offset_at(day * 86400 + 43200) > kStandardOffset) return true;
    return false;
}

std::string calendar_notice(int year)
{
    if (year >= kFirstGregorianYear) return {};
    const std::string column = "\"Data (calendario giuliano)\"";
    if (year == kFirstGregorianYear - 1)
        return "Date del calendario gregoriano (ISO 8601), in vigore in Italia dal 15 ottobre 1582; prima valeva "
               "il calendario giuliano, la cui data \xC3\xA8 nella colonna " +
               column + ": le date gregoriane dal 5 al 14 ottobre 1582 in Italia non sono esistite.";
    return "Date del calendario gregoriano prolettico (ISO 8601); in Italia valeva il calendario giuliano, la cui "
           "data \xC3\xA8 nella colonna " +
           column + ".";
}

}  // namespace solmira
