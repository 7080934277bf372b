// SPDX-License-Identifier: GPL-3.0-or-later
// Timings of the calculation and of the loader on the embedded texts.

#include "almanac/almanac_text.h"
#include "almanac/year_table.h"
#include "data/loader.h"
#include "engine/clock_offsets.h"
#include "engine/clock_text.h"
#include "engine/solar.h"
#include "fake_resources.h"
#include "fake_toolkit.h"
#include "sky/sun_span.h"
#include "terrain/horizon_store.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

using solmira::testing::FakeResources;
using solmira::testing::FakeToolkit;

// One calculation as the Calcola button does it: the three times and their clock texts.
void BM_OrariSoleAndThreeOreMin(benchmark::State& state)
{
    FakeResources resources = solmira::testing::committed_resources();
    FakeToolkit toolkit;
    solmira::Module1 module;
    solmira::carica_dati(module, toolkit, resources);
    toolkit.selection = 5000;
    std::int16_t day = 1;
    const float zone = 15.0f;
    for (auto _ : state) {
        float rise, noon, set;
        solmira::Orari_sole(module, toolkit, day, zone, rise, noon, set);
        std::string a = solmira::Ore_min(rise, ""), b = solmira::Ore_min(noon, ""), c = solmira::Ore_min(set, "");
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        benchmark::DoNotOptimize(c);
        day = static_cast<std::int16_t>(day % 366 + 1);
    }
}
BENCHMARK(BM_OrariSoleAndThreeOreMin);

void BM_LoadDayTable(benchmark::State& state)
{
    FakeResources resources = solmira::testing::committed_resources();
    for (auto _ : state) {
        solmira::Module1 module;
        solmira::load_day_table(module, resources);
        benchmark::DoNotOptimize(module.tab_giorni[366]);
    }
}
BENCHMARK(BM_LoadDayTable)->Unit(benchmark::kMicrosecond);

// The whole load into a list that only keeps the entries.
void BM_CaricaDati(benchmark::State& state)
{
    FakeResources resources = solmira::testing::committed_resources();
    for (auto _ : state) {
        FakeToolkit toolkit;
        toolkit.entries.reserve(8100);
        solmira::Module1 module;
        solmira::carica_dati(module, toolkit, resources);
        benchmark::DoNotOptimize(toolkit.entries.data());
    }
}
BENCHMARK(BM_CaricaDati)->Unit(benchmark::kMillisecond);

// A leap year's 366 rows with twilight, in standard time or in clock time, and its CSV.
void BM_YearTable(benchmark::State& state)
{
    FakeResources resources = solmira::testing::committed_resources();
    FakeToolkit toolkit;
    solmira::Module1 module;
    solmira::carica_dati(module, toolkit, resources);
    const solmira::ClockOffsets clock(solmira::testing::read_committed("ORE"));
    const bool clock_time = state.range(0) == 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            solmira::year_table(module, module.tab_paesi[5000], 2024, clock_time ? &clock : nullptr));
}
BENCHMARK(BM_YearTable)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The sun's share of the year's table: a leap year's days from the ephemeris and their
// rising, transit and setting.
void BM_SunOfAYear(benchmark::State& state)
{
    const solmira::Observer rome{41.89193, 12.51133};
    for (auto _ : state) {
        const solmira::SunSpan span({2024, 1, 1}, 366, 1.0);
        for (int i = 0; i < span.days(); ++i) benchmark::DoNotOptimize(solmira::sun_events(span.day(i), rome));
    }
}
BENCHMARK(BM_SunOfAYear)->Unit(benchmark::kMillisecond);

// The year's table of a comune in a valley, without and with its horizon (Borgomezzavalle's,
// record 818 of the stored ones): the difference is the year's direct sun.
void BM_YearTableOfAValley(benchmark::State& state)
{
    FakeResources resources = solmira::testing::committed_resources();
    FakeToolkit toolkit;
    solmira::Module1 module;
    solmira::carica_dati(module, toolkit, resources);
    const auto stored = solmira::decode_horizons(solmira::testing::read_committed("ORIZZONTI"));
    const auto it = std::find_if(stored.begin(), stored.end(), [](const auto& s) { return s.record == 818; });
    if (it == stored.end()) {
        state.SkipWithError("no horizon for Borgomezzavalle");
        return;
    }
    const solmira::Horizon* horizon = state.range(0) == 1 ? &it->horizon : nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(solmira::year_table(module, module.tab_paesi[818], 2024, nullptr, horizon));
}
BENCHMARK(BM_YearTableOfAValley)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AlmanacCsv(benchmark::State& state)
{
    FakeResources resources = solmira::testing::committed_resources();
    FakeToolkit toolkit;
    solmira::Module1 module;
    solmira::carica_dati(module, toolkit, resources);
    const auto days = solmira::year_table(module, module.tab_paesi[5000], 2024);
    const solmira::AlmanacHeading heading{"ROMA", "RM", 41.9f, 12.5f, 2024, false};
    for (auto _ : state) benchmark::DoNotOptimize(solmira::almanac_csv(days, heading));
}
BENCHMARK(BM_AlmanacCsv)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
