// SPDX-License-Identifier: GPL-3.0-or-later
// Timings of the terrain: reading a tile or the part of it a horizon needs, a comune's horizon,
// a year of direct sun over it.

#include "terrain/direct_sun.h"
#include "terrain/hgt_tile.h"
#include "terrain/horizon.h"
#include "terrain/horizon_store.h"

#include "fine_tiles.h"
#include "shipped_tile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <future>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace solmira;

constexpr double kLatitude = 46.05828, kLongitude = 8.21661;  // Borgomezzavalle

const std::string& ossola_bytes() { return bench::ossola_plain(); }

void BM_ReadTile(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(HgtTile::from_bytes("N46E008.hgt", ossola_bytes()));
}
BENCHMARK(BM_ReadTile)->Unit(benchmark::kMillisecond);

// The same tile as the program carries it, compressed: whole, and the part a horizon needs.
void BM_ReadGzipTile(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(HgtTile::from_gzip("N46E008.hgt.gz", bench::ossola_gzip()));
}
BENCHMARK(BM_ReadGzipTile)->Unit(benchmark::kMillisecond);

void BM_ReadGzipTilePart(benchmark::State& state)
{
    const TileArea area = horizon_area(kLatitude, kLongitude);
    for (auto _ : state) benchmark::DoNotOptimize(HgtTile::from_gzip("N46E008.hgt.gz", bench::ossola_gzip(), area));
}
BENCHMARK(BM_ReadGzipTilePart)->Unit(benchmark::kMillisecond);

// The part of the tile a horizon of the comune needs, its holes of voids followed past it.
void BM_ReadTilePart(benchmark::State& state)
{
    const TileArea area = horizon_area(kLatitude, kLongitude);
    for (auto _ : state) benchmark::DoNotOptimize(HgtTile::from_bytes("N46E008.hgt", ossola_bytes(), area));
}
BENCHMARK(BM_ReadTilePart)->Unit(benchmark::kMillisecond);

// A tile of 3601 x 3601 posts: the Ossola posts each three times over in either direction, voids
// and all.
void BM_ReadLargeTile(benchmark::State& state)
{
    static const std::string bytes = [] {
        const std::string& small = ossola_bytes();
        std::string out(3601u * 3601u * 2u, '\0');
        for (std::size_t r = 0; r < 3601; ++r)
            for (std::size_t c = 0; c < 3601; ++c) {
                const std::size_t from = ((r / 3) * 1201 + c / 3) * 2, to = (r * 3601 + c) * 2;
                out[to] = small[from];
                out[to + 1] = small[from + 1];
            }
        return out;
    }();
    for (auto _ : state) benchmark::DoNotOptimize(HgtTile::from_bytes("N46E008.hgt", bytes));
}
BENCHMARK(BM_ReadLargeTile)->Unit(benchmark::kMillisecond);

// The comune on the shipped tile: its rays end where the tile does, 6.4 km south.
void BM_HorizonOnTheTile(benchmark::State& state)
{
    TileSet tiles;
    tiles.add(HgtTile::from_bytes("N46E008.hgt", ossola_bytes()));
    for (auto _ : state) benchmark::DoNotOptimize(compute_horizon(tiles, kLatitude, kLongitude));
}
BENCHMARK(BM_HorizonOnTheTile)->Unit(benchmark::kMillisecond);

// The most a horizon costs: nine tiles around the point (the same Alpine heights under nine
// names), every ray out to the full 40 km.
void BM_HorizonFullReach(benchmark::State& state)
{
    TileSet tiles;
    for (const char* name : {"N45E007.hgt", "N45E008.hgt", "N45E009.hgt", "N46E007.hgt", "N46E008.hgt", "N46E009.hgt",
                             "N47E007.hgt", "N47E008.hgt", "N47E009.hgt"})
        tiles.add(HgtTile::from_bytes(name, ossola_bytes()));
    Horizon h;
    for (auto _ : state) {
        h = compute_horizon(tiles, kLatitude, kLongitude);
        benchmark::DoNotOptimize(h);
    }
    if (h.kind != HorizonKind::terrain) state.SkipWithError("not every ray reached the full distance");
}
BENCHMARK(BM_HorizonFullReach)->Unit(benchmark::kMillisecond);

// A point 2 km north-east of the four tiles' common corner, as the program computes it: the parts
// of the four files the rays reach read side by side, then the quarter-degree horizon on up to four
// threads. Arguments: whether the files stay in the page cache, and whether far out only coarser
// steps are taken (the program's way) or every post.
void BM_HorizonFourFineTiles(benchmark::State& state)
{
    const bool cached = state.range(0) != 0;
    HorizonSettings settings = HorizonSettings::runtime();
    settings.coarser_far = state.range(1) != 0;
    settings.threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
    constexpr double lat = 46.018, lon = 8.026;
    const bench::FineTiles& files = bench::fine_tiles();
    if (files.paths.size() != 4) {
        state.SkipWithError("no folder for the tiles");
        return;
    }
    const TileArea area = horizon_area(lat, lon, settings);
    Horizon h;
    for (auto _ : state) {
        if (!cached) {
            state.PauseTiming();
            files.drop_cache();
            state.ResumeTiming();
        }
        std::vector<std::future<HgtTile>> reads;
        for (const std::string& p : files.paths)
            reads.push_back(std::async(std::launch::async, [&p, &area] { return read_hgt_file(p, area); }));
        TileSet tiles;
        for (auto& r : reads) tiles.add(r.get());
        h = compute_horizon(tiles, lat, lon, settings);
        benchmark::DoNotOptimize(h);
    }
    if (h.kind != HorizonKind::terrain || h.arc_seconds != 1) state.SkipWithError("not a full 1-arc-second horizon");
}
BENCHMARK(BM_HorizonFourFineTiles)
    ->ArgNames({"cached", "coarser_far"})
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond);

