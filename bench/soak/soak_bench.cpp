// Soak benchmark: a large album through the desktop program's own paths.
//
//   bench_soak PHOTOS WORK_PARENT [PHOTO_FOLDER]
//
// An album of PHOTOS photos (the generated 6000x4000 bench photos in turn, each under a
// name of its own, so no picture is found in a cache by its name) is
//   1. opened in the main window, as File/Open does;
//   2. shown: the thumbnail strip is scrolled a screen at a time, each screen waited
//      for, until every thumbnail is drawn;
//   3. exported to DVD (NTSC, 4:3, the bundled template) through the export wizard that
//      the main window's Export command opens, and kept as the wizard's disc image.
// Each step prints its wall and processor time (children included), the peak resident
// memory of this process during the step and the longest event-loop stall. Then lsdvd
// must find one title as long as the movie whose chapters (at most 99) reach its end.
// All is made in a fresh folder under WORK_PARENT and deleted at the end; the photos
// (PHOTO_FOLDER, default WORK_PARENT/bench-photos) are kept for later runs.
// bench/soak/run runs it at two sizes and prints the time per photo and the ratio.
#include "app/options.h"
#include "common/bench_photos.h"
#include "common/cpu_seconds.h"
#include "common/event_pump.h"
#include "common/stall_meter.h"
#include "dvd_title.h"
#include "model/album.h"
#include "model/album_recovery.h"
#include "model/work_list.h"
#include "movie/movie_estimate.h"
#include "platform/mcl/mcl_encoder.h"
#include "ui/widgets/enquire_script.h"
#include "ui/widgets/frm_enquire.h"
#include "ui/export_wizard/frm_export.h"
#include "ui/main_window/frm_main.h"
#include "ui/main_window/photo_list.h"
#include "ui/main_window/photo_list_model.h"
#include "ui/main_window/photo_list_view.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int kDistinctPhotos = 20;

// Processor seconds of this process and of its children that have ended (dvdauthor,
// genisoimage).
double ProcessorSeconds() {
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    return CpuSeconds() + double(children.ru_utime.tv_sec + children.ru_stime.tv_sec) +
           (children.ru_utime.tv_usec + children.ru_stime.tv_usec) / 1e6;
}

// The peak resident memory starts again from the present (Linux: clear_refs 5).
void ResetPeakMemory() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

double PeakMemoryMegabytes() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

struct StepFigures {
    QString name;
    double wall = 0, processor = 0, peakMb = 0, stallMs = 0;
};

// Measures one step: wall and processor time, peak memory and the longest stall.
class Step {
public:
    Step(const char* name, StallMeter& meter) : meter_(meter) {
        figures_.name = QString::fromLatin1(name);
        ResetPeakMemory();
        meter_.Start();
        processor_ = ProcessorSeconds();
        wall_.start();
    }
    // longestStallMs: the step's longest stall when the meter was started again within it.
    StepFigures Stop(double longestStallMs = -1) {
        figures_.wall = wall_.nsecsElapsed() / 1e9;
        figures_.processor = ProcessorSeconds() - processor_;
        figures_.peakMb = PeakMemoryMegabytes();
        figures_.stallMs = std::max(longestStallMs, meter_.LongestMs());
        meter_.Stop();
        std::printf("step %-10s wall %8.2f s, processor %8.2f s, peak RSS %7.1f MB, longest stall %8.1f ms\n",
                    qPrintable(figures_.name), figures_.wall, figures_.processor, figures_.peakMb,
                    figures_.stallMs);

        std::fflush(stdout);
        return figures_;
    }

private:
    StallMeter& meter_;
    StepFigures figures_;
    QElapsedTimer wall_;
    double processor_ = 0;
};

