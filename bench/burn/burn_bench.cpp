// DVD recording throughput. The same DVD-Video folder becomes an image file twice per
// round: once by genisoimage alone (-o FILE), once through the burning library onto a
// file drive (genisoimage streamed through a pipe into libburn). Prints the wall-clock
// median of each, MB/s and the ratio; the streamed path should cost little over the
// tool writing the file itself.
//
// Usage: bench_burn [seconds of movie] [rounds]    (needs ffmpeg, dvdauthor, genisoimage)
#include "common/median.h"
#include "platform/starburn/starburn.h"
#include "platform/starburn/starburn_backend.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Returns true only if the program exited normally with code 0 within 600 s; a failed start, a
// crash or a timeout gives false. An empty env leaves the child with the inherited environment.
bool Run(const QString& program, const QStringList& args, const QProcessEnvironment& env = {}) {
    QProcess p;
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    p.start(program, args);
    return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Uses the steady clock, so a change of system time cannot skew a round.
double Seconds(const std::chrono::steady_clock::time_point& start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Ignore(std::uint8_t, void*, void*, void*) {}
std::uint8_t LastAddress[5];
// Keeps the five bytes special1 points to for each device found; when there are several, the last
// one wins. Bytes 1 to 4 go to the drive creation below.
void Remember(std::uint8_t reason, void*, void* special1, void*) {
    if (reason == STARBURN_REASON_DEVICE_FOUND)
        std::copy_n(static_cast<const std::uint8_t*>(special1), 5, LastAddress);
}

// The library path: probe, open the file drive, make the image object, record.
bool Burn(const QString& videoTs, const QString& iso) {
    // Sets up one stdio: drive naming the output image, so the search below finds that file as its
    // device.
    starburn::UseRealBackend({"stdio:" + iso.toStdString()});
    // ok is true only if startup succeeded and at least one device was reported, which also fills
    // LastAddress through Remember.
    bool ok = StarBurn_UpStartEx() == STARBURN_OK &&
              StarBurn_FindDevice(STARBURN_DEVICE_TYPE_CDVD, 0, Remember, nullptr) > 0;
    STARBURN_DEVICE device = nullptr;
    STARBURN_IMAGE image = nullptr;
    char text[STARBURN_TEXT_SIZE] = {};
    ok = ok && StarBurn_CdvdBurnerGrabber_Create(&device, text, sizeof text, nullptr, nullptr, Ignore,
                                                 nullptr, LastAddress[1], LastAddress[2], LastAddress[3],
                                                 LastAddress[4], 0) == STARBURN_OK;
    ok = ok && StarBurn_DVDVideo_Create(&image, videoTs.toUtf8().constData(), 1, text, sizeof text, nullptr,
                                        "Pictavo DVD", "P", "A", 2026, 1, 1, 0, 0, 0, 0) == STARBURN_OK;
    if (ok) {
        STARBURN_TREE tree = nullptr;
        StarBurn_DVDVideo_GetTreePointer(image, &tree);
        ok = StarBurn_CdvdBurnerGrabber_TrackAtOnceFromTree(device, text, sizeof text, nullptr, nullptr, tree,
                                                            1, 0, 0, 1, 5) == STARBURN_OK;
    }
    if (!ok)
        std::fprintf(stderr, "recording failed: %s\n", text);
    // Cleanup runs after success or failure alike; DownShut pairs with UpStartEx, so each round
    // starts the library afresh.
    StarBurn_DVDVideo_Destroy(image);
    StarBurn_Destroy(&device);
    StarBurn_DownShut();
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Defaults are 60 seconds and 3 rounds; values below 1, including non-numbers that atoi reads
    // as 0, become 1.
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    // The folder and every file in it are removed when dir leaves scope, also on the early
    // returns.
    QTemporaryDir dir;
    const QString movie = dir.filePath(QStringLiteral("movie.mpg"));
    const QString work = dir.filePath(QStringLiteral("work"));
    std::printf("making a %d s DVD movie and its DVD-Video folder...\n", seconds);
    // Per-frame noise keeps the picture from compressing away, and equal minimum, maximum and
    // target rates hold video near 8000 kbit/s, so the image grows with the length: 60 s gives
    // about 60 MB.
    if (!Run(QStringLiteral("ffmpeg"),
             {"-v",       "error",
              "-f",       "lavfi",
              "-i",       QStringLiteral("testsrc=duration=%1:size=720x576:rate=25").arg(seconds),
              "-f",       "lavfi",
              "-i",       QStringLiteral("sine=duration=%1").arg(seconds),
              "-vf",      "noise=alls=60:allf=t",
              "-target",  "pal-dvd",
              "-b:v",     "8000k",
              "-minrate", "8000k",
              "-maxrate", "8000k",
              "-bufsize", "1835k",
              movie})) {
        std::fprintf(stderr, "ffmpeg failed\n");
        return 1;
    }
    auto env = QProcessEnvironment::systemEnvironment();
    // dvdauthor reads VIDEO_FORMAT for its default video standard.
    env.insert(QStringLiteral("VIDEO_FORMAT"), QStringLiteral("PAL"));
    // The first call adds the movie as a title; the second writes the table of contents over the
    // titles already in work.
    if (!Run(QStringLiteral("dvdauthor"), {"-o", work, "-t", "-f", movie}, env) ||
        !Run(QStringLiteral("dvdauthor"), {"-o", work, "-T"}, env)) {
        std::fprintf(stderr, "dvdauthor failed\n");
        return 1;
    }
    QDir().mkpath(work + "/AUDIO_TS");

    std::vector<double> tool, library;
    double megabytes = 0;
    for (int round = 0; round < rounds; ++round) {
        const QString plain = dir.filePath(QStringLiteral("plain.iso"));
        const QString burned = dir.filePath(QStringLiteral("burned.iso"));
        QFile::remove(plain);
        QFile::remove(burned);
        auto start = std::chrono::steady_clock::now();
        if (!Run(QStringLiteral("genisoimage"),
                 {"-dvd-video", "-udf", "-quiet", "-V", "Pictavo DVD", "-o", plain, work})) {
            std::fprintf(stderr, "genisoimage failed\n");
            return 1;
        }
        tool.push_back(Seconds(start));
        start = std::chrono::steady_clock::now();
        if (!Burn(work + "/VIDEO_TS/", burned))
            return 1;
        library.push_back(Seconds(start));
        // The size of the last round's library image serves both rate lines, so both MB/s figures
        // describe the same amount of data.
        megabytes = QFileInfo(burned).size() / 1048576.0;
    }
    // A ratio above 1 means the streamed path is slower: medians of 2.0 s and 2.2 s give 1.10.
    const double t = Median(tool), l = Median(library);
    std::printf("image %.1f MB, median of %d rounds\n", megabytes, rounds);
    std::printf("  genisoimage -o FILE      %7.3f s  %7.1f MB/s\n", t, megabytes / t);
    std::printf("  library onto file drive  %7.3f s  %7.1f MB/s\n", l, megabytes / l);
    std::printf("  ratio library / tool     %7.2f\n", l / t);
    return 0;
}
