// The three burn procedures: Video CD and Super Video CD straight from the MPEG file,
// DVD-Video through the authoring library and an image of its folder. They share the
// device steps, reporting every one of them.
#include "app/constants.h"
#include "app/paths.h"
#include "burn/authoring_library.h"
#include "burn/burn_devices.h"
#include "burn/burn_log.h"
#include "burn/library_session.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTime>
#include <cstring>

namespace {
using RecordCD = STARBURN_RESULT (*)(STARBURN_DEVICE, STARBURN_DIAGNOSTICS, const char*, const char*, int,
                                     int, int, int, int);

// Asks the library for the fastest speeds the device has.
constexpr std::uint32_t HighestSpeed = 0xFFFF;
// The track still to be written.
constexpr std::uint32_t InvisibleTrack = 255;

QString Decimal(std::uint64_t value) {
    return QString::number(value);
}
} // namespace

// Constants for one procedure: names for the messages, whether the device must write DVDs, the
// library call that records a CD straight from the MPEG file, and the volume label. record is null
// for DVD, which is recorded from an image tree instead.
struct TBurnDevices::DiscKind {
    QString operation; // the procedure's name in its failure texts
    QString disc;      // "VCD", "SVCD" or "DVD"
    bool dvd = false;
    RecordCD record = nullptr;
    const char* volumeLabel = "";

    // For example, operation "BurnVCDDiskFromMpegFile" gives "A error raised in
    // TBurnDevices.BurnVCDDiskFromMpegFile() when ", which the step's words and the code's text
    // then complete.
    QString Prefix() const {
        return QStringLiteral("A error raised in TBurnDevices.") + operation + "() when ";
    }
};

// The words end in ". ", so a result reads like "...when try to set OPC. " followed by the code's
// description.
bool TBurnDevices::FailStep(const DiscKind& kind, const QString& words, std::uint8_t code) {
    return Fail(kind.Prefix() + words + ErrorCodeText(code));
}

// A recording refused before its first write because the disc is too small: the
// library's own text says what the user can do, so it is the whole failure text.
bool TBurnDevices::FailRecording(const DiscKind& kind, std::uint8_t code, const BurnDiagnostics& d) {
    // strnlen bounds the read to the buffer even when the library left no terminating zero.
    if (code == STARBURN_DISC_TOO_SMALL && d.text[0] != '\0')
        return Fail(QString::fromUtf8(d.text, qsizetype(strnlen(d.text, sizeof d.text))));
    return FailStep(kind, QStringLiteral("try to burn the %1. ").arg(kind.disc), code);
}

// The index must name an entry of Devices whose writer flag fits the kind; a negative or too-large
// index fails before Devices is read.
bool TBurnDevices::CheckDevice(const DiscKind& kind, std::int32_t device) {
    const QString check = QStringLiteral("Check the selected %1 burn device...").arg(kind.disc);
    SetStatus(check);
    AddLog(check);
    SetProgress(0.02);
    const bool known = device >= 0 && std::size_t(device) < Devices.size();
    // kind.dvd picks the DVD-writer flag and otherwise the CD-writer flag, so a device with only
    // the DVD flag fails a VCD or SVCD burn here.
    const bool writes = known && (kind.dvd ? Devices[std::size_t(device)].IsDVDWriter()
                                           : Devices[std::size_t(device)].IsCDWriter());
    if (!writes)
        return Fail(QStringLiteral("A error raised in TBurnDevices.%1(); A invalid %2 burn device.")
                        .arg(kind.operation, kind.disc));
    AddLog(check + QStringLiteral("OK!"));
    return true;
}

