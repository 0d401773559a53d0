// Cost of the picture operations every movie frame goes through. The frame goal is a
// full-frame alpha insert plus a smooth 800x600 -> 720x480 resize within 3 ms of wall
// time; the summary after the table prints it against that goal, and the alpha insert
// against a bare QPainter draw of an already premultiplied layer.
#include "platform/mcl/mcl_image.h"
#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Lets std::unique_ptr release an MclImage through MclImgFree, so each Image below is freed when
// it leaves scope.
struct ImageDeleter {
    void operator()(MclImage* image) const { MclImgFree(image); }
};
using Image = std::unique_ptr<MclImage, ImageDeleter>;

// Builds a deterministic RGB32 pattern and converts it into an MclImage; pixel (300, 10), for
// example, gets red 44, green 10 and blue 3000 % 256 = 184.
Image Picture(int width, int height) {
    QImage q(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            q.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    Image image(MclImgCreate());
    MclDIBToImg(image.get(), q);
    return image;
}

// A full-frame layer whose opacity sweeps from clear to opaque, so every blend path runs.
Image Layer(int width, int height) {
    Image layer = Picture(width, height);
    MclImgBrightness(layer.get(), -30, 0, 20);
    Image mask(MclImgCreate());
    MclImgRedim(mask.get(), width, height, 8);
    QImage& m = const_cast<QImage&>(*MclImgData(mask.get()));
    // Each mask column's value rises linearly with x, from 0 at the left edge to 255 at the right;
    // at width 720, column 360 gives 360 * 255 / 719 = 127.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            m.scanLine(y)[x] = static_cast<uchar>((x * 255) / (width - 1));
    MclImgAddAlpha(layer.get(), mask.get());
    return layer;
}

// Prints the usual table, then the frame goal and the baseline ratio from the same run.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // OO_Tabular lays out the counters of each benchmark as table columns.
    SummaryReporter() : ConsoleReporter(OO_Tabular) {}
    // Keeps per-iteration times keyed by benchmark name, converted to milliseconds. Only plain
    // iteration runs without errors count, so aggregate rows from repetitions and failed runs
    // never overwrite them.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                ms_[run.benchmark_name()] = run.GetAdjustedRealTime() * MsPerUnit(run.time_unit);
                cpuMs_[run.benchmark_name()] = run.GetAdjustedCPUTime() * MsPerUnit(run.time_unit);
            }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // Wall time is what a frame waits for; process CPU time (all threads, as Qt
        // scales on several) is the cost, and stays meaningful on a busy machine.
        auto show = [this](const char* what, const std::string& name, const std::string& base,
                           const char* unit) {
            // If either benchmark was filtered out of this run, or did not succeed, the line is
            // skipped rather than printed with a missing value.
            const auto a = ms_.find(name), b = ms_.find(base);
            const auto ac = cpuMs_.find(name), bc = cpuMs_.find(base);
            if (a == ms_.end() || b == ms_.end() || ac == cpuMs_.end() || bc == cpuMs_.end())
                return;
            std::printf("%-46s wall %7.3f ms = %5.2f %s; cpu %7.3f ms = %5.2f %s\n", what, a->second,
                        a->second / b->second, unit, ac->second, ac->second / bc->second, unit);
        };
        // A pseudo-entry holding the 3 ms goal, so the frame line's ratio is time divided by 3; a
        // 2.4 ms frame prints 0.80.
        ms_["goal"] = cpuMs_["goal"] = 3.0;
        // The keys carry the suffixes the library appends for MeasureProcessCPUTime and
        // UseRealTime, so they must match the registrations at the end of the file.
        show("frame: resize 800x600->720x480 + alpha insert",
             "BM_InsertPlusResizeFrame/process_time/real_time", "goal", "x 3 ms goal");
        show("alpha insert 720x480", "BM_InsertAlpha720x480/process_time/real_time",
             "BM_InsertAlpha720x480_QPainterBaseline/process_time/real_time", "x QPainter premult draw");
    }

private:
    // Converts a run's time unit to milliseconds; 2500 in microseconds gives 2.5 ms, and the
    // default branch covers seconds.
    static double MsPerUnit(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1e-6;
        case benchmark::kMicrosecond:
            return 1e-3;
        case benchmark::kMillisecond:
            return 1.0;
        default:
            return 1e3;
        }
    }
    std::map<std::string, double> ms_, cpuMs_;
};

