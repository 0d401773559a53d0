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
#include "movie/movie_estimate.h"
#include "movie/mpeg_creater.h"
#include "platform/mcl/music_feed.h"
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

// The creator's reference is set for exactly as long as the creator lives.
class CurrentCreaterScope {
public:
    explicit CurrentCreaterScope(TMpegCreater* creater) { CurrentCreater = creater; }
    ~CurrentCreaterScope() { CurrentCreater = nullptr; }
};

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

int RunExportCommand(const ExportCommandLine& line) {
    QString reason;
    if (!TAlbum::IsAlbumFile(line.albumFile, &reason)) {
        Print(stderr, QStringLiteral("pictavo-export: %1\n").arg(reason));
        return 1;
    }
    TAlbum album(QString(), QString(), 0, 0);
    album.LoadFromFile(QFileInfo(line.albumFile).absoluteFilePath());
    Print(stderr, MissingPhotosText(album)); // the movie is made without them

    // A disc whose movie will not fit is refused before anything is made.
    const bool imaging = !line.discImage.isEmpty();
    const bool burning = !line.burnDevice.isEmpty() || imaging;
    const std::int64_t estimate = EstimatedMovieBytes(album, line.settings.preset, line.settings.tvStandard);
    if (burning) {
        if (const QString refusal = DiscSizeRefusal(estimate, line.settings.preset); !refusal.isEmpty()) {
            Print(stderr, QStringLiteral("pictavo-export: ") + refusal + QLatin1Char('\n'));
            return 1;
        }
    }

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
    // the movie file is named. The device is checked first: no movie is made for a
    // burner that is not there.
    const int burnKind = BurnKindForType(line.type);
    if (imaging) {
        // No movie is made for an image that could not be written there.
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
    // Music named for this export must play; no movie is made with a file that cannot.
    QStringList music;
    for (const QString& file : line.music) {
        const QString path = QFileInfo(file).absoluteFilePath();
        double seconds = 0;
        QString why;
        if (!MusicFeed::Probe(path, &seconds, &why)) {
            Print(stderr, QStringLiteral("pictavo-export: the music file \"%1\" cannot be played: %2\n").arg(path, why));
            return 1;
        }
        music.append(path);
    }
    const QString output =
        QFileInfo(line.outputFile.isEmpty() ? JoinPath(folders.temp, QStringLiteral("Temp.mpg"))
                                            : line.outputFile)
            .absoluteFilePath();
    // No movie is started that its folders cannot hold: a DVD is authored in the temp
    // folder; a Video CD's image is made beside the image file asked for, or for a burn
    // in the burner's temporary folder.
    const bool cdImage = burning && (burnKind == 0 || burnKind == 1);
    const QString cdImageFolder = !cdImage ? QString()
                                  : imaging ? QFileInfo(line.discImage).absolutePath()
                                            : TBurnDevices::CdImageFolder();
    const QString spaceProblem =
        MovieSpaceProblem(estimate, output, burning && burnKind == 2 ? folders.temp : QString(), cdImageFolder);
    if (!spaceProblem.isEmpty()) {
        Print(stderr, QStringLiteral("pictavo-export: ") + spaceProblem + QLatin1Char('\n'));
        return 1;
    }
    InterruptGuard guard(OnInterrupt);
    interrupted = 0;
    TerminalProgress progress(stderr);
    TMpegCreater creater;
    CurrentCreaterScope scope(&creater);
    creater.Album = &album;
    creater.Templet = templet;
    creater.TotalLabel = progress.TotalLabel();
    creater.StepLabel = progress.StepLabel();
    creater.TotalBar = progress.TotalBar();
    creater.StepBar = progress.StepBar();
    creater.AbortButton = progress.AbortButton();
    creater.StageLabel = progress.StageLabel();
    creater.TotalFramesLabel = progress.TotalFramesLabel();
    creater.CurrentFrameLabel = progress.CurrentFrameLabel();
    creater.OutputFile = output;
    creater.Preset = line.settings.preset;
    creater.TvStandard = line.settings.tvStandard;
    creater.AspectRatio = line.settings.aspectRatio;
    creater.ComputerSize = line.settings.computerSize;
    creater.MusicFiles = music;

    // Ctrl-C presses the abort button, and the question it asks is answered Yes.
    const MovieEnquireHandler previous =
        SetMovieEnquireHandler([](const QString&, int, int) { return TMpegCreater::AnswerYes; });
    progress.OnUpdate = [&progress] {
        if (interrupted)
            progress.AbortButton()->Click();
    };
    const auto stopped = [&] {
        progress.Finish();
        SetMovieEnquireHandler(previous);
        Print(stderr, QStringLiteral("pictavo-export: interrupted; nothing was written.\n"));
        return 130;
    };

    creater.Prepare();
    if (interrupted)
        return stopped();
    if (!creater.Check()) {
        progress.Finish();
        SetMovieEnquireHandler(previous);
        Print(stderr, QStringLiteral("Error find in the progress, please check your photo file(s).\n"));
        if (!creater.LastError().isEmpty())
            Print(stderr, creater.LastError() + QLatin1Char('\n'));
        return 1;
    }
    if (interrupted)
        return stopped();
    const bool done = creater.MakeMovie();
    const int totalAfterMovie = progress.TotalBar()->Position();
    if (done && !burning) {
        // As the wizard does when the file is complete.
        for (IProgressBarPort* bar : {progress.TotalBar(), progress.StepBar()})
            bar->SetPosition(bar->Max());
    }
    progress.Finish();
    SetMovieEnquireHandler(previous);
    for (const QString& note : creater.Notes())
        Print(stderr, QStringLiteral("pictavo-export: %1\n").arg(note));
    if (!done) {
        Print(stderr, QStringLiteral("Can not export album to file: ") + output + QLatin1Char('\n'));
        if (interrupted) {
            Print(stderr, QStringLiteral("pictavo-export: interrupted; nothing was written.\n"));
            return 130;
        }
        if (!creater.LastError().isEmpty())
            Print(stderr, creater.LastError() + QLatin1Char('\n'));
        return 1;
    }
    if (burning) {
        BurnRequest request;
        request.albumName = album.Name;
        request.movieFile = output;
        request.device = line.burnDevice;
        request.workFolder = folders.temp;
        request.kind = burnKind;
        request.preset = line.settings.preset;
        request.totalStart = totalAfterMovie;
        if (imaging)
            return RunDiscImage(request, QFileInfo(line.discImage).absoluteFilePath());
        return RunBurn(request);
    }
    Print(stdout, QStringLiteral("The album: ") + album.Name + QStringLiteral(" has been exported to ") +
                      output + QLatin1Char('\n'));
    return 0;
}
