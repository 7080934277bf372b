// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped tiles and horizons against values found apart from the program: the tiles'
// description, rays traced through their posts by a separate script (tools/ray_reference.py), the
// sun of an outside ephemeris (tests/data/borgomezzavalle_sun.csv says how it was made) and a
// village's known winter without sun.

#include "almanac/year_table.h"
#include "data_files.h"
#include "fake_resources.h"
#include "terrain/direct_sun.h"
#include "terrain/hgt_tile.h"
#include "terrain/horizon.h"
#include "terrain/horizon_store.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <sstream>
#include <utility>

namespace solmira {
namespace {

constexpr double kLatitude = 46.05828, kLongitude = 8.21661;  // the catalogue's point
constexpr int kRecord = 818;
constexpr double kDegree = std::numbers::pi / 180.0;

std::string dem_file(const std::string& name) { return std::string(SOLMIRA_DEM_SOURCE) + "/" + name; }

const HgtTile& ossola_tile()
{
    static const HgtTile tile = read_hgt_file(dem_file("N46E008.hgt.gz"));
    return tile;
}

// The shipped tiles that the horizon of a point looks at, each read in the part it needs.
TileSet shipped_tiles_around(double latitude, double longitude)
{
    const TileArea area = horizon_area(latitude, longitude);
    TileSet tiles;
    for (const auto& entry : std::filesystem::directory_iterator(SOLMIRA_DEM_SOURCE)) {
        const std::string name = entry.path().filename().string();
        if (!gzip_tile_name(name) || !overlaps(hgt_tile_corner(name.substr(0, name.size() - 3)), area)) continue;
        tiles.add(read_hgt_file(entry.path().string(), area));
    }
    return tiles;
}

TEST(RealTerrain, TheOssolaTileAndBorgomezzavallesHorizon)
{
    const HgtTile& tile = ossola_tile();
    EXPECT_EQ(tile.side(), 1201);
    EXPECT_EQ(tile.filled_voids(), 0u);  // NASA's void-free copy
    EXPECT_EQ(tile.highest(), 4142);     // the Finsteraarhorn, 4,274 m, a 3" mean of 1" posts
    TileSet tiles;
    tiles.add(tile);
    const Horizon h = compute_horizon(tiles, kLatitude, kLongitude);
    // The tile ends 6.4 km south of the point: every direction reaches 5 km, not all 40.
    EXPECT_EQ(h.kind, HorizonKind::partial);
    // Ground and single rays worked through the posts by tools/ray_reference.py: bilinear ground
    // 537.22 m; due south the ridge 2.31 km away at 21.974 degrees, due north the slope 469 m away
    // at 28.852. A sector's four rays meet a little more than its middle one.
    EXPECT_NEAR(h.ground_m, 537.22, 0.01);
    EXPECT_GE(h.altitude_deg[180], 21.974 - 0.01);
    EXPECT_LE(h.altitude_deg[180], 21.974 + 0.3);
    EXPECT_GE(h.altitude_deg[0], 28.852 - 0.01);
    EXPECT_LE(h.altitude_deg[0], 28.852 + 0.3);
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

// Two points 2.2 km apart across the Valtellina east of Sondrio, both some 170 m above the
// valley floor: the one at the foot of the Orobie looks south into their wall, the one on the
// sunny side across the valley to it. Each ray worked by tools/ray_reference.py through the
// posts of N46E009 along the meridian: bilinear heights where it crosses each row of posts, the
// eye 1.6 m above the ground, the Earth's curvature less the refraction, k = 0.13.
TEST(RealTerrain, BothSidesOfAValleyAsWorkedByHand)
{
    struct Case {
        const char* why;
        double latitude, longitude, ground_m;
        int azimuth;
        double altitude_deg;
    };
    const Case cases[] = {
        {"shaded side, south: the Orobie 1.1 km away", 46.155, 9.90, 457.0, 180, 25.287},
        {"shaded side, north: across the valley, 4.7 km", 46.155, 9.90, 457.0, 0, 14.599},
        {"sunny side, south: the Orobie across the valley, 3.5 km", 46.175, 9.90, 460.0, 180, 9.521},
        {"sunny side, north: its own slope, 2.4 km", 46.175, 9.90, 460.0, 0, 26.420},
    };
    HorizonSettings one_ray;  // a single ray down the middle of each sector, as worked by hand
    one_ray.rays_per_direction = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const TileSet tiles = shipped_tiles_around(c.latitude, c.longitude);
        const Horizon ray = compute_horizon(tiles, c.latitude, c.longitude, one_ray);
        EXPECT_NEAR(ray.ground_m, c.ground_m, 0.01);
        EXPECT_NEAR(ray.altitude_deg[static_cast<std::size_t>(c.azimuth)], c.altitude_deg, 0.005);
        // The sector's four rays beside the middle meet much the same ground, a little more or less.
        const Horizon h = compute_horizon(tiles, c.latitude, c.longitude);
        EXPECT_NE(h.kind, HorizonKind::none);
        EXPECT_GE(h.altitude_deg[static_cast<std::size_t>(c.azimuth)], c.altitude_deg - 0.05);
        EXPECT_LE(h.altitude_deg[static_cast<std::size_t>(c.azimuth)], c.altitude_deg + 0.3);
    }
}

// Viganella's point in the localities' list (GeoNames: 46.05173 N, 8.19374 E).
constexpr double kViganellaLatitude = 46.05173, kViganellaLongitude = 8.19374;

// The horizon stored for a locality's point in the shipped resource, if any.
std::optional<Horizon> stored_at(double latitude, double longitude)
{
    static const std::vector<StoredHorizon> stored = decode_horizons(testing::read_committed("ORIZZONTI"));
    const std::optional<StoredPoint> key = stored_point(latitude, longitude);
    for (const StoredHorizon& s : stored)
        if (s.point && s.point == key) return s.horizon;
    return std::nullopt;
}

// A locality the shipped tiles cover has its own horizon in the resource, the one the tiles give
// at its point within the store's rounding (not its comune's, 2.4 km away); one they do not cover
// has none.
TEST(RealTerrain, LocalitiesHorizonsAsStored)
{
    const std::optional<Horizon> stored = stored_at(kViganellaLatitude, kViganellaLongitude);
    ASSERT_TRUE(stored);
    const Horizon h = compute_horizon(shipped_tiles_around(kViganellaLatitude, kViganellaLongitude), kViganellaLatitude,
                                      kViganellaLongitude);
    ASSERT_NE(h.kind, HorizonKind::none);
    EXPECT_EQ(stored->kind, h.kind);
    EXPECT_EQ(stored->ground_m, std::round(h.ground_m));
    ASSERT_EQ(stored->directions(), h.directions());
    for (int i = 0; i < h.directions(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        EXPECT_LE(std::fabs(stored->altitude_deg[k] - h.altitude_deg[k]), 0.125) << i;
        EXPECT_LE(stored->reach_m[k], h.reach_m[k]) << i;
        EXPECT_GT(stored->reach_m[k], h.reach_m[k] - 250) << i;
    }
    const std::vector<StoredHorizon> all = decode_horizons(testing::read_committed("ORIZZONTI"));
    const auto commune =
        std::find_if(all.begin(), all.end(), [](const StoredHorizon& s) { return !s.point && s.record == kRecord; });
    ASSERT_NE(commune, all.end());
    EXPECT_NE(commune->horizon.altitude_deg, stored->altitude_deg);

    EXPECT_FALSE(stored_at(41.73212, 12.27654));     // Lido di Ostia, far from every tile
    EXPECT_FALSE(stored_at(kLatitude, kLongitude));  // the comune's own point is the comune's
}

// Viganella, a frazione of Borgomezzavalle in the Valle Antrona, is known all over Italy for its
// winter without sun: news reports and the village's own feast of the sun's return give
// 11 November to 2 February. At its point in the localities' list, over the horizon of the
// shipped tiles and over the one stored for it, the year's table has no direct sun from within a
// week of the first day to within a week of the second.
TEST(RealTerrain, ViganellasWinterWithoutSun)
{
    constexpr double latitude = kViganellaLatitude, longitude = kViganellaLongitude;
    const Horizon computed = compute_horizon(shipped_tiles_around(latitude, longitude), latitude, longitude);
    ASSERT_NE(computed.kind, HorizonKind::none);
    const std::optional<Horizon> stored = stored_at(latitude, longitude);
    ASSERT_TRUE(stored);
    const DatiPaese viganella{static_cast<float>(latitude), static_cast<float>(longitude)};
    for (const auto& [what, h] : {std::pair{"computed", &computed}, std::pair{"stored", &*stored}}) {
        SCOPED_TRACE(what);
        std::vector<AlmanacDay> days;
        for (const int year : {2025, 2026})
            for (const AlmanacDay& d : year_table(testing::committed_catalogue().module, viganella, year, nullptr, h))
                days.push_back(d);
        // The season: the first and the last day of the winter with no direct sun at all, and no
        // sun on any day between them.
        const auto serial = [](const CalendarDate& d) { return d.year * 400 + d.month * 32 + d.day; };
        const CalendarDate from{2025, 9, 1}, to{2026, 4, 30};
        std::optional<CalendarDate> first, last;
        for (const AlmanacDay& d : days) {
            if (serial(d.date) < serial(from) || serial(d.date) > serial(to) || d.direct_sun.intervals != 0) continue;
            if (!first) first = d.date;
            last = d.date;
        }
        ASSERT_TRUE(first && last);
        int sunny_between = 0;
        for (const AlmanacDay& d : days)
            if (serial(d.date) > serial(*first) && serial(d.date) < serial(*last) && d.direct_sun.intervals != 0)
                ++sunny_between;
        const auto text = [](const CalendarDate& d) {
            return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
        };
        RecordProperty(std::string(what) + "_first_day_without_sun", text(*first));
        RecordProperty(std::string(what) + "_last_day_without_sun", text(*last));
        EXPECT_EQ(sunny_between, 0) << text(*first) << " to " << text(*last);
        EXPECT_GE(serial(*first), serial({2025, 11, 4})) << text(*first);
        EXPECT_LE(serial(*first), serial({2025, 11, 18})) << text(*first);
        EXPECT_GE(serial(*last), serial({2026, 1, 26})) << text(*last);
        EXPECT_LE(serial(*last), serial({2026, 2, 9})) << text(*last);
    }
}

// The parts of the four tiles around the point that its horizon looks at give the horizon the
// whole tiles do (the same Alpine heights under four names), however many threads work it.
TEST(RealTerrain, TheHorizonFromThePartsOfTilesItNeeds)
{
    std::ifstream in(dem_file("N46E008.hgt.gz"), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string bytes = s.str();
    const TileArea area = horizon_area(kLatitude, kLongitude);
    TileSet whole, parts;
    for (const char* name : {"N45E007.hgt.gz", "N45E008.hgt.gz", "N46E007.hgt.gz", "N46E008.hgt.gz"}) {
        whole.add(HgtTile::from_gzip(name, bytes));
        parts.add(HgtTile::from_gzip(name, bytes, area));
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
    // By the ephemeris: from 5 December to 7 January no minute of direct sun.
    EXPECT_EQ(first_dark, "2026-12-05");
    EXPECT_EQ(last_dark, "2027-01-07");
}

}  // namespace
}  // namespace solmira
