// Whole-export benchmark.
//
//   bench_export --generate FOLDER COUNT [WIDTH HEIGHT]
//       writes COUNT textured JPEG photos (default 6000x4000) into FOLDER
//   bench_export --export FOLDER PHOTOS TEMPLATE.so [--preset dvd|dvd-pal|dvd-wide|dvd-pal-wide|svcd|vcd|
//                 mpeg1|mpeg2|mp4|mp4-720|mp4-1080]
//       exports an album of PHOTOS photos (the generated ones, in turn) with the template
//       (DVD NTSC unless a preset is named; the 800x600 files for computers with mpeg1 and
//       mpeg2), then encodes the same number of frames with a bare single-thread
//       libavcodec loop (the same settings, silence for sound) and prints wall and
//       processor times, frames per second, output seconds per wall second, the ratio to
//       the bare encode, and the process's peak resident memory. --no-bare skips the
//       baseline; the size estimated before the export is printed against the real one. --keep FILE keeps the
//       movie there (bench/export/compare_movie judges two of them); the effects come from a fixed seed, so
//       two runs draw the same frames.
//
// The photos are generated in a process of their own, so that drawing them does not
// count in the export's peak memory.
#include "app/heap_tuning.h"
#include "app/random.h"
#include "common/bare_encode.h"
#include "common/bench_photos.h"
#include "common/cpu_seconds.h"
#include "model/album.h"
#include "movie/movie_estimate.h"
#include "movie/mpeg_creater.h"
#include "platform/mcl/encoder_preset.h"
#include "templet/templet.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <sys/resource.h>
#include <vector>
extern "C" {
#include <libavformat/avformat.h>
}

