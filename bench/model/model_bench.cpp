// Figures for the album library. Ratios are against a baseline measured in the same run:
//   ReadPicture/cover: "faster" = full decode time / decode time with a 320x240 hint.
//   TurnJpeg/reencoded: "lossless_faster" = re-encoding time / lossless turn time.
//   AlbumLoad/N, AlbumSave/N: time per photo stays flat as albums grow.
#include "model/album.h"
#include "model/pic_file_proc.h"
#include "platform/picture/picture_reader.h"
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
// The scratch folder is a function-local static, so it is made on first use and shared by every
// benchmark; every file written below lives in it until the program exits.
QTemporaryDir& Scratch() {
    static QTemporaryDir dir;
    return dir;
}
QString ScratchFile(const QString& name) {
    return Scratch().path() + "/" + name;
}

// Encodes a gradient with 200 coloured 40x40 squares as a quality-90 JPEG in memory. The
// multipliers spread the squares over the picture: at 4000x3000, square 1 lands at (7919 % 4000,
// 104729 % 3000) = (3919, 2729).
QByteArray CameraJpeg(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, Qt::darkBlue);
    g.setColorAt(1, Qt::yellow);
    p.fillRect(image.rect(), g);
    for (int i = 0; i < 200; ++i)
        p.fillRect((i * 7919) % width, (i * 104729) % height, 40, 40, QColor::fromHsv(i % 360, 200, 200));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.write(image);
    return bytes;
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// The lambda runs only on the first call, which writes the 4000x3000 photo; later calls just
// return the same path.
const QString& BigPhoto() {
    static const QString path = [] {
        const QString p = ScratchFile("big.jpg");
        Write(p, CameraJpeg(4000, 3000));
        return p;
    }();
    return path;
}

// Returns the mean wall time of one call over `runs` calls made back to back, e.g. three calls
// taking 1.5 s in all give 0.5.
double SecondsPer(const std::function<void()>& work, int runs) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i)
        work();
    return timer.nsecsElapsed() / 1e9 / runs;
}

void ReadPictureFull(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadPicture(BigPhoto()));
}
BENCHMARK(ReadPictureFull)->Name("ReadPicture/full_4000x3000")->Unit(benchmark::kMillisecond);

void ReadPictureCover(benchmark::State& state) {
    // The full-decode baseline is taken before the timed loop, so it does not count in this
    // benchmark's own time; if no earlier benchmark has written the photo, the first call here
    // writes it.
    const double full = SecondsPer([] { ReadPicture(BigPhoto()); }, 3);
    QElapsedTimer timer;
    timer.start();
    int64_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadPicture(BigPhoto(), QSize(320, 240)));
        ++n;
    }
    // The loop is timed by its own clock and divided by the iteration count. For example, 0.6 s
    // per full decode against 0.05 s per hinted decode gives faster = 12.
    const double cover = timer.nsecsElapsed() / 1e9 / double(n);
    state.counters["faster"] = full / cover;
}
BENCHMARK(ReadPictureCover)->Name("ReadPicture/cover_320x240")->Unit(benchmark::kMillisecond);

// Turns a 4000x3000 photo (whole blocks: lossless) and a 3999x2999 one (partial edge
// blocks: decoded, turned and encoded again), one clockwise turn each.
double TurnOnce(const QString& path, const QByteArray& original, bool* lossless) {
    // The file is written again on every call because SaveFile overwrites it with the turned
    // picture, so each turn starts from the same unturned bytes; the writing happens before the
    // timer starts.
    Write(path, original);
    TPicFileProc processor;
    QElapsedTimer timer;
    timer.start();
    processor.LoadFile(path);
    processor.Rotate(1, TPicFileProc::ierBilinear);
    processor.SaveFile();
    const double seconds = timer.nsecsElapsed() / 1e9;
    *lossless = processor.LastSaveWasLossless();
    return seconds;
}

void TurnJpeg(benchmark::State& state) {
    // Arg(1) selects the whole-block photo and Arg(0) the one with partial edge blocks.
    const bool whole = state.range(0) == 1;
    // These are statics, so each photo is encoded once per process and shared by both
    // registrations.
    static const QByteArray wholeBlocks = CameraJpeg(4000, 3000);
    static const QByteArray partialBlocks = CameraJpeg(3999, 2999);
    const QString path = ScratchFile("turn.jpg");
    bool lossless = false;
    double total = 0;
    int64_t n = 0;
    for (auto _ : state) {
        const double s = TurnOnce(path, whole ? wholeBlocks : partialBlocks, &lossless);
        // With UseManualTime, the reported time is only what TurnOnce measured: load, turn and
        // save, without the rewrite of the file.
        state.SetIterationTime(s);
        total += s;
        ++n;
    }
    // The counter reflects only the last iteration.
    state.counters["lossless"] = lossless ? 1 : 0;
    // Only the partial-block case gets the ratio. Three lossless turns are done after the loop,
    // and the ratio is mean re-encode time over mean lossless time, e.g. 0.9 s / 0.3 s = 3.
    if (!whole) {
        bool ignored = false;
        double losslessTime = 0;
        for (int i = 0; i < 3; ++i)
            losslessTime += TurnOnce(path, wholeBlocks, &ignored);
        state.counters["lossless_faster"] = (total / double(n)) / (losslessTime / 3);
    }
}
BENCHMARK(TurnJpeg)
    ->Name("TurnJpeg/lossless_4000x3000")
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(TurnJpeg)
    ->Name("TurnJpeg/reencoded_3999x2999")
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Every entry points at the same one-byte file. The 400-character description and the per-photo
// names and descriptions give the saved file text to write and parse.
std::unique_ptr<TAlbum> AlbumOf(int photos) {
    auto album = std::make_unique<TAlbum>("Bench", "Me", 1, 0);
    album->SetDescription(QString("A long description. ").repeated(20));
    const QString picture = ScratchFile("p.jpg");
    Write(picture, "x");
    for (int i = 0; i < photos; ++i) {
        album->AddPhoto(picture);
        album->Photos.back()->SetName(QString("Photo %1").arg(i));
        album->Photos.back()->SetDescription("Seen from the hill at dawn");
    }
    return album;
}

void AlbumLoad(benchmark::State& state) {
    const int photos = int(state.range(0));
    // Each size gets its own file, saved once before the loop, so only loading is timed.
    const QString file = ScratchFile(QString("load%1.abm").arg(photos));
    AlbumOf(photos)->SaveToFile(file);
    for (auto _ : state) {
        // A new album is made on each iteration so that loads never add onto a previous one.
        TAlbum album(QString(), QString(), 0, 0);
        album.LoadFromFile(file);
        benchmark::DoNotOptimize(album.PhotoCount());
    }
    // kIsIterationInvariantRate scales the photo count by iterations over elapsed time, giving
    // photos per second, and kInvert turns that into seconds per photo.
    state.counters["per_photo"] = benchmark::Counter(
        double(photos), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(AlbumLoad)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void AlbumSave(benchmark::State& state) {
    const int photos = int(state.range(0));
    const auto album = AlbumOf(photos);
    const QString file = ScratchFile(QString("save%1.abm").arg(photos));
    // Each iteration overwrites the same file.
    for (auto _ : state)
        album->SaveToFile(file);
    state.counters["per_photo"] = benchmark::Counter(
        double(photos), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(AlbumSave)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    // The offscreen platform lets the QGuiApplication start without a display, and a platform the
    // user has already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object is made before any benchmark runs, since the benchmarks paint and
    // encode images.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
