// Cost of the text effects per movie frame: a title and a description written over an
// 800x600 template page into a 720x480 frame, for every effect, and the back cover.
// Frames other than the first reuse the block built on the first; the first frame
// (the block building) is measured by itself. Every frame is timed alone; the summary
// prints the median frame per effect and the slowest effect's median against the goals
// (title 2 ms, description 3 ms, block building 10 ms), in wall time and in process
// CPU time, which stays meaningful on a busy machine.
#include "common/cpu_seconds.h"
#include "common/median.h"
#include "effects/backcover_transition.h"
#include "effects/des_transition.h"
#include "effects/name_transition.h"
#include <QGuiApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int FrameWidth = 720, FrameHeight = 480;
constexpr int PageWidth = 800, PageHeight = 600;
// A title of 2 s and a description of 10 s at 25 frames per second.
constexpr int TitleFrames = 50, DescriptionFrames = 250, BackcoverFrames = 500;

const QString Title = QStringLiteral("Summer holidays at the lake");
const QString Description = QStringLiteral(
    "We drove up on a Friday evening and stayed for two weeks.\r\nThe children swam every day, "
    "we walked around the lake twice and watched the storms come over the hills.\r\n"
    "On the last evening the whole family sat on the jetty until it was dark.");
const TTempletRect TitleBox{60, 40, 740, 160};
const TTempletRect DescriptionBox{60, 380, 740, 560};

TTempletFont Font(int height, MclColor colour) {
    TTempletFont f;
    f.Name = QStringLiteral("Arial");
    f.Height = height;
    f.Bold = height < -30;
    f.Color = colour;
    return f;
}

textfx::Image Page() {
    QImage q(PageWidth, PageHeight, QImage::Format_RGB32);
    for (int y = 0; y < PageHeight; ++y)
        for (int x = 0; x < PageWidth; ++x)
            q.setPixel(x, y, qRgb((x / 3) % 256, (y / 2) % 256, ((x ^ y) / 4) % 256));
    textfx::Image page = textfx::NewImage();
    MclDIBToImg(page.get(), q);
    return page;
}

textfx::Image Frame() {
    textfx::Image frame = textfx::NewImage();
    MclImgRedim(frame.get(), FrameWidth, FrameHeight, 24);
    return frame;
}

struct Samples {
    std::vector<double> wall, cpu;
};
// Keyed by group ("title", "description", "block", ...) and effect.
std::map<std::string, std::map<int, Samples>>& Collected() {
    static std::map<std::string, std::map<int, Samples>> samples;
    return samples;
}

// Times one call and records it.
template <typename Call> void Timed(benchmark::State& state, Samples& samples, Call call) {
    const auto wall0 = std::chrono::steady_clock::now();
    const double cpu0 = CpuSeconds();
    call();
    const double cpu = (CpuSeconds() - cpu0) * 1e3;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    state.SetIterationTime(wall);
    samples.wall.push_back(wall * 1e3);
    samples.cpu.push_back(cpu);
}

// Frames 2..count-1 of one running animation: the block stays built.
void BM_TitleFrame(benchmark::State& state) {
    const int effect = static_cast<int>(state.range(0));
    textfx::Image page = Page(), frame = Frame();
    const TTempletFont font = Font(-48, MclRGB(255, 240, 200));
    TNameTransition title;
    Samples& samples = Collected()["title"][effect];
    int index = 1;
    title.Animate(page.get(), frame.get(), Title, TitleBox, font, 1, effect, TitleFrames, 1);
    for (auto _ : state) {
        index = index % (TitleFrames - 2) + 2;
        Timed(state, samples, [&] {
            title.Animate(page.get(), frame.get(), Title, TitleBox, font, 1, effect, TitleFrames, index);
        });
    }
}

void BM_DescriptionFrame(benchmark::State& state) {
    const int effect = static_cast<int>(state.range(0));
    textfx::Image page = Page(), frame = Frame();
    const TTempletFont font = Font(-22, MclRGB(255, 255, 255));
    TDesTransition description;
    Samples& samples = Collected()["description"][effect];
    int index = 1;
    description.Animate(page.get(), frame.get(), Description, font, DescriptionBox, 4, effect,
                        DescriptionFrames, 1);
    for (auto _ : state) {
        index = index % (DescriptionFrames - 2) + 2;
        Timed(state, samples, [&] {
            description.Animate(page.get(), frame.get(), Description, font, DescriptionBox, 4, effect,
                                DescriptionFrames, index);
        });
    }
}