// A settings store whose folders all exist, so the start-up opens no dialog; the
// templates are the bundled ones.
void PrepareStore(const QTemporaryDir& dir) {
    TOptions::SetStoreFile(dir.filePath(QStringLiteral("Pictavo.conf")));
    TAlbumRecovery::SetFolder(dir.filePath(QStringLiteral("Recovery")));
    TOptions options;
    for (const char* name : {"Album", "Temp", "Output", "Function"})
        QDir().mkpath(dir.filePath(QString::fromLatin1(name)));
    options.SetTempletPath(QStringLiteral(PICTAVO_BENCH_TEMPLETS));
    options.SetAlbumPath(dir.filePath(QStringLiteral("Album")));
    options.SetTempPath(dir.filePath(QStringLiteral("Temp")));
    options.SetOutputPath(dir.filePath(QStringLiteral("Output")));
    options.SetFunctionPath(dir.filePath(QStringLiteral("Function")));
    options.Save();
}

// The album file: the bench photos in turn, each linked under a name of its own.
QString WriteAlbum(const QTemporaryDir& dir, const QStringList& photos, int count) {
    const QString folder = dir.filePath(QStringLiteral("Photos"));
    QDir().mkpath(folder);
    TAlbum album(QStringLiteral("Soak"), QStringLiteral("Bench"), 0, 0);
    album.Description = QStringLiteral("%1 camera photos").arg(count);
    for (int i = 0; i < count; ++i) {
        const QString source = photos[i % photos.size()];
        const QString link = QStringLiteral("%1/photo%2.jpg").arg(folder).arg(i, 4, 10, QLatin1Char('0'));
        if (::link(QFile::encodeName(source).constData(), QFile::encodeName(link).constData()) != 0 &&
            !QFile::link(source, link))
            throw std::runtime_error("cannot link " + link.toStdString());
        album.AddPhoto(link);
    }
    const QString file = dir.filePath(QStringLiteral("Album/soak.abm"));
    album.SaveToFile(file);
    return file;
}

// The rows the strip shows now.
std::pair<int, int> ShownRows(TPhotoListView* view) {
    const QRect area = view->viewport()->rect();
    const int rows = view->model()->rowCount();
    const QModelIndex first = view->indexAt(QPoint(area.left() + 1, area.center().y()));
    const QModelIndex last = view->indexAt(QPoint(area.right() - 1, area.center().y()));
    return {first.isValid() ? first.row() : 0, last.isValid() ? last.row() : rows - 1};
}

struct ExportResult {
    QString movie;
    QString image;
    double movieWall = 0;
    double imageWall = 0;
    double movieStallMs = 0;
    double imageStallMs = 0;
    // What the wizard showed when each longest stall ended.
    QString movieStallAt, imageStallAt;
    QString warning;
    QList<EnquireScript::Question> asked;
};

// Walks the wizard the Export command opened (modal) to a DVD, makes the movie, then
// saves the disc image, and closes it.
void DriveWizard(TfrmExport& w, const QString& image, StallMeter& meter, ExportResult& result) {
    w.btnStep0Next->click();
    w.btnStep1Next->click();
    w.rdbDVD->click();
    w.btnSetp2Next->click();
    w.rdbNTSC->click();
    w.rdbDVD43->click();
    w.btnStep3DVDNext->click();
    w.btnSetp4Next->click();
    if (!w.labSumWarning->isHidden())
        result.warning = w.labSumWarning->text();
    EnquireScript script;
    QElapsedTimer clock;
    clock.start();
    w.btnExport->click(); // the movie, then the search for a writer
    result.movieWall = clock.nsecsElapsed() / 1e9;
    result.movieStallMs = meter.LongestMs();
    result.movieStallAt = meter.WhereText();
    result.movie = w.ImageMovie;
    if (w.btnSaveImage->isEnabled()) {
        w.AskImageFile = [&](const QString&, const QString&) { return image; };
        meter.Start();
        clock.restart();
        w.btnSaveImage->click();
        result.imageWall = clock.nsecsElapsed() / 1e9;
        result.imageStallMs = meter.LongestMs();
        result.imageStallAt = meter.WhereText();
        result.image = image;
    }
    result.asked = script.asked;
    w.close();
}

