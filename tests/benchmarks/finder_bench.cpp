// SPDX-License-Identifier: GPL-3.0-or-later
// Time to find the matching comuni for one key stroke, on the full list.

#include "catalogue/commune_model.h"
#include "catalogue/commune_search.h"
#include "catalogue/qt_resources.h"
#include "data/loader.h"
#include "fake_resources.h"
#include "fake_toolkit.h"
#include "ui/main_window/locality_finder.h"
#include "ui/main_window/qt_toolkit.h"
#include "ui/year_window/table_window.h"

#include <QDir>
#include <QFile>

#include <QApplication>
#include <QComboBox>

#include <benchmark/benchmark.h>

namespace {

struct FullList {
    QComboBox list;
    solmira::CommuneModel* communes = new solmira::CommuneModel(&list);
    solmira::CommuneSearch search{communes};
    solmira::QtToolkit toolkit{&list, communes, &search, nullptr, [](const solmira::MessageRequest&) {}};
    solmira::LocalityFinder* finder;
    FullList()
    {
        list.setEditable(true);
        list.setModel(communes);
        finder = new solmira::LocalityFinder(&list, communes, &search);
        solmira::testing::FakeResources resources = solmira::testing::committed_resources();
        solmira::Module1 module;
        solmira::carica_dati(module, toolkit, resources);
        toolkit.flush_localities();
    }
};

void BM_MatchesPerKeyStroke(benchmark::State& state, const char* typed)
{
    static FullList& full = *new FullList;      // never destroyed: its widgets must not outlive the application
    full.finder->matches(QStringLiteral("x"));  // the index is built by the first search
    const QString text = QString::fromUtf8(typed);
    for (auto _ : state) benchmark::DoNotOptimize(full.finder->matches(text));
}
BENCHMARK_CAPTURE(BM_MatchesPerKeyStroke, one_letter, "a")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MatchesPerKeyStroke, san, "san")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MatchesPerKeyStroke, forli_accented, "Forlì")->Unit(benchmark::kMicrosecond);

// What the list offers for one key stroke: the comuni, then the localities.
void BM_OffersPerKeyStroke(benchmark::State& state, const char* typed)
{
    static FullList& full = *new FullList;  // never destroyed: its widgets must not outlive the application
    full.finder->offer_texts(QStringLiteral("x"));
    const QString text = QString::fromUtf8(typed);
    for (auto _ : state) benchmark::DoNotOptimize(full.finder->offer_texts(text));
}
BENCHMARK_CAPTURE(BM_OffersPerKeyStroke, one_letter, "a")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OffersPerKeyStroke, san, "san")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OffersPerKeyStroke, vig, "vig")->Unit(benchmark::kMicrosecond);

void BM_FirstSearchBuildsTheIndex(benchmark::State& state)
{
    static FullList& full = *new FullList;  // never destroyed: its widgets must not outlive the application
    for (auto _ : state) {
        full.search.index_entries();
        benchmark::DoNotOptimize(full.finder->matches(QStringLiteral("roma")));
    }
}
BENCHMARK(BM_FirstSearchBuildsTheIndex)->Unit(benchmark::kMillisecond);

// Which comune a text names, asked once of a fresh search as the console tool does: the names
// text read and, for a text that names none, the index built.
void BM_ResolveOnce(benchmark::State& state, const char* typed)
{
    static FullList& full = *new FullList;  // never destroyed: its widgets must not outlive the application
    const QString text = QString::fromUtf8(typed);
    for (auto _ : state) {
        solmira::CommuneSearch fresh(full.communes);
        benchmark::DoNotOptimize(fresh.resolve(text));
    }
}
BENCHMARK_CAPTURE(BM_ResolveOnce, entry, "ROMA (RM)")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ResolveOnce, name, "roma")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ResolveOnce, name_and_province, "castelletto sopra ticino (no)")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ResolveOnce, other_name_accented, "Forlì")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ResolveOnce, several, "castro")->Unit(benchmark::kMicrosecond);

// From the Tabella click to the table painted, and the year's PDF.
// Roma's own point, as the main window gives it.
solmira::Place roma(const solmira::Module1& module)
{
    solmira::Place p;
    p.name = p.commune = "Roma";
    p.province = "RM";
    p.record = 5000;
    p.latitude = module.tab_paesi[5000].lat;
    p.longitude = module.tab_paesi[5000].long_;
    return p;
}

void BM_OpenTable(benchmark::State& state)
{
    static solmira::Module1& module = *new solmira::Module1;
    static bool loaded = false;
    if (!loaded) {
        solmira::testing::FakeResources resources = solmira::testing::committed_resources();
        solmira::testing::FakeToolkit sink;
        solmira::carica_dati(module, sink, resources);
        loaded = true;
    }
    for (auto _ : state) {
        solmira::QtResources embedded;
        auto* table = new solmira::TableWindow(
            module, embedded, [](const solmira::MessageRequest&) {}, nullptr);
        table->show_year(roma(module), {2024, 6, 21});
        QApplication::processEvents();
        state.PauseTiming();
        delete table;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTable)->Unit(benchmark::kMillisecond);

void BM_WritePdf(benchmark::State& state)
{
    static solmira::Module1& module = *new solmira::Module1;
    solmira::testing::FakeResources resources = solmira::testing::committed_resources();
    solmira::testing::FakeToolkit sink;
    solmira::carica_dati(module, sink, resources);
    solmira::QtResources embedded;
    solmira::TableWindow table(
        module, embedded, [](const solmira::MessageRequest&) {}, nullptr);
    table.show_year(roma(module), {2024, 6, 21});
    const QString path = QDir::temp().filePath(QStringLiteral("solmira-bench.pdf"));
    for (auto _ : state) benchmark::DoNotOptimize(table.write_pdf(path));
    QFile::remove(path);
}
BENCHMARK(BM_WritePdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
