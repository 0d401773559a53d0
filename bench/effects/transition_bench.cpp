// Cost of one movie frame of a photo transition: sources of 800x600 (a template's
// page size) into a 720x480 frame, for every look. A transition runs its frames in
// order, index 1 scaling both sources to the frame first; each benchmark does the
// same, 50 frames per transition, and times every frame by itself. The summary prints
// the median frame against the 3 ms goal, in wall time and in process CPU time (the
// cost that stays meaningful on a busy machine), beside the first frames and the
// slowest look. A framing frame (800x600 page, 720x480 frame) is shown for comparison.
//
// The cross-fade runs once more first, in the fresh process. A frame takes and frees a
// few frame-sized buffers; until the process has freed one block at least that large,
// the C library maps each such buffer anew and hands it back, and the page faults cost
// several times the drawing. Once any larger picture (a photo, a template page) has
// been freed, the heap keeps such blocks; the looks below are measured in that state.
#include "common/cpu_seconds.h"
#include "common/median.h"
#include "effects/photo_transition.h"
#include "effects/transition.h"
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int FrameWidth = 720, FrameHeight = 480;
constexpr int SourceWidth = 800, SourceHeight = 600;
constexpr int FramesPerTransition = 50;
constexpr double GoalMs = 3.0;

struct ImageFree {
    void operator()(MclImage* image) const { MclImgFree(image); }
};
using Image = std::unique_ptr<MclImage, ImageFree>;

QImage Pattern(int width, int height, int seed) {
    QImage q(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            q.setPixel(x, y, qRgb((x + seed) % 256, (y * 2 + seed) % 256, ((x ^ y) + seed) % 256));
    return q;
}

Image FromQImage(const QImage& q) {
    Image image(MclImgCreate());
    MclDIBToImg(image.get(), q);
    return image;
}

struct Samples {
    std::vector<double> wall, cpu;           // every frame but the first, in ms
    std::vector<double> firstWall, firstCpu; // index 1, with the sources scaled
};
// Per look: the frames every run of it timed; the cold cross-fade under -1.
constexpr int ColdCrossFade = -1;
std::map<int, Samples>& Collected() {
    static std::map<int, Samples> samples;
    return samples;
}

void TransitionFrames(benchmark::State& state, int effect, int key) {
    const QImage fromPicture = Pattern(SourceWidth, SourceHeight, 0);
    const QImage toPicture = Pattern(SourceWidth, SourceHeight, 97);
    Image from, to;
    Image out(MclImgCreate());
    MclImgRedim(out.get(), FrameWidth, FrameHeight, 24);
    TTransition transition;
    Samples& samples = Collected()[key];
    int index = 0;
    for (auto _ : state) {
        index = index % FramesPerTransition + 1;
        if (index == 1) {
            // Fresh template-sized sources for every transition, outside the timing.
            from = FromQImage(fromPicture);
            to = FromQImage(toPicture);
        }
        const auto wall0 = std::chrono::steady_clock::now();
        const double cpu0 = CpuSeconds();
        transition.Animate(from.get(), to.get(), static_cast<std::uint8_t>(effect), index,
                           FramesPerTransition, out.get());
        const double cpuMs = (CpuSeconds() - cpu0) * 1e3;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        state.SetIterationTime(wall);
        benchmark::DoNotOptimize(MclImgData(out.get())->constBits());
        (index == 1 ? samples.firstWall : samples.wall).push_back(wall * 1e3);
        (index == 1 ? samples.firstCpu : samples.cpu).push_back(cpuMs);
    }
}

void BM_CrossFadeColdHeap(benchmark::State& state) {
    TransitionFrames(state, 2, ColdCrossFade);
}
void BM_TransitionFrame(benchmark::State& state) {
    const int effect = static_cast<int>(state.range(0));
    TransitionFrames(state, effect, effect);
}

void BM_FramingFrame(benchmark::State& state) {
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
    Pattern(1600, 1200, 31).save(photo, "JPEG", 90);
    Image page = FromQImage(Pattern(SourceWidth, SourceHeight, 5));
    Image shown = FromQImage(Pattern(SourceWidth, SourceHeight, 60));
    Image out(MclImgCreate());
    MclImgRedim(out.get(), FrameWidth, FrameHeight, 24);
    const TTempletRect landscape{100, 100, 420, 340}, portrait{500, 80, 700, 380};
    TPhotoTransition framing;
    int index = 0;
    for (auto _ : state) {
        index = index % FramesPerTransition + 1;
        const auto wall0 = std::chrono::steady_clock::now();
        framing.Animate(out.get(), shown.get(), index, FramesPerTransition, 1, landscape, portrait, photo,
                        page.get());
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count());
        benchmark::DoNotOptimize(MclImgData(out.get())->constBits());
    }
}

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred &&
                run.benchmark_name().rfind("BM_FramingFrame", 0) == 0)
                framingMs_ = run.GetAdjustedRealTime(); // in ms, the unit it runs in
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nTransition frame, 800x600 sources into 720x480, all looks; goal %.0f ms:\n", GoalMs);
        std::map<int, Samples> looks = Collected();
        const auto cold = looks.find(ColdCrossFade);
        if (cold != looks.end()) {
            const double wall = Median(cold->second.wall), cpu = Median(cold->second.cpu);
            std::printf(
                "cross-fade before the heap keeps frame-sized blocks:\n  median frame   wall %6.3f ms = "
                "%4.2f x goal; cpu %6.3f ms = %4.2f x goal\n",
                wall, wall / GoalMs, cpu, cpu / GoalMs);
            looks.erase(cold);
        }
        Summarise("every look, once the heap keeps them", looks);
        if (framingMs_ > 0)
            std::printf("Framing frame, 800x600 page into 720x480: mean wall %6.3f ms\n", framingMs_);
    }

