// SPDX-License-Identifier: GPL-3.0-or-later
// Timings of the terrain: reading a tile or the part of it a horizon needs, a commune's horizon,
// a year of direct sun over it.

#include "terrain/direct_sun.h"
#include "terrain/hgt_tile.h"
#include "terrain/horizon.h"
#include "terrain/horizon_store.h"

#include "shipped_tile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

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

// The part of the tile a horizon of the commune needs, its holes of voids followed past it.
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

// The commune on the shipped tile: its rays end where the tile does, 6.4 km south.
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

}  // namespace

BENCHMARK_MAIN();
