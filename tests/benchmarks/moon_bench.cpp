// SPDX-License-Identifier: GPL-3.0-or-later
// A year of the Moon for one place: the theory's sums at the nodes, the events found over them,
// and the year's days as the table takes them.

#include "sky/moon.h"

#include <benchmark/benchmark.h>

namespace {

using namespace solmira;

constexpr double kJanuary2026 = 2461041.5;  // 1 January 2026, 0h UT
const Observer kRome{41.89193, 12.51133};

void BM_MoonNodesOfAYear(benchmark::State& state)
{
    for (auto _ : state) {
        MoonSpan span(kJanuary2026, kJanuary2026 + 365);
        benchmark::DoNotOptimize(span);
    }
}
BENCHMARK(BM_MoonNodesOfAYear)->Unit(benchmark::kMillisecond);

void BM_MoonEventsOfAYear(benchmark::State& state)
{
    const MoonSpan span(kJanuary2026, kJanuary2026 + 365);
    for (auto _ : state) benchmark::DoNotOptimize(span.events(kRome));
}
BENCHMARK(BM_MoonEventsOfAYear)->Unit(benchmark::kMillisecond);

void BM_MoonYear(benchmark::State& state)
{
    for (auto _ : state) benchmark::DoNotOptimize(moon_year(kRome, 2026, standard_time_basis()));
}
BENCHMARK(BM_MoonYear)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