namespace {

double PeakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// The baseline: `frames` frames of the DVD preset, a new picture converted and encoded
// for each, silence encoded alongside, multiplexed into a DVD program stream.
struct BenchPreset {
    const char* name;
    const char* title;
    int preset;
    int aspect;
    bool computer;
    int tv = MclTvNtsc;
};

const BenchPreset Presets[] = {
    {"dvd", "DVD NTSC", MclPresetDvd, MclAspect4x3, false},
    {"dvd-pal", "DVD PAL", MclPresetDvd, MclAspect4x3, false, MclTvPal},
    {"dvd-wide", "DVD 16:9 NTSC", MclPresetDvd, MclAspect16x9, false},
    {"dvd-pal-wide", "DVD 16:9 PAL", MclPresetDvd, MclAspect16x9, false, MclTvPal},
    {"svcd", "SVCD NTSC", MclPresetSvcd, MclAspect4x3, false},
    {"vcd", "VCD NTSC", MclPresetVcd, MclAspect4x3, false},
    {"mpeg1", "MPEG-1 800x600", MclPresetMpeg1, MclAspectComputer, true},
    {"mpeg2", "MPEG-2 800x600", MclPresetMpeg2, MclAspectComputer, true},
    // Runs without the bare baseline (--no-bare): that loop speaks MPEG only.
    {"mp4", "MP4 1024x768 NTSC rate", MclPresetMp4, MclAspectComputer, true},
    {"mp4-720", "MP4 HD 1280x720 NTSC rate", MclPresetMp4Hd720, MclAspectComputer, true},
    {"mp4-1080", "MP4 Full HD 1920x1080 NTSC rate", MclPresetMp4Hd1080, MclAspectComputer, true},
};

const BenchPreset* FindPreset(const QString& name) {
    for (const BenchPreset& p : Presets) {
        if (name == QLatin1String(p.name))
            return &p;
    }
    return nullptr;
}

double BaselineEncode(const BenchPreset& bench, long long frames, const QString& path) {
    const EncoderPreset p = *FindEncoderPreset(bench.preset, bench.tv);
    const QSize size = bench.computer ? QSize(800, 600) : QSize(p.width, p.height);
    std::vector<QImage> images;
    for (int i = 0; i < 8; ++i) {
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient g(0, 0, size.width(), size.height());
        g.setColorAt(0, QColor::fromHsv(i * 40, 200, 220));
        g.setColorAt(1, QColor::fromHsv((i * 40 + 120) % 360, 180, 90));
        painter.fillRect(image.rect(), g);
        images.push_back(image);
    }
    std::vector<int> order(static_cast<std::size_t>(std::max(0LL, frames)));
    for (std::size_t n = 0; n < order.size(); ++n)
        order[n] = static_cast<int>(n % images.size());
    return BareEncode(p, size, size, SampleAspectFor(bench.aspect, size.width(), size.height()), images,
                      order, path)
        .frames;
}

// The video stream's length in frames, as the file says.
long long VideoFrames(const QString& path, double fps) {
    AVFormatContext* ic = nullptr;
    if (avformat_open_input(&ic, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return 0;
    avformat_find_stream_info(ic, nullptr);
    const double seconds = ic->duration > 0 ? ic->duration / double(AV_TIME_BASE) : 0;
    avformat_close_input(&ic);
    return static_cast<long long>(seconds * fps + 0.5);
}

struct CountingLabel : ILabelPort {
    QString text;
    void SetText(const QString& t) override { text = t; }
    QString Text() const override { return text; }
};

int Export(const QString& folder, int photos, const QString& templetFile, bool bare, const BenchPreset& bench,
           const QString& keep) {
    QStringList files = QDir(folder).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        std::fprintf(stderr, "no photos in %s\n", qPrintable(folder));
        return 1;
    }
    QTemporaryDir temp;
    TAlbum album(QStringLiteral("Benchmark"), QStringLiteral("Bench"), 0, 0);
    album.Description = QStringLiteral("Large photos with titles and descriptions.");
    for (int i = 0; i < photos; ++i) {
        album.AddPhoto(folder + QLatin1Char('/') + files[i % files.size()]);
        album.Photos.back()->Name = QStringLiteral("Photo %1").arg(i + 1);
        album.Photos.back()->Description =
            QStringLiteral("A textured picture of 6000 by 4000 pixels, number %1 of %2.")
                .arg(i + 1)
                .arg(photos);
    }
    TTemplet templet(temp.path() + QLatin1Char('/'));
    if (!templet.LoadInfo(templetFile)) {
        std::fprintf(stderr, "%s\n", qPrintable(templet.LastError()));
        return 1;
    }
    const QString movie = temp.path() + QStringLiteral("/bench.mpg");
    CountingLabel frames;
    TMpegCreater creater;
    CurrentCreater = &creater;
    MovieRequest settings;
    settings.album = &album;
    settings.templet = &templet;
    settings.outputFile = movie;
    settings.ports.currentFrameLabel = &frames;
    settings.preset = bench.preset;
    settings.tvStandard = bench.tv;
    settings.aspectRatio = bench.aspect;
    settings.computerSize = bench.computer;
    creater.Configure(settings);

    // The same effects on every run, so that the movies of two builds show the same frames.
    SeedProgramRandom(24);
    QElapsedTimer wall;
    wall.start();
    const double cpu0 = CpuSeconds();
    creater.Prepare();
    const bool ok = creater.Check() && creater.MakeMovie();
    const double exportCpu = CpuSeconds() - cpu0;
    const double exportWall = wall.elapsed() / 1000.0;
    CurrentCreater = nullptr;
    if (!ok) {
        std::fprintf(stderr, "export failed: %s\n", qPrintable(creater.LastError()));
        return 1;
    }
    const double exportRss = PeakRssMegabytes();
    const double fps = creater.FrameRate();
    const long long source = frames.text.toLongLong();
    const long long written = VideoFrames(movie, fps);
    const qint64 bytes = QFileInfo(movie).size();
    if (!keep.isEmpty()) {
        QFile::remove(keep);
        if (!QFile::rename(movie, keep) && !QFile::copy(movie, keep))
            std::fprintf(stderr, "cannot keep the movie as %s\n", qPrintable(keep));
    }
    QFile::remove(movie);

    std::printf("photos %d (6000x4000 JPEG, titles and descriptions), %s, bundled template\n", photos,
                bench.title);
    std::printf("export: wall %.1f s, processor %.1f s, %lld source frames (%.0f per wall second), "
                "%lld written frames = %.1f s of movie (%.2f movie seconds per wall second)\n",
                exportWall, exportCpu, source, source / exportWall, written, written / fps,
                written / fps / exportWall);
    std::printf("movie file: %lld bytes (%.2f MB)\n", static_cast<long long>(bytes), bytes / 1e6);
    // What the export would have been told before it started.
    const std::int64_t estimate = EstimatedMovieBytes(album, bench.preset, bench.tv);
    std::printf("size estimate: %lld bytes against %lld made (estimate / real %.3f)\n",
                static_cast<long long>(estimate), static_cast<long long>(bytes),
                bytes > 0 ? double(estimate) / double(bytes) : 0.0);
    std::printf("peak RSS after the export: %.1f MB\n", exportRss);
    std::fflush(stdout);
    if (!bare)
        return 0;
    wall.restart();
    const double bareCpu = BaselineEncode(bench, written, temp.path() + QStringLiteral("/bare.mpg"));
    const double bareWall = wall.elapsed() / 1000.0;

    std::printf("bare libavcodec encode of %lld frames: wall %.1f s, processor %.1f s\n", written, bareWall,
                bareCpu);
    std::printf("ratio export / bare (%s): processor %.2f, wall %.2f\n", bench.name, exportCpu / bareCpu,
                exportWall / bareWall);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    KeepFrameBlocksOnHeap();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    av_log_set_level(AV_LOG_ERROR);
    const QStringList args = QGuiApplication::arguments();
    try {
        if (args.size() >= 4 && args[1] == QLatin1String("--generate"))
            return GenerateBenchPhotos(args[2], args[3].toInt(), args.size() > 5 ? args[4].toInt() : 6000,
                                       args.size() > 5 ? args[5].toInt() : 4000);
        if (args.size() >= 5 && args[1] == QLatin1String("--export")) {
            const qsizetype at = args.indexOf(QStringLiteral("--preset"));
            const BenchPreset* preset =
                at > 0 && at + 1 < args.size() ? FindPreset(args[at + 1]) : &Presets[0];
            if (!preset) {
                std::fprintf(stderr, "unknown preset %s\n", qPrintable(args[at + 1]));
                return 2;
            }
            const qsizetype keepAt = args.indexOf(QStringLiteral("--keep"));
            const QString keep = keepAt > 0 && keepAt + 1 < args.size() ? args[keepAt + 1] : QString();
            return Export(args[2], std::max(1, args[3].toInt()), args[4],
                          !args.contains(QStringLiteral("--no-bare")), *preset, keep);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "benchmark failed: %s\n", e.what());
        return 1;
    }
    std::fprintf(stderr,
                 "usage: bench_export --generate FOLDER COUNT [W H] | --export FOLDER PHOTOS TEMPLATE.so\n");
    return 2;
}