// The frame is not restored between iterations, so each insert blends onto the result of the
// previous one.
void BM_InsertAlpha720x480(benchmark::State& state) {
    Image frame = Picture(720, 480), layer = Layer(720, 480);
    for (auto _ : state) {
        MclImgInsert(frame.get(), layer.get(), 0, 0);
        benchmark::DoNotOptimize(MclImgData(frame.get())->constBits());
    }
}

void BM_InsertAlpha720x480_QPainterBaseline(benchmark::State& state) {
    // The copy out of the temporary Image completes before that Image is freed at the end of the
    // statement. The layer is converted to premultiplied form here, outside the timed loop.
    QImage frame = *MclImgData(Picture(720, 480).get());
    const QImage layer =
        MclImgData(Layer(720, 480).get())->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // The painter is opened and ended inside the loop, so the draw has finished before the
        // bits are read.
        QPainter p(&frame);
        p.drawImage(0, 0, layer);
        p.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}

void BM_ResizeSmooth800x600To720x480(benchmark::State& state) {
    Image source = Picture(800, 600), work(MclImgCreate());
    for (auto _ : state) {
        // The resize works in place, so the copy restores the 800x600 source; without it, later
        // iterations would resize 720x480 to the same size.
        MclImgCopy(work.get(), source.get());
        MclImgResize(work.get(), 720, 480);
        benchmark::DoNotOptimize(MclImgData(work.get())->constBits());
    }
}

void BM_InsertPlusResizeFrame(benchmark::State& state) {
    // This is the frame the summary compares with the 3 ms goal: a copy, a resize and a full-frame
    // alpha insert.
    Image source = Picture(800, 600), layer = Layer(720, 480), work(MclImgCreate());
    for (auto _ : state) {
        MclImgCopy(work.get(), source.get());
        MclImgResize(work.get(), 720, 480);
        MclImgInsert(work.get(), layer.get(), 0, 0);
        benchmark::DoNotOptimize(MclImgData(work.get())->constBits());
    }
}

void BM_Brightness720x480(benchmark::State& state) {
    Image frame = Picture(720, 480);
    for (auto _ : state) {
        MclImgBrightness(frame.get(), -1, -1, -1);
        benchmark::DoNotOptimize(MclImgData(frame.get())->constBits());
    }
}

// One title line at movie size, on a picture and into a mask (shadow mode from the argument).
void BM_TextLine(benchmark::State& state) {
    // range(0) selects the target: 8 draws into an 8-bit mask, and 24 into a picture. range(1) is
    // passed to MclTextShadow unchanged.
    const bool mask = state.range(0) == 8;
    Image target(MclImgCreate());
    MclImgRedim(target.get(), 720, 480, mask ? 8 : 24);
    MclImgClear(target.get(), 0);
    HMCLTEXT text = MclTextCreate();
    MclTextSetFont(text, QStringLiteral("Arial"), -36, MclStyleBold);
    MclTextSetColor(text, MclRGB(255, 255, 255), MclRGB(160, 160, 160), mask ? 0 : MclRGB(0, 255, 0));
    MclTextShadow(text, static_cast<int>(state.range(1)), 2, 2);
    const QString line = QStringLiteral("A summer by the sea, 2024");
    for (auto _ : state) {
        // The target is cleared only once, so every iteration draws the same line over the
        // previous one.
        MclImgText(target.get(), text, 40, 200, line);
        benchmark::DoNotOptimize(MclImgData(target.get())->constBits());
    }
    MclTextFree(text);
}

} // namespace

// Each benchmark reports in milliseconds, measures process CPU time across all threads, and uses
// wall time for its iteration count.
BENCHMARK(BM_InsertAlpha720x480)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_InsertAlpha720x480_QPainterBaseline)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_ResizeSmooth800x600To720x480)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_InsertPlusResizeFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Brightness720x480)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_TextLine)
    ->ArgNames({"depth", "shadow"})
    ->Args({24, 0})
    ->Args({24, 1})
    ->Args({24, 2})
    ->Args({8, 1})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The offscreen platform is used unless one is already set, so the run needs no display; the
// QGuiApplication must exist before any painting or font use.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
