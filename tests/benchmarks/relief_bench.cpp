// SPDX-License-Identifier: GPL-3.0-or-later
// Timings of the relief map, 40 km across (and 80 km, 40 km every way from the point), at 100 %
// and 200 %: the heights, light and contours of the ground and the whole map drawn on an image, the
// tiles in memory; then a new place's map, its tile's part read from the file first. The goal: the
// whole map in 100 ms or less.

#include "terrain/relief.h"
#include "ui/pictures/relief_drawing.h"
#include "ui/pictures/relief_view.h"

#include <QGuiApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace solmira;

constexpr double kLatitude = 46.5, kLongitude = 8.5;  // the tile's middle: ground in every pixel

const TileSet& tiles()
{
    static const TileSet set = [] {
        TileSet s;
        s.add(read_hgt_file(std::string(SOLMIRA_DEM_SOURCE) + "/N46E008.hgt"));
        return s;
    }();
    return set;
}

ReliefFrame frame(const benchmark::State& state)
{
    return relief_frame(kLatitude, kLongitude, static_cast<double>(state.range(0)) * 1000,
                        static_cast<int>(state.range(1)), static_cast<int>(state.range(1)));
}

void BM_Relief(benchmark::State& state)
{
    const ReliefFrame f = frame(state);
    for (auto _ : state) benchmark::DoNotOptimize(make_relief(tiles(), f));
}
// km across, pixels a side.
BENCHMARK(BM_Relief)->Args({40, 640})->Args({40, 1280})->Args({80, 640})->Unit(benchmark::kMillisecond);

void BM_ReliefMap(benchmark::State& state)
{
    const ReliefFrame f = frame(state);
    const std::vector<ReliefMark> marks{{QStringLiteral("Paese"), kLatitude, kLongitude, true},
                                        {QStringLiteral("Frazione"), kLatitude + 0.02, kLongitude + 0.03, false}};
    for (auto _ : state) {
        const Relief relief = make_relief(tiles(), f);
        QImage image(f.width, f.height, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        draw_relief(p, QRectF(0, 0, f.width, f.height), relief, relief_raster(relief), marks, 13.0);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_ReliefMap)->Args({40, 640})->Args({40, 1280})->Args({80, 640})->Unit(benchmark::kMillisecond);

// A new place's map as the view makes it: the part of the tile it needs read from its file first.
void BM_ReliefMapFromFile(benchmark::State& state)
{
    const ReliefFrame f = frame(state);
    const TileSource source = folder_tiles(QStringLiteral(SOLMIRA_DEM_SOURCE));
    for (auto _ : state) {
        const Relief relief = make_relief(source(f.area()), f);
        benchmark::DoNotOptimize(relief_raster(relief).bits());
    }
}
BENCHMARK(BM_ReliefMapFromFile)->Args({40, 640})->Args({40, 1280})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);  // for the fonts of the names
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