// The steps run in a fixed order on one opened device: create, test unit ready, BUP when
// supported, highest speeds, track and disc information, then OPC. Each step clears the
// diagnostics first, so a failure's text belongs to that call. The first failing call ends the
// preparation with its code's text, and the device handle stays in session for the recording.
bool TBurnDevices::PrepareDevice(const DiscKind& kind, const TBurnDevice& record, LibrarySession& session) {
    BurnDiagnostics& d = session.diagnostics;

    const QString initialize = QStringLiteral("Initialize %1 burn device...").arg(kind.disc);
    SetStatus(initialize);
    AddLog(initialize);
    SetProgress(0.03);
    const QString initializeWords = QStringLiteral("initialize selected %1 burn device. ").arg(kind.disc);
    std::uint8_t code = session.Start();
    if (code != STARBURN_OK)
        return FailStep(kind, initializeWords, code);
    d.Clear();
    code = StarBurn_CdvdBurnerGrabber_Create(&session.device, BURN_DIAGNOSTICS(d), BurnDevicesNotify, nullptr,
                                             record.PortId, record.BusId, record.TargetId, record.Lun, 0);
    if (code != STARBURN_OK)
        return FailStep(kind, initializeWords, code);
    AddLog(initialize + QStringLiteral("OK!"));

    SetStatus(QStringLiteral("Try to test unit ready..."));
    AddLog(QStringLiteral("Test unit ready..."));
    d.Clear();
    code = StarBurn_CdvdBurnerGrabber_TestUnitReady(session.device, BURN_DIAGNOSTICS(d));
    if (code != STARBURN_OK)
        return FailStep(kind, QStringLiteral("try to test unit ready. "), code);
    AddLog(QStringLiteral("Test unit ready...OK!"));

    SetStatus(QStringLiteral("Try to get BUP information and enable BUP support..."));
    AddLog(QStringLiteral("Get BUP information and enable BUP support..."));
    bool enabled = false;
    bool supported = false;
    d.Clear();
    code = StarBurn_CdvdBurnerGrabber_GetBUP(session.device, BURN_DIAGNOSTICS(d), &enabled, &supported);
    if (code != STARBURN_OK)
        return FailStep(kind, QStringLiteral("try to get BUP. "), code);
    // BUP is set only when the drive reports it supported; otherwise this step still logs OK.
    if (supported) {
        d.Clear();
        code = StarBurn_CdvdBurnerGrabber_SetBUP(session.device, BURN_DIAGNOSTICS(d), true);
        if (code != STARBURN_OK)
            return FailStep(kind, QStringLiteral("try to enable BUP support. "), code);
    }
    AddLog(QStringLiteral("Get BUP information and enable BUP support...OK!"));

    SetStatus(QStringLiteral("Try to set maximum supported CD speeds..."));
    AddLog(QStringLiteral("Set maximum supported CD speeds..."));
    SetProgress(0.04);
    d.Clear();
    // HighestSpeed is asked for both read and write, and the speeds then in force are read back
    // only for the log.
    code =
        StarBurn_CdvdBurnerGrabber_SetSpeeds(session.device, BURN_DIAGNOSTICS(d), HighestSpeed, HighestSpeed);
    if (code != STARBURN_OK)
        return FailStep(kind, QStringLiteral("try to set maximum speed. "), code);
    std::uint32_t currentRead = 0, maximumRead = 0, currentWrite = 0, maximumWrite = 0;
    d.Clear();
    code = StarBurn_CdvdBurnerGrabber_GetSpeeds(session.device, BURN_DIAGNOSTICS(d), &currentRead,
                                                &maximumRead, &currentWrite, &maximumWrite);
    if (code != STARBURN_OK)
        return FailStep(kind, QStringLiteral("try to get CD speeds. "), code);
    AddLog(QStringLiteral("Current read speed: ") + Decimal(currentRead) + QStringLiteral(" KBps (") +
           Decimal(maximumRead) + QStringLiteral(" KBps maximum)"));
    AddLog(QStringLiteral("Current write speed: ") + Decimal(currentWrite) + QStringLiteral(" KBps (") +
           Decimal(maximumWrite) + QStringLiteral(" KBps maximum)"));
    AddLog(QStringLiteral("Set maximum supported CD speeds...OK!"));

    SetStatus(QStringLiteral("Try to read track information..."));
    AddLog(QStringLiteral("Read track information..."));
    TRACK_INFORMATION track{};
    d.Clear();
    // The free blocks and next writable address are only logged, never compared with the movie's
    // size.
    code = StarBurn_CdvdBurnerGrabber_GetTrackInformation(session.device, BURN_DIAGNOSTICS(d), InvisibleTrack,
                                                          &track);
    if (code != STARBURN_OK)
        return FailStep(kind, QStringLiteral("try to get track information. "), code);
    AddLog(QStringLiteral("Free LBs: ") + Decimal(track.FreeBlocks) + QStringLiteral(", NWA: ") +
           Decimal(track.NextWritableAddress) + QStringLiteral(", Track Number: ") +
           Decimal(track.TrackNumber));
    AddLog(QStringLiteral("Read track information...OK!"));

    AddLog(QStringLiteral("Read disc information..."));
    DISC_INFORMATION disc{};
    d.Clear();
    code = StarBurn_CdvdBurnerGrabber_GetDiscInformation(session.device, BURN_DIAGNOSTICS(d), &disc);
    if (code != STARBURN_OK)
        return FailStep(kind, QStringLiteral("try to get disc information. "), code);
    // Its answer is not used.
    StarBurn_CdvdBurnerGrabber_GetInsertedDiscType(session.device);
    AddLog(QStringLiteral("Read disc information...OK!"));

    SetStatus(QStringLiteral("Try to send OPC to %1 burn device...").arg(kind.disc));
    const QString opc = QStringLiteral("Send OPC to %1 burn device...").arg(kind.disc);
    AddLog(opc);
    SetProgress(0.05);
    d.Clear();
    code = StarBurn_CdvdBurnerGrabber_SendOPC(session.device, BURN_DIAGNOSTICS(d));
    if (code != STARBURN_OK)
        return FailStep(kind, QStringLiteral("try to set OPC. "), code);
    AddLog(opc + QStringLiteral("OK!"));
    return true;
}

