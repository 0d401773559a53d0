/*
 * Writes what a disc would hold to files instead of a drive, reporting through the burner's
 * LastError, status label, log and step bar. SaveDiscImage checks the target with
 * CheckDiscImageTarget, turns the user's name into the real file names with DiscImageFiles, then
 * branches. A DVD image is burned onto a temporary file that the backend exposes as a file drive.
 * A VCD or SVCD image is a cue/bin pair made in a temporary folder. SaveDvdFolder authors into a
 * temporary folder. Each result is created under a hidden name in the target folder and renamed
 * into place only when complete.
 */
#include "burn/disc_image.h"
#include "platform/starburn/disc_images.h"
#include "platform/starburn/starburn_backend.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// The volume labels of the discs, as the burn procedures write them.
const char* VolumeLabel(int kind) {
    // Kind 2 is a DVD and kind 1 an SVCD; every other value, including ones out of range, gets the
    // VCD label.
    return kind == 2 ? "Pictavo DVD" : kind == 1 ? "Pictavo SVCD" : "Pictavo VCD";
}

// Uses the same kind mapping as VolumeLabel, here for the status text.
QString DiscWord(int kind) {
    return kind == 2 ? QStringLiteral("DVD") : kind == 1 ? QStringLiteral("SVCD") : QStringLiteral("VCD");
}

bool EndsWith(const QString& path, const char* ending) {
    return path.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
}

// Always returns false so callers can write "return Fail(...)". It overwrites LastError, so a
// reason taken from burner.LastError is wrapped into the new message.
bool Fail(TBurnDevices& burner, const QString& path, const QString& why) {
    burner.LastError = QStringLiteral("Can not save the disc image %1: %2").arg(path, why);
    return false;
}

// Each port is optional; a missing label or log is skipped.
void Status(TBurnDevices& burner, const QString& text) {
    if (burner.StatusLabel) {
        burner.StatusLabel->SetText(text);
        burner.StatusLabel->Repaint();
    }
    if (burner.LogList)
        burner.LogList->AddLine(text);
}

// The maximum is reset to 100 on each call, so percent is always read against 100.
void Step(TBurnDevices& burner, int percent) {
    if (!burner.StepBar)
        return;
    burner.StepBar->SetMax(100);
    burner.StepBar->SetPosition(percent);
    burner.StepBar->Repaint();
}

