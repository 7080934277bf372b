// SPDX-License-Identifier: GPL-3.0-or-later
// Timings of the sun's position: one full evaluation of the ephemeris, a day's path at one-minute
// steps (the day made beforehand, afresh, or as the day after another), a day's events and a year's,
// the sun's path picture's scene, and the Moon's path it may carry.

#include "sky/sky_scene.h"
#include "sky/sun_position.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

const solmira::Observer kRome{41.89193, 12.51133};
constexpr int kMinutes = 24 * 60;

// The day's path at one-minute steps, as a picture takes it.
void trace(const solmira::SunDay& day, const solmira::ObserverSite& site, std::vector<solmira::SunPosition>& path)
{
    for (int i = 0; i < kMinutes; ++i) path[static_cast<std::size_t>(i)] = day.at(site, i / 60.0);
}

void BM_SunPositionOneInstant(benchmark::State& state)
{
    double jd = 2460676.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(solmira::sun_position(kRome, jd));
        jd += 0.37;
    }
}
BENCHMARK(BM_SunPositionOneInstant)->Unit(benchmark::kMicrosecond);

// The path's whole scene, made again each time another row of the year's table is chosen: the
// Rome's 21 June 2026 as the table gives it.
solmira::DayTimes rome_solstice()
{
    solmira::DayTimes t;
    t.sunrise = 4.58f;
    t.true_noon = 12.2f;
    t.sunset = 19.82f;
    t.rises = t.sets = true;
    t.rise = 4.6;
    t.transit = 12.2;
    t.set = 19.8;
    t.rise_azimuth = 56.8;
    t.set_azimuth = 303.2;
    return t;
}

// day, its hours and the three reference days.
void BM_SkySceneOfADay(benchmark::State& state)
{
    const solmira::DayTimes times = rome_solstice();
    const solmira::ClockBasis basis = solmira::standard_time_basis();
    for (auto _ : state) benchmark::DoNotOptimize(solmira::sky_scene(kRome, {2026, 6, 21}, times, basis));
}
BENCHMARK(BM_SkySceneOfADay)->Unit(benchmark::kMillisecond);

// Another day of the same year: the year's reference paths kept from the day before.
void BM_SkySceneOfAnotherDay(benchmark::State& state)
{
    const solmira::DayTimes times = rome_solstice();
    const solmira::ClockBasis basis = solmira::standard_time_basis();
    const auto references = solmira::reference_paths(kRome, 2026, basis);
    for (auto _ : state) benchmark::DoNotOptimize(solmira::sky_scene(kRome, {2026, 6, 21}, times, basis, references));
}
BENCHMARK(BM_SkySceneOfAnotherDay)->Unit(benchmark::kMillisecond);

// The Moon's path of a day, made when the picture is to show it (Italy's clocks in summer: the
// clock's day from 23:00 to 23:00 of standard time).
void BM_MoonPathOfADay(benchmark::State& state)
{
    const solmira::ClockBasis summer = [](std::int64_t) { return 7200; };
    for (auto _ : state) benchmark::DoNotOptimize(solmira::moon_path(kRome, {2026, 6, 21}, summer));
}
BENCHMARK(BM_MoonPathOfADay)->Unit(benchmark::kMillisecond);

// What a picture redrawn for the same day costs.
void BM_DayPathOfMadeDay(benchmark::State& state)
{
    const solmira::SunDay day({2024, 6, 21}, 1.0);
    const solmira::ObserverSite site(kRome);
    std::vector<solmira::SunPosition> path(kMinutes);
    for (auto _ : state) {
        trace(day, site, path);
        benchmark::DoNotOptimize(path.data());
    }
}
BENCHMARK(BM_DayPathOfMadeDay)->Unit(benchmark::kMicrosecond);

// A day never seen before, far from the last one: the ephemeris's series summed once, at its
// middle, and the path.
void BM_DayPathOfALoneDay(benchmark::State& state)
{
    const solmira::ObserverSite site(kRome);
    std::vector<solmira::SunPosition> path(kMinutes);
    int year = 2000;
    for (auto _ : state) {
        const solmira::SunDay day({year, 3, 14}, 1.0);
        trace(day, site, path);
        benchmark::DoNotOptimize(path.data());
        year = year < 2040 ? year + 1 : 2000;
    }
}
BENCHMARK(BM_DayPathOfALoneDay)->Unit(benchmark::kMicrosecond);

// Day after day, as a year is gone through: the same work for each day.
void BM_DayPathOfFollowingDay(benchmark::State& state)
{
    const solmira::ObserverSite site(kRome);
    std::vector<solmira::SunPosition> path(kMinutes);
    solmira::SunDay day({2024, 1, 1}, 1.0);
    for (auto _ : state) {
        day = day.following();
        trace(day, site, path);
        benchmark::DoNotOptimize(path.data());
    }
}
BENCHMARK(BM_DayPathOfFollowingDay)->Unit(benchmark::kMicrosecond);

void BM_DayEvents(benchmark::State& state)
{
    const solmira::SunDay day({2024, 6, 21}, 1.0);
    for (auto _ : state) benchmark::DoNotOptimize(solmira::sun_events(day, kRome));
}
BENCHMARK(BM_DayEvents)->Unit(benchmark::kMicrosecond);

// The events of every day of a leap year, as the year's table needs them.
void BM_YearOfEvents(benchmark::State& state)
{
    for (auto _ : state) {
        solmira::SunDay day({2024, 1, 1}, 1.0);
        for (int i = 0; i < 366; ++i, day = day.following()) benchmark::DoNotOptimize(solmira::sun_events(day, kRome));
    }
}
BENCHMARK(BM_YearOfEvents)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