// BurnStart records how far the step bar already is, e.g. position 5 of 100 gives 0.05, so
// recording progress fills only the rest; with a zero maximum the previous BurnStart stays.
// LastFraction is reset so that repeat checks compare only within this recording.
void TBurnDevices::BeginRecording() {
    SetStatus(QStringLiteral("Start burning..."));
    AddLog(QStringLiteral("Burning..."));
    if (StepBar && StepBar->Max() != 0)
        BurnStart = double(StepBar->Position()) / double(StepBar->Max());
    LastFraction = 0;
}

// Closing the session must succeed. Progress is set full before the eject, whose result is not
// checked.
bool TBurnDevices::FinishDisc(const DiscKind& kind, LibrarySession& session) {
    SetStatus(QStringLiteral("Try to close session..."));
    AddLog(QStringLiteral("Close session..."));
    session.diagnostics.Clear();
    const std::uint8_t code =
        StarBurn_CdvdBurnerGrabber_CloseSession(session.device, BURN_DIAGNOSTICS(session.diagnostics));
    if (code != STARBURN_OK)
        return FailStep(kind, QStringLiteral("try to close session. "), code);
    AddLog(QStringLiteral("Close session...OK!"));

    SetStatus(QStringLiteral("Try to eject the %1...").arg(kind.disc));
    AddLog(QStringLiteral("Eject %1...").arg(kind.disc));
    SetProgress(1);
    // A disc that stays in the tray is still a good disc.
    StarBurn_CdvdBurnerGrabber_Eject(session.device);
    AddLog(QStringLiteral("Eject %1...OK!").arg(kind.disc));
    return true;
}

// The first steps of every burn procedure: a clean report, the total bar's start, and
// the movie checked with its size logged.
bool TBurnDevices::BeginWithMovie(const QString& mpegFile) {
    // TotalStart takes the total bar's current position, so recording progress fills the total bar
    // from there; without a TotalBar the last value is kept.
    ResetProgress();
    AddLog(QStringLiteral("Process begin..."));
    if (TotalBar)
        TotalStart = TotalBar->Position();

    const QString check = QStringLiteral("Check Mpeg file and get the file size...");
    SetStatus(check);
    AddLog(check);
    SetProgress(0.01);
    std::int64_t size = 0;
    // CheckFileAndGetFileSize has already set LastError, so its false is passed on as it is.
    if (!CheckFileAndGetFileSize(mpegFile, size))
        return false;
    AddLog(QStringLiteral("Check Mpeg file and get the file size...OK! File size: ") + Decimal(size));
    return true;
}

// Shared by Video CD and Super Video CD: the movie file is recorded directly by kind.record after
// the device checks, with no image built first.
bool TBurnDevices::BurnCDDisk(const DiscKind& kind, const QString& mpegFile, std::int32_t device) {
    if (!BeginWithMovie(mpegFile))
        return false;

    if (!CheckDevice(kind, device))
        return false;

    // Declared after the device check, so a session is begun only for a valid device; its lifetime
    // spans preparation, recording and closing.
    LibrarySession session;
    if (!PrepareDevice(kind, Devices[std::size_t(device)], session))
        return false;

    BeginRecording();
    session.diagnostics.Clear();
    // The path is encoded with QFile::encodeName, the file system's encoding; the trailing numbers
    // go to the library unchanged.
    const std::uint8_t code =
        kind.record(session.device, BURN_DIAGNOSTICS(session.diagnostics),
                    QFile::encodeName(mpegFile).constData(), kind.volumeLabel, 1, 1, 0, 1, 5);
    if (code != STARBURN_OK)
        return FailRecording(kind, code, session.diagnostics);
    AddLog(QStringLiteral("Burning...OK!"));

    return FinishDisc(kind, session);
}