// rename(2) replaces the target in one step; Qt's rename refuses an existing target.
bool MoveOver(const QString& from, const QString& to, QString* why) {
    // errno is read at once, before any other call can change it. Both paths are in the same
    // folder, so the rename never crosses filesystems.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *why = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

// Images are ordinary files of the user, not private temporary ones.
void MakeReadable(const QString& path) {
    // Gives the file the mode 0644.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

bool SaveDvdImage(TBurnDevices& burner, const QString& mpegFile, const QString& workFolder,
                  const QString& target) {
    const QFileInfo info(target);
    // For /home/u/movie.iso this creates /home/u/.movie.iso.XXXXXX.part, a hidden name in the same
    // folder as the target.
    QTemporaryFile part(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                        QStringLiteral(".XXXXXX.part"));
    // Opening creates the file and so reserves the unique name. It is closed again because the
    // burn procedure writes to it only by its path.
    if (!part.open())
        return Fail(burner, target, part.errorString());
    part.close();
    const QString file = part.fileName();

    // The file drive is a drive like any other to the burn procedure.
    starburn::UseRealBackend({QFile::encodeName(QStringLiteral("stdio:") + file).toStdString()});
    // This destructor runs on every return below, so the file drive is dropped whether the burn
    // succeeds or fails.
    struct BackToDrives {
        ~BackToDrives() { starburn::UseRealBackend(); }
    } restore;
    if (!burner.FindDevices())
        return Fail(burner, target, burner.LastError);
    int index = -1;
    // The device may report the file either bare or with the stdio: prefix, so both are accepted;
    // if several match, the last one wins.
    for (const TBurnDevice& device : burner.Devices) {
        if (device.DriveLetter == file || device.DriveLetter == QStringLiteral("stdio:") + file)
            index = device.Index;
    }
    if (index < 0)
        return Fail(burner, target, QStringLiteral("the file drive for the image was not found."));
    if (!burner.BurnDVDDiskFromMpegFile(mpegFile, workFolder, index))
        return Fail(burner, target, burner.LastError);
    // An empty file counts as failure even when the procedure reported success.
    if (QFileInfo(file).size() <= 0)
        return Fail(burner, target, QStringLiteral("nothing was written."));
    QString why;
    if (!MoveOver(file, target, &why))
        return Fail(burner, target, why);
    // The part file is auto-removed on every earlier return. After the rename its name no longer
    // exists, so removal is switched off.
    part.setAutoRemove(false);
    MakeReadable(target);
    // The procedure's last words are about ejecting a disc; an image ends as an image.
    Status(burner, QStringLiteral("Make the DVD image...OK!"));
    return true;
}

bool SaveVideoCdImage(TBurnDevices& burner, int kind, const QString& mpegFile, const QStringList& files) {
    // DiscImageFiles puts the cue first and the bin second.
    const QFileInfo cue(files[0]);
    const QString bin = files[1];
    std::int64_t size = 0;
    // The size itself is not used; this only rejects a missing or unreadable movie before any
    // folder is created.
    if (!burner.CheckFileAndGetFileSize(mpegFile, size))
        return Fail(burner, cue.filePath(), burner.LastError);
    // The pair is made under its final names in a folder of its own beside the target,
    // since the cue names its bin.
    QTemporaryDir part(cue.absolutePath() + QStringLiteral("/.") + cue.completeBaseName() +
                       QStringLiteral(".XXXXXX.part"));
    if (!part.isValid())
        return Fail(burner, cue.filePath(), part.errorString());
    const QString text = QStringLiteral("Make the %1 image...").arg(DiscWord(kind));
    Status(burner, text);
    Step(burner, 0);
    std::string error;
    const QString base = cue.completeBaseName();
    // A non-zero result means failure, and error holds the reason. The pair is written into the
    // temporary folder as base.cue and base.bin.
    if (starburn::MakeVideoCdImage(kind == 1, QFile::encodeName(mpegFile).toStdString(), VolumeLabel(kind),
                                   QFile::encodeName(part.path()).toStdString(),
                                   QFile::encodeName(base).toStdString(), error) != 0)
        return Fail(burner, cue.filePath(), QString::fromLocal8Bit(error.c_str()));
    // After both moves the temporary folder is empty. It is not kept, so it is removed when part
    // goes out of scope, on success as well as failure.
    QString why;
    // The bin first: until the cue follows, an older cue still names a complete bin.
    if (!MoveOver(part.filePath(base + QStringLiteral(".bin")), bin, &why) ||
        !MoveOver(part.filePath(base + QStringLiteral(".cue")), cue.absoluteFilePath(), &why))
        return Fail(burner, cue.filePath(), why);
    MakeReadable(bin);
    MakeReadable(cue.absoluteFilePath());
    Step(burner, 100);
    Status(burner, text + QStringLiteral("OK!"));
    return true;
}

} // namespace

// For a DVD, "trip" and "trip.ISO" give "trip.iso" and "trip.ISO". For a CD, "trip", "trip.cue"
// and "trip.bin" all give trip.cue and trip.bin. An empty path gives an empty list, which the
// caller reports as a kind without an image.
QStringList DiscImageFiles(int kind, const QString& path) {
    if (path.isEmpty())
        return {};
    if (kind == 2)
        return {EndsWith(path, ".iso") ? path : path + QStringLiteral(".iso")};
    if (kind != 0 && kind != 1)
        return {};
    QString base = path;
    // Only one ending is dropped: "a.cue.bin" becomes a.cue.cue and a.cue.bin.
    if (EndsWith(base, ".cue") || EndsWith(base, ".bin"))
        base.chop(4);
    return {base + QStringLiteral(".cue"), base + QStringLiteral(".bin")};
}

QString CheckDiscImageTarget(int kind, const QString& path) {
    const QStringList files = DiscImageFiles(kind, path);
    if (files.isEmpty())
        return QStringLiteral("only a DVD, SVCD or VCD has a disc image.");
    for (const QString& file : files) {
        const QFileInfo info(file);
        // A path ending in a separator has an empty file name.
        if (info.fileName().isEmpty() || info.fileName().startsWith(QLatin1Char('.')))
            return QStringLiteral("%1 names no file.").arg(path);
        if (info.isDir())
            return QStringLiteral("%1 is a folder.").arg(file);
        const QFileInfo folder(info.absolutePath());
        if (!folder.isDir())
            return QStringLiteral("the folder %1 does not exist.").arg(folder.filePath());
        // The probe is created and then removed when it leaves scope. This shows that the folder
        // accepts new files before any long work starts.
        QTemporaryFile probe(folder.absoluteFilePath() + QStringLiteral("/.pictavo-XXXXXX"));
        if (!probe.open())
            return QStringLiteral("the folder %1 takes no new files: %2")
                .arg(folder.absoluteFilePath(), probe.errorString());
    }
    return {};
}

bool SaveDiscImage(TBurnDevices& burner, int kind, const QString& mpegFile, const QString& workFolder,
                   const QString& path) {
    // The check is repeated here, so a caller that skipped CheckDiscImageTarget still gets a
    // reason in LastError.
    if (const QString problem = CheckDiscImageTarget(kind, path); !problem.isEmpty())
        return Fail(burner, path, problem);
    const QStringList files = DiscImageFiles(kind, path);
    if (kind == 2)
        return SaveDvdImage(burner, mpegFile, workFolder, QFileInfo(files[0]).absoluteFilePath());
    return SaveVideoCdImage(burner, kind, mpegFile, files);
}

bool SaveDvdFolder(TBurnDevices& burner, const QString& mpegFile, const QString& path) {
    const QFileInfo info(path);
    const auto fail = [&](const QString& why) {
        burner.LastError = QStringLiteral("Can not keep the DVD folder %1: %2").arg(path, why);
        return false;
    };
    if (info.fileName().isEmpty() || info.fileName().startsWith(QLatin1Char('.')))
        return fail(QStringLiteral("%1 names no folder.").arg(path));
    // isSymLink catches a dangling link, for which exists() is false.
    if (info.exists() || info.isSymLink())
        return fail(QStringLiteral("it exists already; choose a new name."));
    const QFileInfo parent(info.absolutePath());
    if (!parent.isDir())
        return fail(QStringLiteral("the folder %1 does not exist.").arg(parent.filePath()));
    QTemporaryDir part(parent.absoluteFilePath() + QStringLiteral("/.") + info.fileName() +
                       QStringLiteral(".XXXXXX.part"));
    if (!part.isValid())
        return fail(part.errorString());
    // The authoring writes VIDEO_TS and AUDIO_TS under the temporary folder.
    if (!burner.MakeDVDVideoFolder(mpegFile, part.path()))
        return fail(burner.LastError);
    // rename(2) does not replace a folder that has appeared meanwhile unless it is empty.
    if (QFileInfo::exists(path))
        return fail(QStringLiteral("it exists already; choose a new name."));
    QString why;
    if (!MoveOver(part.path(), info.absoluteFilePath(), &why))
        return fail(why);
    part.setAutoRemove(false);
    // Gives the folder the mode 0755; the execute bits let others enter it.
    QFile::setPermissions(info.absoluteFilePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                       QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                       QFile::ExeOther);
    Status(burner, QStringLiteral("Keep the DVD folder...OK!"));
    return true;
}
