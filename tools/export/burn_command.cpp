/*
 * Carries out the command-line disc steps: listing burners, checking a named device, burning a
 * made movie to a VCD, SVCD or DVD, and saving a disc image instead. Each command builds a
 * TBurnDevices and publishes it to the library's notifications through ActiveScope. Burning first
 * goes through ProbeFor, which turns the user's device name into a device index. A Ctrl-C handler
 * installed through InterruptGuard sets a shared flag and cancels recording, and the burn loop and
 * the image step read that flag to report an interruption with exit code 130.
 */
#include "burn_command.h"
#include "burn/burn_devices.h"
#include "burn/disc_image.h"
#include "interrupt_guard.h"
#include "movie/movie_estimate.h"
#include "platform/starburn/starburn.h"
#include "platform/starburn/starburn_backend.h"
#include "terminal_progress.h"
#include <QFileInfo>
#include <QRegularExpression>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <unistd.h>

namespace {

// Set only by OnBurnInterrupt. RunBurn and RunDiscImage clear it after their handler is in place,
// so only a Ctrl-C during the current command counts.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnBurnInterrupt(int) {
    interrupted = 1;
    // This cancels a recording already running. One that has not started yet is cancelled later by
    // the OnUpdate check in ReportOnTerminal.
    StarBurn_CancelRecording();
}

void Print(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // Writes the UTF-8 bytes and flushes at once, so a prompt shows before fgets waits and lines
    // on stdout and stderr keep their order on a shared terminal.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

bool IsPseudoDrive(const QString& device) {
    return device.startsWith(QLatin1String("stdio:"));
}

// A pseudo-drive's file is named by its absolute path, so the name is the same
// wherever the library resolves it.
QString NormalizeDevice(const QString& device) {
    if (!IsPseudoDrive(device))
        return device;
    // mid(6) drops the "stdio:" prefix. Example: "stdio:disc.iso" run from /work becomes
    // "stdio:/work/disc.iso".
    return QStringLiteral("stdio:") + QFileInfo(device.mid(6)).absoluteFilePath();
}

// The real drives, and the pseudo-drive when one is named.
void ChooseBackend(const QString& device) {
    if (IsPseudoDrive(device))
        starburn::UseRealBackend({QFile::encodeName(device).toStdString()});
    else
        starburn::UseRealBackend();
}

// The burner is reached by the library's notifications for exactly as long as it lives.
class ActiveScope {
public:
    // ActiveBurnDevices is cleared when the scope ends, so no notification reaches a burner that
    // has been destroyed. Copying is deleted, so only one scope ever clears it.
    explicit ActiveScope(TBurnDevices* burner) { ActiveBurnDevices = burner; }
    ~ActiveScope() { ActiveBurnDevices = nullptr; }
    ActiveScope(const ActiveScope&) = delete;
    ActiveScope& operator=(const ActiveScope&) = delete;
};

QString Canonical(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so such a name is kept as typed.
    return canonical.isEmpty() ? path : canonical;
}

// The Index of the device DEVICE names, or -1 with the reason in error.
int FindDevice(const TBurnDevices& burner, const QString& device, QString* error) {
    static const QRegularExpression number(QStringLiteral("^\\d+$"));
    // A name made only of digits is taken as a position in the found devices, not as a path. A
    // number past the list, or one too large for toULongLong, gives the error.
    if (number.match(device).hasMatch()) {
        bool ok = false;
        const qulonglong index = device.toULongLong(&ok);
        if (ok && index < burner.Devices.size())
            return burner.Devices[std::size_t(index)].Index;
        *error = QStringLiteral("there is no burn device %1 (see --list-burners)").arg(device);
        return -1;
    }
    // A pseudo-drive is compared by the path after its prefix, a real drive by its canonical path,
    // so a link matches the drive it resolves to. The name as typed is also tried.
    const QString wanted = IsPseudoDrive(device) ? device.mid(6) : Canonical(device);
    for (const TBurnDevice& found : burner.Devices) {
        const QString path = found.DriveLetter;
        if (path == device || path == wanted || (!IsPseudoDrive(path) && Canonical(path) == wanted))
            return found.Index;
    }
    *error = QStringLiteral("there is no burn device %1 (see --list-burners)").arg(device);
    return -1;
}

// The disc tool's failure, unless the movie as made is too big for the disc: then
// what the user needs to know is that.
QString FailureText(const BurnRequest& request, const QString& toolFailure) {
    // MadeMovieFitText is non-empty only when the movie does not fit, and then its text replaces
    // the tool's message.
    const QString fit = MadeMovieFitText(request.movieFile, request.preset);
    return fit.isEmpty() ? toolFailure : QStringLiteral("pictavo-export: ") + fit;
}

QString DiscWord(int kind) {
    // 2 is DVD, 1 is SVCD, and any other kind is VCD.
    return kind == 2 ? QStringLiteral("DVD") : kind == 1 ? QStringLiteral("SVCD") : QStringLiteral("VCD");
}

// Probes silently and finds the device; -1 with the reason when it cannot be used.
int ProbeFor(TBurnDevices& burner, const QString& device, int kind, QString* error) {
    // FindDevices fills burner.Devices. When it fails, its reason is taken from LastError.
    if (!burner.FindDevices()) {
        *error = burner.LastError;
        return -1;
    }
    const int index = FindDevice(burner, device, error);
    if (index < 0)
        return -1;
    const TBurnDevice& found = burner.Devices[std::size_t(index)];
    // A DVD needs a DVD writer, and both CD kinds need a CD writer.
    if (!(kind == 2 ? found.IsDVDWriter() : found.IsCDWriter())) {
        *error = QStringLiteral("the burn device %1 (%2) does not write %3s")
                     .arg(device, found.Name, kind == 2 ? QStringLiteral("DVD") : QStringLiteral("CD"));
        return -1;
    }
    return index;
}

// The wizard's question; y tries again, n gives up. Without a terminal, No.
bool AskToTryAgain(const QString& question) {
    Print(stderr, question + QLatin1Char('\n'));
    // Without a terminal the answer is No, so an unattended run ends instead of waiting on stdin.
    if (!isatty(fileno(stdin))) {
        Print(stderr, QStringLiteral("pictavo-export: no terminal to answer on; taking No.\n"));
        return false;
    }
    for (;;) {
        Print(stderr, QStringLiteral("Try again? [y/n] "));
        char answer[64];
        // End of input or a Ctrl-C counts as No. Any answer other than y, yes, n or no (any case,
        // spaces trimmed) asks again.
        if (!std::fgets(answer, sizeof answer, stdin) || interrupted)
            return false;
        const QString text = QString::fromLocal8Bit(answer).trimmed().toLower();
        if (text == QLatin1String("y") || text == QLatin1String("yes"))
            return true;
        if (text == QLatin1String("n") || text == QLatin1String("no"))
            return false;
    }
}

// The burner shows its steps, bars and log on the terminal. A Ctrl-C that came before the
// recording began is passed on once it runs.
void ReportOnTerminal(TBurnDevices& burner, TerminalProgress& progress) {
    // While the flag is set, each progress update issues the cancel again. This catches a Ctrl-C
    // that came before recording began.
    progress.OnUpdate = [] {
        if (interrupted)
            StarBurn_CancelRecording();
    };
    burner.StatusLabel = progress.StatusLabel();
    burner.StepBar = progress.StepBar();
    burner.TotalBar = progress.TotalBar();
    burner.LogList = progress.LogList();
}

} // namespace

