// SPDX-License-Identifier: GPL-3.0-or-later
// Timings of a horizon from the user's own tiles and from those the program carries, from the
// request to the answer in the caller's thread: with the tiles already read (another comune of
// the same area), and with the tiles read first (inflated, for the program's); and of a
// locality's embedded one.

#include "catalogue/qt_resources.h"
#include "data/place.h"
#include "fine_tiles.h"
#include "shipped_tile.h"
#include "terrain/source/horizon_source.h"
#include "terrain/source/place_horizon.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

namespace {

using namespace solmira;

constexpr double kLatitude = 46.05828, kLongitude = 8.21661;  // Borgomezzavalle

// A folder of the shipped Ossola tile under the given names.
struct Folder {
    QTemporaryDir dir;
    explicit Folder(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            if (f.open(QIODevice::WriteOnly))
                f.write(bench::ossola_plain().data(), static_cast<qint64>(bench::ossola_plain().size()));
        }
    }
};

// Rows no comune has, so that every request is computed, not recalled.
int next_row()
{
    static int row = 100000;
    return ++row;
}

bool answer(HorizonSource& source, HorizonKind want, double latitude = kLatitude, double longitude = kLongitude)
{
    QEventLoop loop;
    bool right = false;
    const int row = next_row();
    QObject::connect(&source, &HorizonSource::horizon_ready, &loop, [&](int r, const HorizonAnswer& a) {
        if (r != row) return;
        right = a.horizon && a.horizon->kind == want;
        loop.quit();
    });
    if (source.request(row, latitude, longitude)) return false;  // would not have been computed
    loop.exec();
    return right;
}

void run(benchmark::State& state, const Folder& folder, HorizonKind want, bool read_each_time,
         bool program_tiles = false, double latitude = kLatitude, double longitude = kLongitude)
{
    QtResources resources;
    HorizonSourceOptions options;
    options.folder = folder.dir.path();
    if (!program_tiles) options.program_tiles.clear();
    auto source = std::make_unique<HorizonSource>(resources, options);
    if (!read_each_time && !answer(*source, want, latitude, longitude))
        state.SkipWithError("no horizon from the tiles");
    for (auto _ : state) {
        if (read_each_time) {
            state.PauseTiming();
            source = std::make_unique<HorizonSource>(resources, options);
            state.ResumeTiming();
        }
        if (!answer(*source, want, latitude, longitude)) {
            state.SkipWithError("no horizon from the tiles");
            break;
        }
    }
}

const Folder& one_tile()
{
    static const Folder f{"N46E008.hgt"};
    return f;
}

// Nine tiles around the point (the same Alpine heights under nine names): every ray out to the
// full 40 km, the most a horizon costs.
const Folder& nine_tiles()
{
    static const Folder f{"N45E007.hgt", "N45E008.hgt", "N45E009.hgt", "N46E007.hgt", "N46E008.hgt",
                          "N46E009.hgt", "N47E007.hgt", "N47E008.hgt", "N47E009.hgt"};
    return f;
}

void BM_UserTileHeld(benchmark::State& state) { run(state, one_tile(), HorizonKind::partial, false); }
BENCHMARK(BM_UserTileHeld)->Unit(benchmark::kMillisecond);

void BM_UserNineTilesHeld(benchmark::State& state) { run(state, nine_tiles(), HorizonKind::terrain, false); }
BENCHMARK(BM_UserNineTilesHeld)->Unit(benchmark::kMillisecond);

void BM_UserTileRead(benchmark::State& state) { run(state, one_tile(), HorizonKind::partial, true); }
BENCHMARK(BM_UserTileRead)->Unit(benchmark::kMillisecond);

void BM_UserNineTilesRead(benchmark::State& state) { run(state, nine_tiles(), HorizonKind::terrain, true); }
BENCHMARK(BM_UserNineTilesRead)->Unit(benchmark::kMillisecond);

// A point's horizon from the program's own tiles alone (N45E007, N46E007 and N46E008 there),
// the user's folder empty: a new point, and one more where they are read already.
const Folder& no_tiles()
{
    static const Folder f{};
    return f;
}

void BM_ProgramTilesRead(benchmark::State& state) { run(state, no_tiles(), HorizonKind::partial, true, true); }
BENCHMARK(BM_ProgramTilesRead)->Unit(benchmark::kMillisecond);

void BM_ProgramTilesHeld(benchmark::State& state) { run(state, no_tiles(), HorizonKind::partial, false, true); }
BENCHMARK(BM_ProgramTilesHeld)->Unit(benchmark::kMillisecond);

// A locality's horizon, Viganella's: computed from the program's tiles as any point's, the tiles
// read anew; embedded, from a new source (the store read and decoded first) and from one that has
// read it.
Place viganella()
{
    Place p;
    p.name = "Viganella";
    p.record = 818;
    p.kind = PlaceKind::former_seat;
    p.latitude = 46.05173;
    p.longitude = 8.19374;
    return p;
}

void BM_LocalityComputed(benchmark::State& state)
{
    const Place p = viganella();
    run(state, no_tiles(), HorizonKind::partial, true, true, p.latitude, p.longitude);
}
BENCHMARK(BM_LocalityComputed)->Unit(benchmark::kMillisecond);

void locality_embedded(benchmark::State& state, bool new_source)
{
    QtResources resources;
    HorizonSourceOptions options;
    options.folder = no_tiles().dir.path();
    auto source = std::make_unique<HorizonSource>(resources, options);
    auto horizons = std::make_unique<PlaceHorizons>(*source);
    const Place p = viganella();
    for (auto _ : state) {
        if (new_source) {
            state.PauseTiming();
            horizons.reset();
            source = std::make_unique<HorizonSource>(resources, options);
            horizons = std::make_unique<PlaceHorizons>(*source);
            state.ResumeTiming();
        }
        const std::optional<HorizonAnswer> a = horizons->request(p);
        if (!a || a->origin != HorizonOrigin::embedded) {
            state.SkipWithError("no embedded horizon");
            break;
        }
        benchmark::DoNotOptimize(a);
    }
}

void BM_LocalityEmbeddedFirst(benchmark::State& state) { locality_embedded(state, true); }
BENCHMARK(BM_LocalityEmbeddedFirst)->Unit(benchmark::kMicrosecond);

void BM_LocalityEmbedded(benchmark::State& state) { locality_embedded(state, false); }
BENCHMARK(BM_LocalityEmbedded)->Unit(benchmark::kMicrosecond);

// Four tiles of 1 arc-second (3601 x 3601 posts) around a point 2 km from their common corner,
// each read anew for a new source, with the files in the page cache or dropped from it first.
void BM_UserFourFineTilesRead(benchmark::State& state)
{
    const bench::FineTiles& files = bench::fine_tiles();
    if (files.paths.size() != 4) {
        state.SkipWithError("no folder for the tiles");
        return;
    }
    QtResources resources;
    HorizonSourceOptions options;
    options.folder = QString::fromStdString(files.folder);
    options.program_tiles.clear();
    for (auto _ : state) {
        state.PauseTiming();
        auto source = std::make_unique<HorizonSource>(resources, options);
        if (state.range(0) == 0) files.drop_cache();
        state.ResumeTiming();
        if (!answer(*source, HorizonKind::terrain, 46.018, 8.026)) {
            state.SkipWithError("no horizon from the tiles");
            break;
        }
    }
}
BENCHMARK(BM_UserFourFineTilesRead)->ArgName("cached")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
