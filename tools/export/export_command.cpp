#include "export_command.h"
#include "app/constants.h"
#include "app/options.h"
#include "app/paths.h"
#include "burn/disc_image.h"
#include "burn_command.h"
#include "export_command_line.h"
#include "info_command.h"
#include "interrupt_guard.h"
#include "model/album.h"
#include "export/export_job.h"
#include "templet/templets.h"
#include "terminal_progress.h"
#include <QDir>
#include <QFileInfo>
#include <csignal>
#include <cstdio>
#include <pthread.h>

namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int) {
    interrupted = 1;
}

void Print(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// The folders of the user's options, as the export wizard uses them.
struct Folders {
    QString templet;
    QString temp;
};

// A stored folder that no longer exists (the program was moved, or the folder deleted)
// would open the options dialog in the desktop program; here nobody can answer it, so
// the program's own folder is used instead, with a note.
QString ExistingOr(const QString& stored, const QString& fallback, const char* what) {
    if (FolderExists(stored))
        return stored;
    Print(stderr, QStringLiteral("pictavo-export: the %1 folder %2 does not exist; using %3\n")
                      .arg(QLatin1String(what), stored, fallback));
    return fallback;
}

Folders OptionFolders() {
    TOptions options;
    options.Load();
    return {ExistingOr(options.TempletPath, DefaultTempletPath, "template"),
            ExistingOr(options.TempPath, DefaultTempPath, "temp")};
}

void SearchTemplets(TTemplets& templets, const Folders& folders) {
    templets.Search(folders.templet, folders.temp, nullptr);
    for (const QString& refused : templets.Refused())
        Print(stderr, QStringLiteral("pictavo-export: template left out: %1\n").arg(refused));
}

TTemplet* FindTemplet(const TTemplets& templets, const QString& name) {
    if (name.isEmpty())
        return templets.Items(0);
    for (int i = 0; i < templets.Count(); ++i)
        if (templets.Items(i)->Name == name)
            return templets.Items(i);
    for (int i = 0; i < templets.Count(); ++i)
        if (templets.Items(i)->Name.compare(name, Qt::CaseInsensitive) == 0)
            return templets.Items(i);
    return nullptr;
}

} // namespace