int RunListBurnersCommand() {
    // Lists with the real backend only, so no pseudo-drive is added to the list.
    starburn::UseRealBackend();
    TBurnDevices burner;
    ActiveScope scope(&burner);
    if (!burner.FindDevices()) {
        Print(stderr, burner.LastError + QLatin1Char('\n'));
        return 1;
    }
    const auto yesNo = [](bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); };
    // One tab-separated line per device: index, name, path (or "-" when blank), then whether it
    // writes CDs and DVDs, as yes or no.
    for (const TBurnDevice& device : burner.Devices)
        Print(stdout,
              QStringLiteral("%1\t%2\t%3\tCD %4\tDVD %5\n")
                  .arg(device.Index)
                  .arg(device.Name,
                       device.DriveLetter.trimmed().isEmpty() ? QStringLiteral("-") : device.DriveLetter,
                       yesNo(device.IsCDWriter()), yesNo(device.IsDVDWriter())));
    return 0;
}

QString CheckBurnDevice(const QString& named, int kind) {
    const QString device = NormalizeDevice(named);
    // A bare "stdio:" with no file, or a pseudo-drive asked for a CD kind, is refused before any
    // probe.
    if (named == QLatin1String("stdio:") || (IsPseudoDrive(device) && kind != 2))
        return QStringLiteral(
            "a stdio: pseudo-drive takes a DVD only, written to a file named after the colon");
    ChooseBackend(device);
    TBurnDevices burner;
    ActiveScope scope(&burner);
    QString error;
    // ProbeFor leaves error empty when the device is usable, so an empty return means the check
    // passed.
    ProbeFor(burner, device, kind, &error);
    return error;
}

