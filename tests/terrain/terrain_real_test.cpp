// SPDX-License-Identifier: GPL-3.0-or-later
// The real tile of the Ossola valleys and the shipped horizons, against values found apart from
// the program: the tile's description, a ray traced through its posts by a separate script, and
// the sun of an outside ephemeris (tests/data/borgomezzavalle_sun.csv says how it was made).

#include "data_files.h"
#include "fake_resources.h"
#include "terrain/direct_sun.h"
#include "terrain/hgt_tile.h"
#include "terrain/horizon.h"
#include "terrain/horizon_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

namespace solmira {
namespace {

constexpr double kLatitude = 46.05828, kLongitude = 8.21661;  // the catalogue's point
constexpr int kRecord = 818;
constexpr double kDegree = std::numbers::pi / 180.0;

const HgtTile& ossola_tile()
{
    static const HgtTile tile = read_hgt_file(std::string(SOLMIRA_DEM_SOURCE) + "/N46E008.hgt");
    return tile;
}

TEST(RealTerrain, TheOssolaTileAndBorgomezzavallesHorizon)
{
    const HgtTile& tile = ossola_tile();
    EXPECT_EQ(tile.side(), 1201);
    EXPECT_EQ(tile.filled_voids(), 103743u);  // as its description counts them
    TileSet tiles;
    tiles.add(tile);
    const Horizon h = compute_horizon(tiles, kLatitude, kLongitude);
    // The tile ends 6.4 km south of the point: every direction reaches 5 km, not all 40.
    EXPECT_EQ(h.kind, HorizonKind::partial);
    // Ground and single rays worked through the raw posts (no void on them) by a separate script:
    // bilinear ground 538.04 m; due south the ridge 2.31 km away at 22.08 degrees, south-south-west
    // (190) 21.92 at 2.25 km. A sector's four rays meet a little more than its middle one.
    EXPECT_NEAR(h.ground_m, 538.04, 0.01);
    EXPECT_GE(h.altitude_deg[180], 22.08 - 0.01);
    EXPECT_LE(h.altitude_deg[180], 22.08 + 0.3);
    EXPECT_GE(h.altitude_deg[190], 21.92 - 0.01);
    EXPECT_LE(h.altitude_deg[190], 21.92 + 0.3);
    EXPECT_NEAR(h.reach_m[180], 6480, 15);

    // The shipped resource holds it within its rounding, or more of it where more tiles have
    // come: further data can only raise a horizon and lengthen its reach.
    const std::vector<StoredHorizon> stored = decode_horizons(testing::read_committed("ORIZZONTI"));
    const auto it =
        std::find_if(stored.begin(), stored.end(), [](const StoredHorizon& s) { return s.record == kRecord; });
    ASSERT_NE(it, stored.end());
    for (int i = 0; i < 360; ++i) {
        const auto k = static_cast<std::size_t>(i);
        EXPECT_GE(it->horizon.altitude_deg[k], h.altitude_deg[k] - 0.125) << i;
        EXPECT_GT(it->horizon.reach_m[k], h.reach_m[k] - 250) << i;
    }
}

// The parts of the four tiles around the point that its horizon looks at give the horizon the
// whole tiles do (the same Alpine heights under four names), however many threads work it.
TEST(RealTerrain, TheHorizonFromThePartsOfTilesItNeeds)
{
    const std::string path = std::string(SOLMIRA_DEM_SOURCE) + "/N46E008.hgt";
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string bytes = s.str();
    const TileArea area = horizon_area(kLatitude, kLongitude);
    TileSet whole, parts;
    for (const char* name : {"N45E007.hgt", "N45E008.hgt", "N46E007.hgt", "N46E008.hgt"}) {
        whole.add(HgtTile::from_bytes(name, bytes));
        parts.add(HgtTile::from_bytes(name, bytes, area));
    }
    const Horizon a = compute_horizon(whole, kLatitude, kLongitude), b = compute_horizon(parts, kLatitude, kLongitude);
    EXPECT_EQ(a.kind, HorizonKind::terrain);
    EXPECT_EQ(a.ground_m, b.ground_m);
    EXPECT_EQ(a.altitude_deg, b.altitude_deg);
    EXPECT_EQ(a.reach_m, b.reach_m);
    // And worked in three threads, directions split unevenly.
    HorizonSettings threads;
    threads.threads = 3;
    const Horizon c = compute_horizon(parts, kLatitude, kLongitude, threads);
    EXPECT_EQ(c.kind, a.kind);
    EXPECT_EQ(c.altitude_deg, a.altitude_deg);
    EXPECT_EQ(c.reach_m, a.reach_m);
}

// The rows of a reference file, its header left out.
std::vector<testing::DataRow> reference_rows(const std::string& name)
{
    std::vector<testing::DataRow> rows = testing::data_rows(name, ',');
    if (!rows.empty()) rows.erase(rows.begin());
    return rows;
}

struct SunDay {
    std::string date;
    double declination_deg, hour_angle_h;
    int direct_minutes;
};

std::vector<SunDay> reference_days()
{
    std::vector<SunDay> days;
    for (const auto& f : reference_rows("borgomezzavalle_sun.csv"))
        days.push_back({f.at(0), std::stod(f.at(1)), std::stod(f.at(2)), std::stoi(f.at(3))});
    return days;
}

// The sun of one day from the ephemeris' declination and hour angle at 12:00 UTC, turning at
// 15 degrees an hour, with the usual refraction: seconds are counted from the day's 00:00 UTC.
class ReferenceSun : public SunTrack {
public:
    ReferenceSun(const SunDay& day, double declination_change_deg) : day_(day), change_(declination_change_deg) {}