// The first frame: style, line breaking, block and mask, and the frame itself.
void BM_TitleFirstFrame(benchmark::State& state) {
    const int effect = static_cast<int>(state.range(0));
    textfx::Image page = Page(), frame = Frame();
    const TTempletFont font = Font(-48, MclRGB(255, 240, 200));
    TNameTransition title;
    Samples& samples = Collected()["title block"][effect];
    for (auto _ : state)
        Timed(state, samples, [&] {
            title.Animate(page.get(), frame.get(), Title, TitleBox, font, 1, effect, TitleFrames, 1);
        });
}

void BM_DescriptionFirstFrame(benchmark::State& state) {
    const int effect = static_cast<int>(state.range(0));
    textfx::Image page = Page(), frame = Frame();
    const TTempletFont font = Font(-22, MclRGB(255, 255, 255));
    TDesTransition description;
    Samples& samples = Collected()["description block"][effect];
    for (auto _ : state)
        Timed(state, samples, [&] {
            description.Animate(page.get(), frame.get(), Description, font, DescriptionBox, 4, effect,
                                DescriptionFrames, 1);
        });
}

void BM_BackcoverFrame(benchmark::State& state) {
    textfx::Image page = Page(), frame = Frame();
    const TTempletFont font = Font(-36, MclRGB(255, 255, 255));
    TBackcoverTransition back;
    Samples& samples = Collected()["back cover"][0];
    int index = 0;
    for (auto _ : state) {
        index = index % BackcoverFrames + 1;
        Timed(state, samples, [&] {
            back.Animate(page.get(), frame.get(), 1, index, BackcoverFrames, {100, 150, 700, 450}, 3, font,
                         38000, QStringLiteral("Anna Lindqvist"), Title);
        });
    }
}

void Register() {
    for (int effect = 0; effect <= 10; ++effect) {
        if (effect == 1)
            continue; // random: one of the others
        benchmark::RegisterBenchmark("BM_TitleFrame", BM_TitleFrame)
            ->Arg(effect)
            ->UseManualTime()
            ->Iterations(300);
        benchmark::RegisterBenchmark("BM_DescriptionFrame", BM_DescriptionFrame)
            ->Arg(effect)
            ->UseManualTime()
            ->Iterations(300);
        benchmark::RegisterBenchmark("BM_TitleFirstFrame", BM_TitleFirstFrame)
            ->Arg(effect)
            ->UseManualTime()
            ->Iterations(40);
        benchmark::RegisterBenchmark("BM_DescriptionFirstFrame", BM_DescriptionFirstFrame)
            ->Arg(effect)
            ->UseManualTime()
            ->Iterations(40);
    }
    benchmark::RegisterBenchmark("BM_BackcoverFrame", BM_BackcoverFrame)->UseManualTime()->Iterations(1000);
}

// Per group: the median frame of every effect, and the slowest of those against the goal.
void PrintSummary() {
    struct Group {
        const char* key;
        const char* what;
        double goal;
    };
    const Group groups[] = {{"title", "title frame", 2.0},
                            {"description", "description frame", 3.0},
                            {"title block", "title first frame (block building)", 10.0},
                            {"description block", "description first frame (block building)", 10.0},
                            {"back cover", "back cover frame", 3.0}};
    std::printf("\nMedian per frame, 800x600 page into a 720x480 frame (ms; wall / process CPU):\n");
    for (const Group& g : groups) {
        const auto found = Collected().find(g.key);
        if (found == Collected().end())
            continue;
        double worstWall = 0, worstCpu = 0;
        int worstEffect = 0;
        std::printf("%s:\n", g.what);
        for (const auto& [effect, s] : found->second) {
            const double wall = Median(s.wall), cpu = Median(s.cpu);
            std::printf("  effect %2d  %7.3f / %7.3f\n", effect, wall, cpu);
            if (wall > worstWall) {
                worstWall = wall;
                worstCpu = cpu;
                worstEffect = effect;
            }
        }
        std::printf(
            "  slowest (effect %d): wall %.3f ms = %.2f x goal, cpu %.3f ms = %.2f x goal (goal %.0f ms)\n",
            worstEffect, worstWall, worstWall / g.goal, worstCpu, worstCpu / g.goal, g.goal);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Register();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
