// How long the export wizard waits for its template list, and the movie creator for
// the whole template: a search of a folder of 20 template plug-ins (copies of the
// bundled one) and a full load of the bundled template, music files included.
// Each result carries its goal and the ratio of the time measured to that goal.
#include "templet/templet.h"
#include "templet/templets.h"
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace {

constexpr int TemplateCopies = 20;
constexpr double SearchGoalMs = 200;
constexpr double LoadGoalMs = 300;

void Report(benchmark::State& state, double totalMs, double goalMs) {
    const double perRun = totalMs / static_cast<double>(state.iterations());
    state.counters["ms_per_run"] = perRun;
    state.counters["goal_ms"] = goalMs;
    state.counters["of_goal"] = perRun / goalMs;
}

void BM_SearchTwentyTemplates(benchmark::State& state) {
    QTemporaryDir folder, temp;
    for (int i = 0; i < TemplateCopies; ++i)
        if (!QFile::copy(PICTAVO_BUNDLED_TEMPLET, folder.filePath(QStringLiteral("act_copy%1.so").arg(i)))) {
            state.SkipWithError("cannot copy the bundled template");
            return;
        }
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TTemplets catalogue;
        catalogue.Search(folder.path() + QLatin1Char('/'), temp.path() + QLatin1Char('/'), nullptr);
        totalMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (catalogue.Count() != TemplateCopies) {
            state.SkipWithError("the search did not find every template");
            return;
        }
    }
    Report(state, totalMs, SearchGoalMs);
}
BENCHMARK(BM_SearchTwentyTemplates)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LoadBundledTemplate(benchmark::State& state) {
    QTemporaryDir temp;
    TTemplet templet(temp.path());
    if (!templet.LoadInfo(PICTAVO_BUNDLED_TEMPLET)) {
        state.SkipWithError(qPrintable(templet.LastError()));
        return;
    }
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool loaded = templet.Load(nullptr);
        totalMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (!loaded) {
            state.SkipWithError(qPrintable(templet.LastError()));
            return;
        }
    }
    Report(state, totalMs, LoadGoalMs);
}
BENCHMARK(BM_LoadBundledTemplate)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