    SunDirection at(double seconds) const override
    {
        const double from_noon_h = seconds / 3600.0 - 12.0;
        const double dec = (day_.declination_deg + change_ * from_noon_h / 24.0) * kDegree;
        const double hour_angle = (day_.hour_angle_h + from_noon_h) * 15.0 * kDegree;
        const double phi = kLatitude * kDegree;
        const double altitude =
            std::asin(std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(hour_angle)) / kDegree;
        const double azimuth =
            std::atan2(std::sin(hour_angle), std::cos(hour_angle) * std::sin(phi) - std::tan(dec) * std::cos(phi)) /
                kDegree +
            180.0;
        const double refraction_arcmin = 1.02 / std::tan((altitude + 10.3 / (altitude + 5.11)) * kDegree);
        return {azimuth, altitude + (altitude > -2 ? refraction_arcmin / 60.0 : 0.0)};
    }

private:
    SunDay day_;
    double change_;
};

TEST(RealTerrain, BorgomezzavallesWeeksWithoutDirectSun)
{
    // The horizon the ephemeris' minutes were counted over, kept with them.
    Horizon horizon;
    horizon.kind = HorizonKind::partial;
    for (const auto& f : reference_rows("borgomezzavalle_horizon.csv"))
        horizon.altitude_deg.push_back(std::stof(f.at(1)));
    ASSERT_EQ(horizon.directions(), 360);
    const std::vector<SunDay> days = reference_days();
    ASSERT_GT(days.size(), 190u);
    std::string first_dark, last_dark;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const SunDay& d = days[i];
        SCOPED_TRACE(d.date);
        const double change = i + 1 < days.size() ? days[i + 1].declination_deg - d.declination_deg
                                                  : d.declination_deg - days[i - 1].declination_deg;
        const ReferenceSun sun(d, std::fabs(change) < 1 ? change : 0.0);
        const DirectSunDay day = direct_sun_day(direct_sun_intervals(horizon, sun, 0, 86400), 0, 86400);
        const double minutes = day.total_s / 60.0;
        // Counting whole minutes on the ephemeris' side is good to a minute an interval.
        EXPECT_NEAR(minutes, d.direct_minutes, 3.0 + 0.01 * d.direct_minutes);
        if (day.intervals == 0) {
            if (first_dark.empty()) first_dark = d.date;
            last_dark = d.date;
        }
    }
    // By the ephemeris: from 4 December to 8 January no minute of direct sun.
    EXPECT_EQ(first_dark, "2026-12-04");
    EXPECT_EQ(last_dark, "2027-01-08");
}

}  // namespace
}  // namespace solmira
