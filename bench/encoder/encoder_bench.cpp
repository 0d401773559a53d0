// Encoder throughput. The same synthetic pictures go through MclConvert and through a bare
// libavcodec/libavformat loop that uses the same preset settings (colour conversion,
// video and audio encoders, multiplexer), in one run. Prints frames per second of each
// and the ratio of their times; the layer should add at most 10 %.
//
// A second table feeds the pictures the way the movie timeline does (a new picture on
// every third frame, a 3-second still now and then); there the bare loop converts every
// frame it writes, while the encoder reuses pictures that were handed over unchanged.
//
// Usage: bench_encoder [frames] [repeats]
#include "common/bare_encode.h"
#include "common/cpu_seconds.h"
#include "platform/mcl/encoder_preset.h"
#include "platform/mcl/mcl_encoder.h"
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>
extern "C" {
#include <libavutil/log.h>
}

namespace {

constexpr int DistinctPictures = 24;

struct Item {
    int picture; // index into the pictures
    double rate; // hold rate given before it, 0 for one frame
};

QImage Picture(QSize size, int n) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor::fromHsv((n * 15) % 360, 200, 220));
    g.setColorAt(1, QColor::fromHsv((n * 15 + 120) % 360, 180, 90));
    p.fillRect(image.rect(), g);
    for (int i = 0; i < 12; ++i)
        p.fillRect((n * 9 + i * 61) % size.width(), (i * 47) % size.height(), 40, 30,
                   QColor::fromHsv(i * 30, 255, 255));
    return image;
}

// ---- MclConvert --------------------------------------------------------------------

struct Feed {
    HMCLENC encoder = nullptr;
    const std::vector<Item>* items = nullptr;
    std::vector<HMCLIMG> pictures;
};
Feed TheFeed;

void FeedVideo(HMCLSOURCE source, int frameNumber) {
    if (frameNumber >= static_cast<int>(TheFeed.items->size())) {
        MclSourceFinished(TheFeed.encoder);
        return;
    }
    const Item& item = (*TheFeed.items)[frameNumber];
    if (item.rate > 0)
        MclSourceSetFrameRate(TheFeed.encoder, item.rate);
    MclSourceSetImage(source, TheFeed.pictures[item.picture]);
}

double RunMcl(int preset, int tv, int aspect, QSize format, const std::vector<QImage>& images,
              const std::vector<Item>& items, const QString& path) {
    TheFeed.items = &items;
    TheFeed.pictures.clear();
    for (const QImage& image : images) {
        HMCLIMG h = MclImgCreate();
        MclDIBToImg(h, image);
        TheFeed.pictures.push_back(h);
    }
    const double start = CpuSeconds();
    TheFeed.encoder = MclCreate();
    MclVideoSetFileName(TheFeed.encoder, path);
    MclAudioSetFileName(TheFeed.encoder, path);
    MclSetFormatPreset(TheFeed.encoder, preset, tv);
    MclVideoSetAspectRatio(TheFeed.encoder, aspect);
    if (format.isValid())
        MclVideoSetFormat(TheFeed.encoder, format.width(), format.height(), 16);
    MclAssignVideoSource(TheFeed.encoder, FeedVideo);
    const int rc = MclConvert(TheFeed.encoder);
    const QString error = MclGetLastError(TheFeed.encoder);
    MclFree(TheFeed.encoder);
    const double seconds = CpuSeconds() - start;
    for (HMCLIMG h : TheFeed.pictures)
        MclImgFree(h);
    if (rc != 0)
        throw std::runtime_error(error.toStdString());
    return seconds;
}

// ---- scenarios ---------------------------------------------------------------------

struct Row {
    const char* name;
    int preset;
    int tv;
    int aspect;
    QSize format;
};

