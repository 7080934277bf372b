// SPDX-License-Identifier: GPL-3.0-or-later
// Computes the horizon of every comune of the catalogue, and of every locality with a point of its
// own, that the given elevation tiles cover and writes them into one resource: the comuni's under
// their catalogue records, the localities' under their points.
//   gen_horizons CATALOGUE LOCALITIES TILE_FOLDER OUTPUT [--report | --accuracy YEAR]
// The .hgt files of the folder, plain or compressed with gzip (.hgt.gz), are read as the points need them: the points are worked by the
// degree square they lie in, and only the tiles within a horizon's reach of those are held (nine
// at most), so that all of Italy needs no more memory than a corner of it. --report lists each
// point on standard error, with how much of its horizon lies within a few km of it. --accuracy
// compares, over the year, each point's first and last direct sun over its horizon as stored
// (degree sectors, altitudes rounded to the store's step) with those over the horizon the program
// computes from the same tiles as it runs (quarter-degree directions, unrounded), and over the
// degree sectors unrounded: what the directions cost and what the rounding does.
//
// The minimum reach of 5 km: over the 12,215 directions of today's 87 comuni that reach the full
// 40 km, the horizon seen within 5 km is already within 0.25 degrees (the stored rounding's
// double) of the full one in 79 % of them and within 1 degree in 83 % (2 km: 51 % and 60 %; 10 km:
// 90 % and 94 %). In a valley the nearby ridges decide; what lies farther only ever raises the
// horizon, which a partial horizon says. Asking for 10 km would drop Borgomezzavalle (its tile
// ends 6.4 km south) and 19 of the other 59 comuni kept today.

#include "data/localities.h"
#include "data/reading.h"
#include "engine/calendar.h"
#include "sky/sun_span.h"
#include "terrain/direct_sun.h"
#include "terrain/hgt_tile.h"
#include "terrain/horizon.h"
#include "terrain/horizon_store.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace solmira;

// A point whose horizon is stored: a comune's own, or a locality's under its point.
struct Site {
    int record;  // the comune's, or the comune a locality lies in
    std::string name;
    double latitude, longitude;
    std::optional<StoredPoint> point;  // a locality's
};