bool TBurnDevices::BurnVCDDiskFromMpegFile(const QString& mpegFile, std::int32_t device) {
    const DiscKind kind{QStringLiteral("BurnVCDDiskFromMpegFile"), QStringLiteral("VCD"), false,
                        StarBurn_CdvdBurnerGrabber_VideoCD, "Pictavo VCD"};
    return BurnCDDisk(kind, mpegFile, device);
}

bool TBurnDevices::BurnSVCDDiskFromMpegFile(const QString& mpegFile, std::int32_t device) {
    const DiscKind kind{QStringLiteral("BurnSVCDDiskFromMpegFile"), QStringLiteral("SVCD"), false,
                        StarBurn_CdvdBurnerGrabber_SuperVideoCD, "Pictavo SVCD"};
    return BurnCDDisk(kind, mpegFile, device);
}

// Two library calls on the same folder, in the usual dvdauthor order: first the titles from the
// movie (-f) into workFolder, then -T for the table of contents.
bool TBurnDevices::AuthorVideoFolder(const QString& mpegFile, const QString& workFolder) {
    SetStatus(QStringLiteral("Try to create DVD image item..."));
    AddLog(QStringLiteral("Create DVD image item..."));

    const QStringList titles{QStringLiteral("Project3.exe"), QStringLiteral("-o"), workFolder,
                             QStringLiteral("-f"), mpegFile};
    const QStringList contents{QStringLiteral("Project3.exe"), QStringLiteral("-T"), QStringLiteral("-o"),
                               workFolder};
    // The library's argument buffers are fixed; a path cut short would author into, or
    // from, the wrong place.
    const QString tooLong = TooLongAuthoringArgument(titles);
    // Only the titles call is checked, because its arguments include every path the contents call
    // uses.
    if (!tooLong.isEmpty())
        return Fail(
            QStringLiteral("A error raised in TBurnDevices.BurnDVDDiskFromMpegFile(); The path is longer "
                           "than %1 characters and can not be passed to the DVD authoring library: ")
                .arg(AuthoringArgumentLimit) +
            tooLong);

    // No file of an earlier export may end up on this disc; folders are left alone.
    // One that cannot be deleted would go on the disc beside the new ones: the burn stops.
    const QString videoFolder = JoinPath(workFolder, QStringLiteral("VIDEO_TS/"));
    QStringList kept;
    // With no folder yet, kept stays empty and authoring goes on.
    if (FolderExists(videoFolder))
        DeleteFolderFiles(videoFolder, &kept);
    if (!kept.isEmpty())
        return Fail(
            QStringLiteral("A error raised in TBurnDevices.BurnDVDDiskFromMpegFile(); Can not delete the "
                           "old file ") +
            kept.first() +
            (kept.size() > 1 ? QStringLiteral(" (and %1 more)").arg(kept.size() - 1) : QString()));

    // The contents call runs only after the titles call. A NotLoaded or Cancelled answer from
    // either one stops the procedure, and Called counts as success whatever the library itself
    // returned.
    for (const QStringList& call : {titles, contents}) {
        const AuthoringCall result = CallAuthoringLibrary(
            call,
            [this] {
                // Runs on the calling thread about every 50 ms while the library works.
                if (AbortButton)
                    AbortButton->Poll();
            },
            [this](const QString& line) { AuthoringSaid(line); });
        if (result == AuthoringCall::NotLoaded)
            return Fail(
                QStringLiteral("A error raised in TBurnDevices.BurnDVDDiskFromMpegFile(); Can not load "
                               "function address from DLL file."));
        // Cancelled while authoring: nothing is recorded.
        if (result == AuthoringCall::Cancelled)
            return Fail(QStringLiteral("A error raised in TBurnDevices.BurnDVDDiskFromMpegFile(); ") +
                        ErrorCodeText(STARBURN_USER_ABORT));
    }

    // Progress moves only once both calls have ended, because authoring reports none of its own.
    SetProgress(0.02);
    AddLog(QStringLiteral("Create DVD image item...OK!"));
    return true;
}