int Fail(const QString& why) {
    std::printf("FAILED: %s\n", qPrintable(why));
    std::fflush(stdout);
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_soak PHOTOS WORK_PARENT [PHOTO_FOLDER]\n");
        return 2;
    }
    const int count = std::max(1, atoi(argv[1]));
    const QString parent = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    const QString photoFolder =
        argc > 3 ? QString::fromLocal8Bit(argv[3]) : QDir(parent).filePath(QStringLiteral("bench-photos"));
    if (GenerateBenchPhotos(photoFolder, kDistinctPhotos) != 0)
        return 1;
    const QStringList photos = BenchPhotos(photoFolder);
    if (photos.isEmpty())
        return Fail(QStringLiteral("no photos in ") + photoFolder);

    QDir().mkpath(parent);
    QTemporaryDir work(QDir(parent).filePath(QStringLiteral("soak-XXXXXX")));
    if (!work.isValid())
        return Fail(QStringLiteral("cannot make a work folder in ") + parent);
    PrepareStore(work);
    QString albumFile;
    try {
        albumFile = WriteAlbum(work, photos, count);
    } catch (const std::exception& e) {
        return Fail(QString::fromStdString(e.what()));
    }
    std::printf("album of %d photos (%d distinct 6000x4000 JPEGs in turn), work folder %s\n", count,
                int(photos.size()), qPrintable(work.path()));

    TfrmMain main;
    main.resize(1024, 700);
    main.show();
    Pump(20000, [&] { return main.StartedUp(); });
    if (!main.StartedUp())
        return Fail(QStringLiteral("the main window did not start up"));
    // The album counts as changed once opened; nothing is to be saved at the end.
    struct Unchanged {
        TfrmMain& main;
        ~Unchanged() { main.WorkList->ClearModified(); }
    } unchanged{main};
    StallMeter meter;
    QList<StepFigures> steps;

    // 1. Open.
    Step opening("open", meter);
    main.OpenAlbumFile(albumFile);
    QApplication::processEvents();
    steps.append(opening.Stop());
    TAlbum* album = main.ShownAlbum();
    if (!album || album->PhotoCount() != count)
        return Fail(QStringLiteral("the album did not open with its %1 photos").arg(count));

    // 2. Every thumbnail drawn, a screen at a time.
    Step thumbnails("thumbnails", meter);
    TPhotoListModel* model = main.PhotoList->Model();
    TPhotoListView* view = main.lstPhotos;
    const auto screenDone = [&] {
        const auto [first, last] = ShownRows(view);
        for (int r = first; r <= last; ++r)
            if (model->StateOf(r) == TPhotoListModel::State::Loading)
                return false;
        return true;
    };
    QScrollBar* bar = view->horizontalScrollBar();
    for (;;) {
        Pump(120000, screenDone);
        if (bar->value() >= bar->maximum())
            break;
        bar->setValue(bar->value() + view->viewport()->width());
    }
    steps.append(thumbnails.Stop());
    int shown = 0;
    for (int r = 0; r < model->rowCount(); ++r)
        shown += model->StateOf(r) == TPhotoListModel::State::Shown;
    std::printf("thumbnails drawn: %d of %d\n", shown, model->rowCount());
    if (shown != count)
        return Fail(QStringLiteral("%1 of %2 thumbnails were not drawn").arg(count - shown).arg(count));

    // 3. Export to DVD. The movie, its DVD-Video folder and the image each take the
    // movie's size in the work folder.
    const std::int64_t estimate = EstimatedMovieBytes(*album, MclPresetDvd, MclTvNtsc);
    const std::int64_t room = QStorageInfo(work.path()).bytesAvailable();
    std::printf("movie planned: %.1f min, estimated %.0f MB; free in the work folder: %.0f MB\n",
                PlannedMovieSeconds(*album) / 60, estimate / 1e6, room / 1e6);
    if (room < 3 * estimate + (std::int64_t(1) << 30))
        return Fail(QStringLiteral("the work folder %1 needs about %2 MB free for the movie, its DVD-Video "
                                   "folder and the image")
                        .arg(work.path())
                        .arg(3 * estimate / 1000000 + 1000));
    const QString image = work.filePath(QStringLiteral("Output/soak.iso"));
    ExportResult result;
    QTimer finder;
    finder.setInterval(10);
    QObject::connect(&finder, &QTimer::timeout, [&] {
        auto* wizard = qobject_cast<TfrmExport*>(QApplication::activeModalWidget());
        if (!wizard)
            return;
        finder.stop();
        meter.Where = [wizard] {
            return wizard->labStatus->text() + QStringLiteral(" | ") + wizard->labS->text();
        };
        DriveWizard(*wizard, image, meter, result);
    });
    Step exportStep("export", meter);
    finder.start();
    main.btnExprotClick();
    steps.append(exportStep.Stop(result.movieStallMs));
    std::printf("  movie %.2f s (longest stall %.1f ms), disc image %.2f s (longest stall %.1f ms)\n",
                result.movieWall, result.movieStallMs, result.imageWall, result.imageStallMs);
    std::printf("  the longest stalls ended at: movie [%s], disc image [%s]\n",
                qPrintable(result.movieStallAt), qPrintable(result.imageStallAt));
    if (!result.warning.isEmpty())
        std::printf("  the summary warned: %s\n", qPrintable(result.warning));
    for (const auto& q : result.asked)
        std::printf("  message: %s\n", qPrintable(QString(q.message).replace(QStringLiteral("\r\n"), " ")));
    if (result.image.isEmpty() || !QFileInfo(image).isFile())
        return Fail(QStringLiteral("no disc image was made"));
    const double movieBytes = double(QFileInfo(result.movie).size());
    std::printf("  movie file %.0f MB, disc image %.0f MB\n", movieBytes / 1e6,
                QFileInfo(image).size() / 1e6);
    std::printf("  size estimate: %lld bytes against %.0f made (estimate / real %.3f)\n",
                static_cast<long long>(estimate), movieBytes,
                movieBytes > 0 ? double(estimate) / movieBytes : 0.0);

    // The figures the run script compares between two sizes.
    double allWall = 0, allProcessor = 0;
    for (const StepFigures& s : steps) {
        std::printf("per photo %s: wall %.3f ms, processor %.3f ms\n", qPrintable(s.name),
                    1000 * s.wall / count, 1000 * s.processor / count);
        allWall += s.wall;
        allProcessor += s.processor;
    }
    std::printf("per photo all: wall %.3f ms, processor %.3f ms\n", 1000 * allWall / count,
                1000 * allProcessor / count);

    // The disc as a player sees it.
    const double movieSeconds = MovieSeconds(result.movie);
    const DvdTitles dvd = ReadDvdTitles(image);
    if (!dvd.error.isEmpty())
        return Fail(dvd.error);
    std::printf("DVD: %d title(s); title 1: %.1f s (%.1f min), %d chapters, last chapter starts at %.1f s "
                "(%.1f %% into the title); the movie file lasts %.1f s (%.1f min)\n",
                dvd.titles, dvd.seconds, dvd.seconds / 60, dvd.chapters, dvd.lastChapterStart,
                dvd.seconds > 0 ? 100 * dvd.lastChapterStart / dvd.seconds : 0.0, movieSeconds,
                movieSeconds / 60);
    QStringList faults;
    if (dvd.titles != 1)
        faults << QStringLiteral("%1 titles instead of one").arg(dvd.titles);
    if (dvd.chapters < 1 || dvd.chapters > 99)
        faults << QStringLiteral("%1 chapters").arg(dvd.chapters);
    if (count >= 99 && dvd.chapters != 99)
        faults << QStringLiteral("%1 chapters for %2 photos (99 expected)").arg(dvd.chapters).arg(count);
    if (movieSeconds <= 0 || std::abs(dvd.seconds - movieSeconds) > 0.02 * movieSeconds)
        faults << QStringLiteral("the title lasts %1 s, the movie %2 s").arg(dvd.seconds).arg(movieSeconds);
    if (dvd.lastChapterStart < 0.9 * dvd.seconds)
        faults << QStringLiteral("the chapters stop at %1 s of a %2 s title: chapter skipping does not reach "
                                 "the last tenth of the movie")
                      .arg(dvd.lastChapterStart)
                      .arg(dvd.seconds);
    if (!faults.isEmpty())
        return Fail(faults.join(QStringLiteral("; ")));
    std::printf("DVD check passed\n");
    return 0;
}