private:
    static void Summarise(const char* mode, const std::map<int, Samples>& collected) {
        std::vector<double> wall, cpu, firstWall, firstCpu;
        int slowest = -1;
        double slowestMs = 0, slowestCpu = 0;
        for (const auto& [effect, s] : collected) {
            wall.insert(wall.end(), s.wall.begin(), s.wall.end());
            cpu.insert(cpu.end(), s.cpu.begin(), s.cpu.end());
            firstWall.insert(firstWall.end(), s.firstWall.begin(), s.firstWall.end());
            firstCpu.insert(firstCpu.end(), s.firstCpu.begin(), s.firstCpu.end());
            if (Median(s.cpu) > slowestCpu)
                slowestCpu = Median(s.cpu), slowestMs = Median(s.wall), slowest = effect;
        }
        if (wall.empty())
            return;
        std::printf("%s (%zu frames timed):\n", mode, wall.size());
        std::printf("  median frame   wall %6.3f ms = %4.2f x goal; cpu %6.3f ms = %4.2f x goal\n",
                    Median(wall), Median(wall) / GoalMs, Median(cpu), Median(cpu) / GoalMs);
        std::printf("  first frame    wall %6.3f ms; cpu %6.3f ms (both sources scaled to the frame)\n",
                    Median(firstWall), Median(firstCpu));
        std::printf(
            "  slowest look   effect %d: median wall %6.3f ms = %4.2f x goal; cpu %6.3f ms = %4.2f x goal\n",
            slowest, slowestMs, slowestMs / GoalMs, slowestCpu, slowestCpu / GoalMs);
        std::printf("  per look, median cpu ms:");
        int column = 0;
        for (const auto& [effect, s] : collected)
            std::printf("%s%2d:%5.2f", column++ % 9 == 0 ? "\n    " : "  ", effect, Median(s.cpu));
        std::printf("\n");
    }

    double framingMs_ = 0;
};

void Looks(benchmark::internal::Benchmark* b) {
    b->Arg(0);
    for (int effect = 2; effect <= 55; ++effect)
        if (effect < 38 || effect > 41)
            b->Arg(effect);
}

} // namespace

BENCHMARK(BM_CrossFadeColdHeap)
    ->Iterations(4 * FramesPerTransition)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransitionFrame)
    ->Apply(Looks)
    ->ArgName("effect")
    ->Iterations(4 * FramesPerTransition)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FramingFrame)
    ->Iterations(2 * FramesPerTransition)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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