void TBurnDevices::AuthoringSaid(const QString& line) {
    // Every line goes to the debug category. Prefixes must match case-sensitively at the very
    // start, so "ERR: ..." is logged but " ERR:" with a leading blank is not.
    qCDebug(BurnLog).noquote() << line;
    // The log keeps what the user may need: the program's warnings and errors and the
    // library's own failures, not its progress and banners.
    if (line.startsWith(QLatin1String("WARN:")) || line.startsWith(QLatin1String("ERR:")) ||
        line.startsWith(QLatin1String("MyNewDA:")))
        AddLog(line);
}

bool TBurnDevices::MakeDVDVideoFolder(const QString& mpegFile, const QString& workFolder) {
    // A procedure of its own: starting the library forgets the cancel of an earlier one
    // (an aborted image, say), which would stop this authoring at once. Authoring needs
    // nothing else of it, so whether it starts does not matter.
    LibrarySession session;
    session.Start();
    // BeginWithMovie resets the report and checks the file before any authoring; a false from
    // either step leaves LastError set.
    return BeginWithMovie(mpegFile) && AuthorVideoFolder(mpegFile, workFolder);
}

// The steps: check the movie, author VIDEO_TS, check and prepare the device, build a DVD-Video
// image from the folder, record it from the image's tree, then close and eject.
bool TBurnDevices::BurnDVDDiskFromMpegFile(const QString& mpegFile, const QString& workFolder,
                                           std::int32_t device) {
    // record stays null because the DVD is recorded from the image tree, not through kind.record.
    const DiscKind kind{QStringLiteral("BurnDVDDiskFromMpegFile"), QStringLiteral("DVD"), true, nullptr,
                        "Pictavo DVD"};
    if (!BeginWithMovie(mpegFile))
        return false;

    if (!AuthorVideoFolder(mpegFile, workFolder))
        return false;
    if (!CheckDevice(kind, device))
        return false;

    LibrarySession session;
    if (!PrepareDevice(kind, Devices[std::size_t(device)], session))
        return false;

    SetStatus(QStringLiteral("Try to create DVD-Video image..."));
    AddLog(QStringLiteral("Create DVD-Video image..."));
    session.diagnostics.Clear();
    // Date and time from one reading of the clock, so they cannot fall either side of midnight.
    const QDateTime clock = QDateTime::currentDateTime();
    const QDate today = clock.date();
    const QTime now = clock.time();
    // The same VIDEO_TS/ path that AuthorVideoFolder emptied and the library filled.
    const QByteArray folder = QFile::encodeName(JoinPath(workFolder, QStringLiteral("VIDEO_TS/")));
    const QByteArray publisher = MakerName.toUtf8();
    const QByteArray application = (ProductName + QLatin1Char(' ') + ProductVersion).toUtf8();
    // The image goes into session.image. The maker's name is its publisher and the product name
    // with version its application, stamped with the clock reading above. The diagnostics text and
    // system error are passed as separate fields here rather than through BURN_DIAGNOSTICS.
    std::uint8_t code = StarBurn_DVDVideo_Create(
        &session.image, folder.constData(), 1, session.diagnostics.text, STARBURN_TEXT_SIZE,
        &session.diagnostics.systemError, kind.volumeLabel, publisher.constData(), application.constData(),
        today.year(), today.month(), today.day(), now.hour(), now.minute(), now.second(), now.msec());
    if (code != STARBURN_OK)
        return FailStep(kind, QStringLiteral("try to create DVD-Video image; "), code);
    AddLog(QStringLiteral("Create DVD-Video image...OK!"));
    STARBURN_TREE tree = nullptr;
    // The recording below reads the authored files through this tree.
    StarBurn_DVDVideo_GetTreePointer(session.image, &tree);

    BeginRecording();
    session.diagnostics.Clear();
    code = StarBurn_CdvdBurnerGrabber_TrackAtOnceFromTree(
        session.device, BURN_DIAGNOSTICS(session.diagnostics), tree, 1, 0, 0, 1, 5);
    if (code != STARBURN_OK)
        return FailRecording(kind, code, session.diagnostics);
    AddLog(QStringLiteral("Burning...OK!"));

    return FinishDisc(kind, session);
}