std::string read_all(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The catalogue's records "NAME, longitude, latitude" between '|', the tail after the last one
// not a record.
std::vector<Site> read_catalogue(const std::string& text)
{
    std::vector<Site> out;
    const std::vector<std::string_view> records = cut_views(text, '|');
    for (std::size_t k = 0; k + 1 < records.size(); ++k) {
        const std::vector<std::string_view> fields = cut_views(records[k], ',');
        if (fields.size() != 3) throw std::runtime_error("bad catalogue record " + std::to_string(k + 1));
        out.push_back({static_cast<int>(k + 1), std::string(trim_blanks(fields[0])), lenient_number(fields[2]),
                       lenient_number(fields[1]), std::nullopt});
    }
    return out;
}

// The localities with a point of its own, each point once (the first name the text gives it).
std::vector<Site> read_locality_points(const std::string& text, const std::vector<Site>& communes, int& shared)
{
    std::vector<Site> out;
    std::set<StoredPoint> seen;
    for (const Locality& l : read_localities(text, static_cast<int>(communes.size()))) {
        if (!l.has_point()) continue;
        const std::optional<StoredPoint> point = stored_point(l.latitude, l.longitude);
        if (!point) throw std::runtime_error("locality " + l.name + " off the globe");
        if (!seen.insert(*point).second) {
            ++shared;
            continue;
        }
        out.push_back({l.record, l.name + " (" + communes[static_cast<std::size_t>(l.record - 1)].name + ")",
                       l.latitude, l.longitude, point});
    }
    return out;
}

struct TileFile {
    std::filesystem::path path;
    TileCorner corner;
};

// The tile files of the folder (.hgt, or .hgt.gz compressed) in the order of their names, so that the tiles of a set come in
// the same order whichever are held.
std::vector<TileFile> list_tiles(const std::string& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const bool tile = name.ends_with(".hgt") || name.ends_with(".hgt.gz");
        if (entry.is_regular_file() && tile) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<TileFile> out;
    for (const auto& f : files) {
        std::string name = f.filename().string();
        if (gzip_tile_name(name)) name.resize(name.size() - 3);
        out.push_back({f, hgt_tile_corner(name)});
    }
    return out;
}

// The tiles held, by file: those the comuni at work need are kept, the others dropped.
class HeldTiles {
public:
    explicit HeldTiles(const std::vector<TileFile>& files) : files_(files), held_(files.size()) {}

    TileSet for_areas(const std::vector<TileArea>& areas)
    {
        TileSet set;
        for (std::size_t k = 0; k < files_.size(); ++k) {
            const bool needed = std::any_of(areas.begin(), areas.end(),
                                            [&](const TileArea& a) { return overlaps(files_[k].corner, a); });
            if (!needed) {
                held_[k].reset();
                continue;
            }
            if (!held_[k]) {
                const auto started = std::chrono::steady_clock::now();
                held_[k] = std::make_shared<const HgtTile>(read_hgt_file(files_[k].path.string()));
                read_ms +=
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
                if (read_once_.insert(k).second)
                    std::fprintf(stderr, "%s: %d x %d posts, %zu voids filled\n",
                                 files_[k].path.filename().string().c_str(), held_[k]->side(), held_[k]->side(),
                                 held_[k]->filled_voids());
                ++reads;
            }
            set.add(held_[k]);
        }
        return set;
    }

    std::size_t tiles_read() const { return read_once_.size(); }
    std::size_t reads = 0;
    double read_ms = 0;

private:
    const std::vector<TileFile>& files_;
    std::vector<std::shared_ptr<const HgtTile>> held_;
    std::set<std::size_t> read_once_;
};

// How much the horizon seen to the full distance would differ if only the nearest km were
// looked at, over the directions that reach the full distance: the figures behind the minimum.
void report_near_share(const TileSet& tiles, const Site& c, const Horizon& full, std::vector<double>& worst_by_limit)
{
    static const double limits[] = {2000, 3000, 5000, 10000, 20000};
    for (std::size_t k = 0; k < std::size(limits); ++k) {
        HorizonSettings near;
        near.max_distance_m = limits[k];
        near.min_covered_m = 0;
        const Horizon h = compute_horizon(tiles, c.latitude, c.longitude, near);
        for (int i = 0; i < full.directions(); ++i) {
            if (!full.complete(i)) continue;
            const double miss =
                full.altitude_deg[static_cast<std::size_t>(i)] - h.altitude_deg[static_cast<std::size_t>(i)];
            worst_by_limit.push_back(static_cast<double>(k));
            worst_by_limit.push_back(miss);
        }
    }
}

// The largest differences in a day's first and last direct sun between two horizons of a point
// over a year, and the days one has direct sun and the other none.
struct SunDifference {
    double first_s = 0, last_s = 0;
    int first_day = 0, last_day = 0;
    int days_apart = 0;
    int glimpses = 0;                   // days with direct sun in both, in different numbers of intervals
    int first_site = 0, last_site = 0;  // 1-based, 0 none
    std::vector<double> all_s;          // every day's larger of the two differences, for the share within a bound

    void add(const SunDifference& o)
    {
        if (o.first_s > first_s) first_s = o.first_s, first_day = o.first_day, first_site = o.first_site;
        if (o.last_s > last_s) last_s = o.last_s, last_day = o.last_day, last_site = o.last_site;
        days_apart += o.days_apart;
        glimpses += o.glimpses;
        all_s.insert(all_s.end(), o.all_s.begin(), o.all_s.end());
    }
};

SunDifference sun_difference(const Horizon& a, const Horizon& b, const Site& c, int site, int year)
{
    const int days = is_leap_year(year) ? 366 : 365;
    const SunSpan span({year, 1, 1}, days, 1.0);
    const SpanSunTrack sun(span, {c.latitude, c.longitude});
    const DirectSunOptions options = DirectSunOptions::at_latitude(c.latitude);
    const auto ia = direct_sun_intervals(a, sun, sun.day_start_s(0), sun.day_start_s(days), options);
    const auto ib = direct_sun_intervals(b, sun, sun.day_start_s(0), sun.day_start_s(days), options);
    SunDifference d;
    for (int day = 0; day < days; ++day) {
        const double start = sun.day_start_s(day);
        const DirectSunDay da = direct_sun_day(ia, start, start + 86400), db = direct_sun_day(ib, start, start + 86400);
        if ((da.intervals == 0) != (db.intervals == 0)) ++d.days_apart;
        if (da.intervals == 0 || db.intervals == 0) continue;
        // A glimpse through a notch that one horizon opens and the other not moves the day's first
        // or last moment by hours: counted apart, not as a shift of the same moment.
        if (da.intervals != db.intervals) {
            ++d.glimpses;
            continue;
        }
        const double first = std::fabs(da.first_s - db.first_s), last = std::fabs(da.last_s - db.last_s);
        if (first > d.first_s) d.first_s = first, d.first_day = day + 1, d.first_site = site;
        if (last > d.last_s) d.last_s = last, d.last_day = day + 1, d.last_site = site;
        d.all_s.push_back(std::max(first, last));
    }
    return d;
}

void print_difference(const char* what, SunDifference& d, const std::vector<Site>& sites)
{
    std::sort(d.all_s.begin(), d.all_s.end());
    const auto within = [&](double s) {
        return d.all_s.empty()
                   ? 100.0
                   : 100.0 *
                         static_cast<double>(std::upper_bound(d.all_s.begin(), d.all_s.end(), s) - d.all_s.begin()) /
                         static_cast<double>(d.all_s.size());
    };
    const auto name = [&](int site) { return site > 0 ? sites[static_cast<std::size_t>(site - 1)].name.c_str() : "-"; };
    std::fprintf(stderr,
                 "%s: first direct sun at most %.0f s apart (%s, day %d), last %.0f s (%s, day %d); "
                 "of %zu days %.1f %% within 30 s, %.1f %% within 60 s, %.2f %% within 120 s; %d days with a "
                 "glimpse more or less, %d with direct sun in one only\n",
                 what, d.first_s, name(d.first_site), d.first_day, d.last_s, name(d.last_site), d.last_day,
                 d.all_s.size(), within(30), within(60), within(120), d.glimpses, d.days_apart);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr,
                     "usage: gen_horizons CATALOGUE LOCALITIES TILE_FOLDER OUTPUT [--report | --accuracy YEAR]\n");
        return 2;
    }
    const bool report = argc > 5 && std::string(argv[5]) == "--report";
    const int accuracy_year = argc > 6 && std::string(argv[5]) == "--accuracy" ? std::atoi(argv[6]) : 0;
    SunDifference stored_vs_runtime, sectors_vs_runtime, stored_vs_sectors;
    try {
        const auto started = std::chrono::steady_clock::now();
        std::vector<Site> sites = read_catalogue(read_all(argv[1]));
        const std::size_t communes = sites.size();
        int shared_points = 0;
        for (Site& l : read_locality_points(read_all(argv[2]), sites, shared_points)) sites.push_back(std::move(l));
        const std::vector<TileFile> files = list_tiles(argv[3]);
        // The points by the degree square they lie in, squares in order.
        std::map<std::pair<int, int>, std::vector<std::size_t>> squares;
        for (std::size_t i = 0; i < sites.size(); ++i) {
            const Site& c = sites[i];
            if (!std::isfinite(c.latitude) || !std::isfinite(c.longitude)) continue;
            const TileArea area = horizon_area(c.latitude, c.longitude);
            if (std::none_of(files.begin(), files.end(), [&](const TileFile& f) { return overlaps(f.corner, area); }))
                continue;
            squares[{static_cast<int>(std::floor(c.latitude)), static_cast<int>(std::floor(c.longitude))}].push_back(i);
        }
        HeldTiles held(files);
        // A few threads at most: the check in the suite runs beside the other tests.
        const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
        std::vector<std::pair<std::size_t, StoredHorizon>> worked;  // by the point's place in sites
        std::vector<double> near_share;
        // Of the comuni [0] and of the localities [1].
        int partial[2] = {}, full[2] = {}, refused[2] = {};
        for (const auto& [square, members] : squares) {
            std::vector<TileArea> areas;
            for (const std::size_t i : members) areas.push_back(horizon_area(sites[i].latitude, sites[i].longitude));
            const TileSet tiles = held.for_areas(areas);
            // The points of the square side by side, each horizon whole in one thread: the
            // same horizons as one after another, in a fraction of the time.
            std::vector<std::optional<Horizon>> horizons(members.size());
            std::atomic<std::size_t> next{0};
            const auto work = [&] {
                for (std::size_t k = next++; k < members.size(); k = next++) {
                    const Site& c = sites[members[k]];
                    if (tiles.tile_for(c.latitude, c.longitude))
                        horizons[k] = compute_horizon(tiles, c.latitude, c.longitude);
                }
            };
            std::vector<std::thread> workers;
            for (int t = 1; t < threads; ++t) workers.emplace_back(work);
            work();
            for (std::thread& w : workers) w.join();
            for (std::size_t k = 0; k < members.size(); ++k) {
                const std::size_t i = members[k];
                const Site& c = sites[i];
                const int kind = c.point ? 1 : 0;
                if (!horizons[k]) continue;
                Horizon h = std::move(*horizons[k]);
                if (report) {
                    const float least = *std::min_element(h.reach_m.begin(), h.reach_m.end());
                    float south = -90;
                    for (int az = 135; az <= 225; ++az)
                        south = std::max(south, h.altitude_deg[static_cast<std::size_t>(az)]);
                    std::fprintf(stderr,
                                 "%5d %-40s %-8s ground %6.0f m  least reach %5.1f km  highest SE-SW %5.1f deg\n",
                                 c.record, c.name.c_str(),
                                 h.kind == HorizonKind::terrain   ? "terrain"
                                 : h.kind == HorizonKind::partial ? "partial"
                                                                  : "none",
                                 h.ground_m, least / 1000.0, south);
                    report_near_share(tiles, c, h, near_share);
                }
                if (h.kind == HorizonKind::none) {
                    ++refused[kind];
                    continue;
                }
                if (accuracy_year) {
                    const Horizon runtime = compute_horizon(tiles, c.latitude, c.longitude, HorizonSettings::runtime());
                    const Horizon stored = decode_horizons(encode_horizons({{c.record, h}})).front().horizon;
                    const int site = static_cast<int>(i + 1);
                    stored_vs_runtime.add(sun_difference(stored, runtime, c, site, accuracy_year));
                    sectors_vs_runtime.add(sun_difference(h, runtime, c, site, accuracy_year));
                    stored_vs_sectors.add(sun_difference(stored, h, c, site, accuracy_year));
                }
                (h.kind == HorizonKind::terrain ? full : partial)[kind]++;
                worked.push_back({i, c.point ? StoredHorizon{0, std::move(h), c.point}
                                             : StoredHorizon{c.record, std::move(h), std::nullopt}});
            }
        }
        // The comuni in the catalogue's order, as they were once worked one after another; the
        // localities the store orders by their points.
        std::sort(worked.begin(), worked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<StoredHorizon> stored;
        for (auto& w : worked) stored.push_back(std::move(w.second));
        const std::string bytes = encode_horizons(stored);
        std::ofstream out(argv[4], std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + argv[4]);
        const auto done = std::chrono::steady_clock::now();
        using ms = std::chrono::duration<double, std::milli>;
        std::fprintf(stderr,
                     "%zu tiles read (%zu reads) in %.0f ms; comuni: %d horizons (%d full, %d partial, %d too short); "
                     "localities: %d horizons (%d full, %d partial, %d too short) of %zu points, %d points shared; "
                     "%.0f ms in all; %zu bytes\n",
                     held.tiles_read(), held.reads, held.read_ms, full[0] + partial[0], full[0], partial[0], refused[0],
                     full[1] + partial[1], full[1], partial[1], refused[1], sites.size() - communes, shared_points,
                     ms(done - started).count(), bytes.size());
        if (accuracy_year) {
            print_difference("stored against quarter-degree", stored_vs_runtime, sites);
            print_difference("degree sectors against quarter-degree", sectors_vs_runtime, sites);
            print_difference("stored against degree sectors (the rounding)", stored_vs_sectors, sites);
        }
        if (report && !near_share.empty()) {
            static const char* names[] = {"2 km", "3 km", "5 km", "10 km", "20 km"};
            for (int k = 0; k < 5; ++k) {
                std::vector<double> misses;
                for (std::size_t i = 0; i + 1 < near_share.size(); i += 2)
                    if (static_cast<int>(near_share[i]) == k) misses.push_back(near_share[i + 1]);
                std::sort(misses.begin(), misses.end());
                const auto share_within = [&](double deg) {
                    return 100.0 *
                           static_cast<double>(std::upper_bound(misses.begin(), misses.end(), deg) - misses.begin()) /
                           static_cast<double>(misses.size());
                };
                std::fprintf(stderr,
                             "looking only %-5s: of %zu full directions %.1f %% within 0.25 deg, %.1f %% within 1 deg, "
                             "median miss %.2f deg, worst %.1f deg\n",
                             names[k], misses.size(), share_within(0.25), share_within(1.0), misses[misses.size() / 2],
                             misses.back());
            }
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen_horizons: %s\n", e.what());
        return 1;
    }
}