int RunListTemplatesCommand() {
    const Folders folders = OptionFolders();
    TTemplets templets;
    SearchTemplets(templets, folders);
    if (templets.Count() == 0) {
        Print(stderr, QStringLiteral("pictavo-export: no template found in %1\n").arg(folders.templet));
        return 1;
    }
    for (int i = 0; i < templets.Count(); ++i) {
        const TTemplet* t = templets.Items(i);
        Print(stdout,
              QStringLiteral("%1\t%2\n")
                  .arg(t->Name, QString(t->Description).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    }
    return 0;
}

ExportRequest CommandLineRequest(const ExportCommandLine& line, TAlbum* album, const TTemplet* templet,
                                 const QString& tempFolder) {
    ExportRequest request;
    request.album = album;
    request.templet = TempletChoice::Of(templet);
    request.type = line.type;
    request.tvStandard = line.tvStandard;
    request.aspectRatio = line.aspectRatio;
    for (const QString& file : line.music)
        request.music.append(QFileInfo(file).absoluteFilePath());
    request.seed = line.seed;
    request.movieFile =
        QFileInfo(line.outputFile.isEmpty() ? JoinPath(tempFolder, QStringLiteral("Temp.mpg")) : line.outputFile)
            .absoluteFilePath();
    request.workFolder = tempFolder;
    request.forDisc = !line.burnDevice.isEmpty() || !line.discImage.isEmpty();
    // An image is saved (and a Video CD's made) beside the image file asked for.
    if (!line.discImage.isEmpty())
        request.imageFolder = QFileInfo(line.discImage).absolutePath();
    return request;
}

int RunExportCommand(const ExportCommandLine& line) {
    QString reason;
    if (!TAlbum::IsAlbumFile(line.albumFile, &reason)) {
        Print(stderr, QStringLiteral("pictavo-export: %1\n").arg(reason));
        return 1;
    }
    TAlbum album(QString(), QString(), 0, 0);
    album.LoadFromFile(QFileInfo(line.albumFile).absoluteFilePath());
    Print(stderr, MissingPhotosText(album)); // the movie is made without them

    const Folders folders = OptionFolders();
    // The template writes its music there.
    QDir().mkpath(folders.temp);
    TTemplets templets;
    SearchTemplets(templets, folders);
    TTemplet* templet = FindTemplet(templets, line.templet);
    if (!templet) {
        Print(stderr,
              line.templet.isEmpty()
                  ? QStringLiteral("pictavo-export: no template found in %1\n").arg(folders.templet)
                  : QStringLiteral("pictavo-export: no template named \"%1\" in %2 (see --list-templates)\n")
                        .arg(line.templet, folders.templet));
        return 1;
    }

    // A disc is burned from a movie made in the temp folder, as the wizard does, unless
    // the movie file is named.
    const bool imaging = !line.discImage.isEmpty();
    const bool burning = !line.burnDevice.isEmpty() || imaging;
    const OutputFormat& format = FormatOf(line.type);
    const ExportRequest request = CommandLineRequest(line, &album, templet, folders.temp);

    // The job's own checks: music that plays, a disc the movie can fit, room in its folders.
    TExportJob job(request);
    if (const QString refusal = job.Check(); !refusal.isEmpty()) {
        Print(stderr, QStringLiteral("pictavo-export: ") + refusal + QLatin1Char('\n'));
        return 1;
    }

    // Then the device or the image's place: no movie is made for a burner that is not
    // there, or for an image that could not be written.
    const int burnKind = format.BurnKind();
    if (imaging) {
        const QString problem = CheckDiscImageTarget(burnKind, QFileInfo(line.discImage).absoluteFilePath());
        if (!problem.isEmpty()) {
            Print(stderr, QStringLiteral("pictavo-export: ") + problem + QLatin1Char('\n'));
            return 1;
        }
    } else if (burning) {
        const QString problem = CheckBurnDevice(line.burnDevice, burnKind);
        if (!problem.isEmpty()) {
            Print(stderr, QStringLiteral("pictavo-export: ") + problem + QLatin1Char('\n'));
            return 1;
        }
    }

    InterruptGuard guard(OnInterrupt);
    interrupted = 0;
    TerminalProgress progress(stderr);
    ExportPorts ports;
    ports.totalLabel = progress.TotalLabel();
    ports.stepLabel = progress.StepLabel();
    ports.stageLabel = progress.StageLabel();
    ports.totalFramesLabel = progress.TotalFramesLabel();
    ports.currentFrameLabel = progress.CurrentFrameLabel();
    ports.totalBar = progress.TotalBar();
    ports.stepBar = progress.StepBar();
    // The movie is made on the job's thread; Ctrl-C stops it from here.
    job.Start(ports);
    while (!job.Wait(50)) {
        if (interrupted)
            job.Abort();
    }
    const ExportOutcome& outcome = job.Outcome();
    const bool done = outcome.result == ExportOutcome::Result::Made;
    if (done && !burning) {
        // As the wizard does when the file is complete.
        for (IProgressBarPort* bar : {progress.TotalBar(), progress.StepBar()})
            bar->SetPosition(bar->Max());
    }
    progress.Finish();
    if (outcome.result == ExportOutcome::Result::Aborted || (!done && interrupted)) {
        if (outcome.result != ExportOutcome::Result::Refused && outcome.result != ExportOutcome::Result::NotRun)
            Print(stderr, QStringLiteral("Can not export album to file: ") + request.movieFile + QLatin1Char('\n'));
        Print(stderr, QStringLiteral("pictavo-export: interrupted; nothing was written.\n"));
        return 130;
    }
    if (outcome.result == ExportOutcome::Result::Refused) {
        Print(stderr, QStringLiteral("Error find in the progress, please check your photo file(s).\n"));
        if (!outcome.error.isEmpty())
            Print(stderr, outcome.error + QLatin1Char('\n'));
        return 1;
    }
    for (const QString& note : outcome.notes)
        Print(stderr, QStringLiteral("pictavo-export: %1\n").arg(note));
    if (!done) {
        Print(stderr, QStringLiteral("Can not export album to file: ") + request.movieFile + QLatin1Char('\n'));
        if (!outcome.error.isEmpty())
            Print(stderr, outcome.error + QLatin1Char('\n'));
        return 1;
    }
    if (burning) {
        BurnRequest burn;
        burn.albumName = album.Name;
        burn.movieFile = request.movieFile;
        burn.device = line.burnDevice;
        burn.workFolder = folders.temp;
        burn.kind = burnKind;
        burn.preset = format.preset;
        burn.totalStart = outcome.totalBarAfterMovie;
        if (imaging)
            return RunDiscImage(burn, QFileInfo(line.discImage).absoluteFilePath());
        return RunBurn(burn);
    }
    Print(stdout, QStringLiteral("The album: ") + album.Name + QStringLiteral(" has been exported to ") +
                      request.movieFile + QLatin1Char('\n'));
    return 0;
}