// The output frames a source sequence becomes, held pictures spread as the encoder does.
std::vector<int> Expand(const std::vector<Item>& items, double fps) {
    std::vector<int> out;
    double position = 0;
    for (const Item& item : items) {
        position += item.rate > 0 ? fps / item.rate : 1.0;
        while (static_cast<long long>(out.size()) < std::llround(position))
            out.push_back(item.picture);
    }
    return out;
}

std::vector<Item> DistinctSequence(int frames) {
    std::vector<Item> items;
    for (int i = 0; i < frames; ++i)
        items.push_back({i % DistinctPictures, 0});
    return items;
}

// Like the movie timeline: a new picture on every third frame, a 3-second still after
// every 90 source frames.
std::vector<Item> TimelineSequence(int frames) {
    std::vector<Item> items;
    for (int i = 0; i < frames; ++i)
        items.push_back({(i / 3) % DistinctPictures, i % 90 == 89 ? 1.0 / 3 : 0});
    return items;
}

void Table(const char* title, const std::vector<Row>& rows, int frames, int repeats, bool timeline,
           const QString& dir) {
    std::printf("\n%s\n", title);
    std::printf("%-26s %8s %8s %12s %12s %8s\n", "format", "source", "written", "Mcl fps", "bare fps",
                "ratio");
    for (const Row& r : rows) {
        const EncoderPreset p = *FindEncoderPreset(r.preset, r.tv);
        const QSize source = r.format.isValid() ? r.format : QSize(p.width, p.height);
        const QSize frame = p.disc ? QSize(p.width, p.height) : source;
        const int shape = p.disc && r.aspect == 1 ? 2 : r.aspect;
        const AVRational sar = SampleAspectFor(shape, frame.width(), frame.height());
        std::vector<QImage> images;
        for (int i = 0; i < DistinctPictures; ++i)
            images.push_back(Picture(source, i));
        const std::vector<Item> items = timeline ? TimelineSequence(frames) : DistinctSequence(frames);
        const std::vector<int> written = Expand(items, av_q2d(p.frameRate));
        const auto bareRun = [&] {
            return BareEncode(p, source, frame, sar, images, written, dir + "/bare.mpg").total;
        };
        const auto mclRun = [&] {
            return RunMcl(r.preset, r.tv, r.aspect, r.format, images, items, dir + "/mcl.mpg");
        };
        bareRun(); // warm-up: first-touch allocations and caches
        mclRun();
        double mcl = 1e30, bare = 1e30;
        for (int k = 0; k < repeats; ++k) {
            // Alternate which goes first, so neither always inherits warm caches.
            if (k % 2) {
                mcl = std::min(mcl, mclRun());
                bare = std::min(bare, bareRun());
            } else {
                bare = std::min(bare, bareRun());
                mcl = std::min(mcl, mclRun());
            }
        }
        const double n = static_cast<double>(written.size());
        std::printf("%-26s %8zu %8zu %12.1f %12.1f %8.3f\n", r.name, items.size(), written.size(), n / mcl,
                    n / bare, mcl / bare);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int frames = argc > 1 ? std::max(30, std::atoi(argv[1])) : 300;
    const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    QTemporaryDir dir;
    const std::vector<Row> rows = {
        {"VCD NTSC", 0, 1, 2, {}},
        {"SVCD NTSC", 1, 1, 2, {}},
        {"DVD NTSC 4:3", 2, 1, 2, {}},
        {"DVD PAL 16:9 from 720x400", 2, 0, 3, QSize(720, 400)},
        {"MPEG-1 800x600", 5, 1, 1, QSize(800, 600)},
        {"MPEG-2 800x600", 6, 1, 1, QSize(800, 600)},
    };
    av_log_set_level(AV_LOG_ERROR);
    std::printf("best of %d runs after a warm-up, processor time; frames per second of written frames;\n"
                "ratio = MclConvert time / bare loop time (goal <= 1.10)\n",
                repeats);
    try {
        Table("Every frame a new picture", rows, frames, repeats, false, dir.path());
        Table("Timeline-like: new picture every 3rd frame, 3 s stills", rows, frames, repeats, true,
              dir.path());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