int RunBurn(const BurnRequest& request) {
    const QString device = NormalizeDevice(request.device);
    ChooseBackend(device);
    InterruptGuard guard(OnBurnInterrupt);
    interrupted = 0;
    TerminalProgress progress(stderr);
    TBurnDevices burner;
    ActiveScope scope(&burner);
    QString error;
    const int index = ProbeFor(burner, device, request.kind, &error);
    if (index < 0) {
        Print(stderr, QStringLiteral("pictavo-export: ") + error + QLatin1Char('\n'));
        return 1;
    }
    // Progress is wired to the terminal only after a successful probe, so the probe prints
    // nothing.
    ReportOnTerminal(burner, progress);

    const QString disc = DiscWord(request.kind);
    for (;;) {
        // Each attempt restarts the total bar at request.totalStart.
        progress.TotalBar()->SetPosition(request.totalStart);
        bool burned = false;
        if (request.kind == 0)
            burned = burner.BurnVCDDiskFromMpegFile(request.movieFile, index);
        else if (request.kind == 1)
            burned = burner.BurnSVCDDiskFromMpegFile(request.movieFile, index);
        else
            burned = burner.BurnDVDDiskFromMpegFile(request.movieFile, request.workFolder, index);
        progress.Finish();
        if (burned) {
            Print(stdout, QStringLiteral("The album: ") + request.albumName +
                              QStringLiteral(" has been exported to a %1.\n").arg(disc));
            return 0;
        }
        if (interrupted) {
            Print(stderr, burner.LastError + QLatin1Char('\n'));
            Print(stderr, QStringLiteral("pictavo-export: interrupted; the disc was not finished.\n"));
            // 130 is the shell's exit code for a run ended by SIGINT (128 + 2).
            return 130;
        }
        if (const QString fit = MadeMovieFitText(request.movieFile, request.preset); !fit.isEmpty()) {
            // No blank disc would take it: asking for another is no help.
            Print(stderr, QStringLiteral("pictavo-export: ") + fit + QLatin1Char('\n'));
            return 1;
        }
        // Any other failure shows the library's reason, then offers another try with a new disc.
        Print(stderr, burner.LastError + QLatin1Char('\n'));
        const QString question =
            QStringLiteral("Invalid burn device or %1 disc. Please insert a blank %1 disc to "
                           "%1 burn device and click Yes to try again or click No to abort.")
                .arg(disc);
        if (!AskToTryAgain(question)) {
            // On No, the exit message names the movie file that was made.
            Print(stderr, QStringLiteral("Burn process has been aborted. The album: ") + request.albumName +
                              QStringLiteral(" exported to ") + request.movieFile + QLatin1Char('\n'));
            return 1;
        }
    }
}

int RunDiscImage(const BurnRequest& request, const QString& path) {
    // Nothing is probed and no backend is chosen here; only the progress and interrupt handling
    // are set up as for a burn.
    InterruptGuard guard(OnBurnInterrupt);
    interrupted = 0;
    TerminalProgress progress(stderr);
    TBurnDevices burner;
    ActiveScope scope(&burner);
    ReportOnTerminal(burner, progress);
    progress.TotalBar()->SetPosition(request.totalStart);
    const bool saved = SaveDiscImage(burner, request.kind, request.movieFile, request.workFolder, path);
    if (saved) {
        // On success both bars are set to their maximum, so the terminal display ends full before
        // Finish.
        for (IProgressBarPort* bar : {progress.TotalBar(), progress.StepBar()})
            bar->SetPosition(bar->Max());
    }
    progress.Finish();
    if (!saved) {
        // After an interrupt the library's raw error is shown. Otherwise a movie too big for the
        // disc is reported in its place.
        Print(stderr,
              (interrupted ? burner.LastError : FailureText(request, burner.LastError)) + QLatin1Char('\n'));
        if (interrupted) {
            Print(stderr, QStringLiteral("pictavo-export: interrupted; no image was written.\n"));
            return 130;
        }
        return 1;
    }
    // Names each file DiscImageFiles gives for the kind and the absolute image path, joined by "
    // and ".
    Print(stdout,
          QStringLiteral("The album: ") + request.albumName +
              QStringLiteral(" has been saved as the %1 disc image ").arg(DiscWord(request.kind)) +
              DiscImageFiles(request.kind, QFileInfo(path).absoluteFilePath()).join(QStringLiteral(" and ")) +
              QLatin1Char('\n'));
    return 0;
}