// A cheap stand-in for the sun's position: a declination on a cosine of the year and a day of
// exactly 24 hours, with the spherical triangle solved at every call.
class CheapSun : public SunTrack {
public:
    mutable std::size_t looks = 0;
    SunDirection at(double seconds) const override
    {
        ++looks;
        const double days = seconds / 86400.0;
        const double dec = -23.44 * kDeg * std::cos(2 * std::numbers::pi * (days + 10) / 365.25);
        const double hour_angle = (days - std::floor(days) - 0.5) * 2 * std::numbers::pi;
        const double sin_dec = std::sin(dec), cos_dec = std::cos(dec);
        const double sin_h = std::sin(hour_angle), cos_h = std::cos(hour_angle);
        const double alt = std::asin(sin_phi_ * sin_dec + cos_phi_ * cos_dec * cos_h);
        const double az = std::atan2(sin_h, cos_h * sin_phi_ - sin_dec / cos_dec * cos_phi_) + std::numbers::pi;
        return {az / kDeg, alt / kDeg};
    }

private:
    static constexpr double kDeg = std::numbers::pi / 180.0;
    const double sin_phi_ = std::sin(kLatitude * kDeg), cos_phi_ = std::cos(kLatitude * kDeg);
};

void BM_DirectSunYear(benchmark::State& state)
{
    const std::vector<StoredHorizon> stored =
        decode_horizons(bench::read_bytes(std::string(SOLMIRA_RESOURCE_DIR) + "/ORIZZONTI"));
    const Horizon* h = nullptr;
    for (const StoredHorizon& s : stored)
        if (s.record == 818) h = &s.horizon;
    if (!h) {
        state.SkipWithError("no horizon for Borgomezzavalle");
        return;
    }
    const CheapSun sun;
    const DirectSunOptions options = DirectSunOptions::at_latitude(kLatitude);
    std::size_t count = 0;
    for (auto _ : state) {
        const auto intervals = direct_sun_intervals(*h, sun, 0, 366 * 86400.0, options);
        count = intervals.size();
        benchmark::DoNotOptimize(intervals.data());
    }
    state.counters["intervals"] = static_cast<double>(count);
    state.counters["looks"] = static_cast<double>(sun.looks) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DirectSunYear)->Unit(benchmark::kMillisecond);

// What the coarser steps far out cost against every post, on the four fine tiles at points around
// their corner (within 1.5 km to 25 km of it, valleys and slopes of the Ossola heights): the largest
// difference in a direction's altitude, and in a year's first and last direct sun under the stand-in
// sun (seconds). Timed: one coarse horizon.
void BM_CoarserFarCost(benchmark::State& state)
{
    const bench::FineTiles& files = bench::fine_tiles();
    if (files.paths.size() != 4) {
        state.SkipWithError("no folder for the tiles");
        return;
    }
    TileSet tiles;
    for (const std::string& p : files.paths) tiles.add(read_hgt_file(p));
    HorizonSettings coarse = HorizonSettings::runtime(), every = coarse;
    every.coarser_far = false;
    double worst_altitude = 0, worst_first = 0, worst_last = 0;
    const CheapSun sun;
    const DirectSunOptions options = DirectSunOptions::at_latitude(kLatitude);
    for (const double dlat : {-0.2, -0.05, 0.013, 0.1, 0.22})
        for (const double dlon : {-0.25, -0.02, 0.031, 0.15, 0.3}) {
            const double lat = 46.0 + dlat, lon = 8.0 + dlon;
            const Horizon a = compute_horizon(tiles, lat, lon, coarse), b = compute_horizon(tiles, lat, lon, every);
            for (std::size_t k = 0; k < a.altitude_deg.size(); ++k) {
                worst_altitude = std::max(worst_altitude, std::fabs(double(a.altitude_deg[k]) - b.altitude_deg[k]));
            }
            const auto ia = direct_sun_intervals(a, sun, 0, 366 * 86400.0, options);
            const auto ib = direct_sun_intervals(b, sun, 0, 366 * 86400.0, options);
            for (int day = 0; day < 366; ++day) {
                const DirectSunDay da = direct_sun_day(ia, day * 86400.0, (day + 1) * 86400.0);
                const DirectSunDay db = direct_sun_day(ib, day * 86400.0, (day + 1) * 86400.0);
                if (da.intervals == 0 || db.intervals == 0) continue;
                worst_first = std::max(worst_first, std::fabs(da.first_s - db.first_s));
                worst_last = std::max(worst_last, std::fabs(da.last_s - db.last_s));
            }
        }
    for (auto _ : state) benchmark::DoNotOptimize(compute_horizon(tiles, 46.013, 8.031, coarse));
    state.counters["worst_altitude_deg"] = worst_altitude;
    state.counters["worst_first_s"] = worst_first;
    state.counters["worst_last_s"] = worst_last;
}
BENCHMARK(BM_CoarserFarCost)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
