/*
 * Probes the burning library for CD and DVD devices and reports each step to the attached ports.
 * FindDevices starts a LibrarySession and asks the library to enumerate devices. The library calls
 * back through the free BurnDevicesNotify, which forwards to whatever ActiveBurnDevices points at,
 * and DeviceNotify dispatches the found-device and progress reasons. Each found device is opened
 * briefly to read its names and media flags, then closed and stored in Devices. StepBar is driven
 * as fractions of its range, and a recording's progress is also spread over TotalBar from
 * TotalStart; failures set LastError through Fail and return false.
 */
#include "burn/burn_devices.h"
#include "app/paths.h"
#include "burn/library_session.h"
#include "platform/starburn/disc_images.h"
#include <QFile>
#include <QLocale>
#include <QTime>
#include <cmath>
#include <sys/stat.h>

TBurnDevices* ActiveBurnDevices = nullptr;

namespace {
// Once this many lines are shown, the oldest one is dropped before each new line is added, so the
// log stays at the limit.
constexpr int LogLineLimit = 32000;

// Blanks and control characters off both ends, as the device strings come padded.
QString TrimBlanks(const QString& text) {
    // Anything at or below 0x20 counts as blank, so a text made only of padding and control
    // characters gives an empty result.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

// A text buffer of the library, cut at its last byte whatever it holds.
QString BufferText(char* buffer, std::size_t size) {
    // The last byte is zeroed before reading, so a buffer the library filled to its end still
    // ends; size must be at least 1.
    buffer[size - 1] = '\0';
    return QString::fromLocal8Bit(buffer);
}

// The user's time of day as the locale writes it with seconds, without the time zone
// that Qt's long format adds.
QString LocaleTimeOfDay() {
    const QLocale locale;
    // Quoted literal text is copied as it stands, and only an unquoted 't' is dropped; for example
    // "HH:mm:ss t" becomes "HH:mm:ss " and, once trimmed, "HH:mm:ss".
    QString format = locale.timeFormat(QLocale::LongFormat);
    QString cleaned;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        cleaned += c;
    }
    return locale.toString(QTime::currentTime(), cleaned.trimmed());
}
} // namespace

// The library's C callback; its context argument is not used, because the target is always
// ActiveBurnDevices.
void BurnDevicesNotify(std::uint8_t reason, void*, void* special1, void* special2) {
    // Nothing may be thrown back through the library.
    try {
        if (ActiveBurnDevices)
            ActiveBurnDevices->DeviceNotify(reason, special1, special2);
    } catch (...) {
    }
}

TBurnDevices::TBurnDevices() = default;

TBurnDevices::~TBurnDevices() {
    // The ports are nulled first; every report method checks its port, so a late report through
    // this object writes nowhere.
    StatusLabel = nullptr;
    StepBar = nullptr;
    TotalBar = nullptr;
    LogList = nullptr;
    Devices.clear();
    // A notification after this point must not reach a freed object.
    if (ActiveBurnDevices == this)
        ActiveBurnDevices = nullptr;
}

// StepBar goes back to 0..100 at 0, the range onto which later SetProgress fractions are mapped.
void TBurnDevices::ResetProgress() {
    if (StatusLabel) {
        StatusLabel->SetText(QString());
        StatusLabel->Repaint();
    }
    if (StepBar) {
        StepBar->SetMin(0);
        StepBar->SetMax(100);
        StepBar->SetPosition(0);
        StepBar->Repaint();
    }
    if (LogList) {
        LogList->Clear();
        LogList->Repaint();
    }
}

void TBurnDevices::SetStatus(const QString& text) {
    if (!StatusLabel)
        return;
    StatusLabel->SetText(text);
    StatusLabel->Repaint();
}

void TBurnDevices::AddLog(const QString& text) {
    if (!LogList)
        return;
    // Each line gets the time of day in brackets, and the view is scrolled to the newest line.
    if (LogList->LineCount() >= LogLineLimit)
        LogList->DeleteFirstLine();
    LogList->AddLine(text + QStringLiteral(" (") + LocaleTimeOfDay() + QLatin1Char(')'));
    LogList->SetTopLine(LogList->LineCount() - 1);
    LogList->Repaint();
}

// Clamps to the bar's ends; in between, the position is min + trunc((max - min) * fraction), so
// 0..100 at 0.37 gives 37.
void TBurnDevices::SetProgress(double fraction) {
    if (!StepBar)
        return;
    const int minimum = StepBar->Min();
    const int maximum = StepBar->Max();
    if (fraction <= 0)
        StepBar->SetPosition(minimum);
    else if (fraction >= 1)
        StepBar->SetPosition(maximum);
    else
        StepBar->SetPosition(minimum + int(std::trunc((maximum - minimum) * fraction)));
    StepBar->Repaint();
}

void TBurnDevices::StepProgress(double fraction) {
    if (!StepBar)
        return;
    // Adds a share of the whole range and stops at the maximum; on 0..100 after the probe's
    // SetProgress(0.3), each device adds 10, so the bar reaches 100 at the seventh device and
    // stays there.
    const int step = int(std::trunc((StepBar->Max() - StepBar->Min()) * fraction));
    StepBar->SetPosition(std::min(StepBar->Max(), StepBar->Position() + step));
    StepBar->Repaint();
}

QString TBurnDevices::ErrorCodeText(std::uint8_t code) {
    static const char* const texts[] = {
        "Nothing really happened, operation completed successfuly.",
        "Undefined error happened, something goes really wrong.",
        "User input parameter is not valid.",
        "The state of the object is not valid for current operation.",
        "Memory allocation failed.",
        "System call failed, check SystemError pointer to system error value.",
        "SCSI transport internal error.",
        "SCSI device is busy for a while.",
        "SCSI CDB delivery failed, check CDB_FAILURE_INFORMATION for details.",
        "SCSI device of this type is not supported.",
        "Something really unsupposed returned.",
        "Buffer underrun happened.",
        "Exception was not allocated.",
        "Access to feature denied b/s of the wrong version.",
        "This is not a real exception just the result of user interaction.",
        "File path is too long.",
        "This feature is still under construction.",
        "Operation could not be performed b/s either device or requested parameter not found.",
        "File is too big for requested operation.",
        "Feature is not implemented yet.",
        "Passed range is not valid.",
        nullptr, // 21 has no text of its own
        "Unsupported audio format used as either input or output.",
        "Buffer size supplied by caller is not sufficient.",
        "Middle-layer error happened, check SystemError pointer for specific error value.",
        "Error recovery failed.",
        "Current media type is not recognized.",
        "General seek error on CD/DVD media.",
        "General read error on CD/DVD media.",
        "Illegal operation for track.",
        "Currently selected read mode is not supported by device.",
        "Request size is too large to be handled.",
        "Full erase required before recording to inserted media.",
        "Verify operation found different memory buffers.",
        "DPM associated call failed.",
        "Device failed to open b/s of sharing violation.",
    };
    // Codes 0 to 35 index the table; a code of 36 or more, or the empty slot, gets the numbered
    // generic text.
    if (code < std::size(texts) && texts[code])
        return QString::fromLatin1(texts[code]);
    return QStringLiteral("Unknown error code %1 returned.").arg(code);
}

void TBurnDevices::DeviceNotify(std::uint8_t reason, void* special1, void* special2) {
    // For a found device special1 is the address; for progress special1 and special2 point at the
    // total to record and the amount recorded. A missing pointer drops the notification.
    if (reason == STARBURN_REASON_DEVICE_FOUND) {
        if (special1)
            DeviceFound(static_cast<const std::uint8_t*>(special1));
    } else if (reason == STARBURN_REASON_PROGRESS) {
        if (special1 && special2)
            RecordingProgress(*static_cast<const std::int64_t*>(special1),
                              *static_cast<const std::int64_t*>(special2));
    }
}

// Bytes 1 to 4 of the address are taken as port, bus, target and LUN, and byte 0 is not read. The
// device is opened only to read its names, media flags and path, then destroyed. Index is its
// position in Devices, the number callers later pass back to choose a device.
void TBurnDevices::DeviceFound(const std::uint8_t* address) {
    TBurnDevice record;
    record.Index = std::int32_t(Devices.size());
    record.PortId = address[1];
    record.BusId = address[2];
    record.TargetId = address[3];
    record.Lun = address[4];

    BurnDiagnostics diagnostics;
    STARBURN_DEVICE device = nullptr;
    const std::uint8_t code =
        StarBurn_CdvdBurnerGrabber_Create(&device, BURN_DIAGNOSTICS(diagnostics), BurnDevicesNotify, nullptr,
                                          record.PortId, record.BusId, record.TargetId, record.Lun, 1);
    if (code != STARBURN_OK) {
        // A device that cannot be opened is left out without a word.
        if (device)
            StarBurn_Destroy(&device);
        // The bar moves even for a skipped device, so that device's share of the probe is used up
        // either way.
        StepProgress(0.1);
        return;
    }

    char vendor[STARBURN_TEXT_SIZE]{};
    char product[STARBURN_TEXT_SIZE]{};
    char revision[STARBURN_TEXT_SIZE]{};
    StarBurn_CdvdBurnerGrabber_GetDeviceInformation(device, vendor, product, revision, &record.BufferSize);
    // Joins the three trimmed fields with dashes, e.g. "VENDOR-MODEL-1.00"; an empty field still
    // leaves its dash.
    record.Name = TrimBlanks(BufferText(vendor, sizeof vendor)) + QLatin1Char('-') +
                  TrimBlanks(BufferText(product, sizeof product)) + QLatin1Char('-') +
                  TrimBlanks(BufferText(revision, sizeof revision));

    auto& f = record.MediaFlags;
    // The ten and six flags are filled in the library's argument order; IsCDWriter and IsDVDWriter
    // read MediaFlags[6] and [8].
    StarBurn_CdvdBurnerGrabber_GetSupportedMediaFormats(device, &f[0], &f[1], &f[2], &f[3], &f[4], &f[5],
                                                        &f[6], &f[7], &f[8], &f[9]);
    auto& x = record.MediaFlagsEx;
    StarBurn_CdvdBurnerGrabber_GetSupportedMediaFormatsExEx(device, &x[0], &x[1], &x[2], &x[3], &x[4], &x[5]);

    // Drives here are named by their device path, which takes the place of the letter.
    char name[STARBURN_TEXT_SIZE]{};
    record.DriveLetter = QStringLiteral(" ");
    if (StarBurn_GetDeviceNameByDeviceAddress(record.PortId, record.BusId, record.TargetId, record.Lun,
                                              name) == STARBURN_OK) {
        const QString path = TrimBlanks(BufferText(name, sizeof name));
        if (!path.isEmpty())
            record.DriveLetter = path;
    }

    StarBurn_Destroy(&device);
    Devices.push_back(record);
    const QString found =
        QStringLiteral("Found burn device: ") + record.Name + QStringLiteral(" (") + record.DriveLetter + ')';
    SetStatus(found);
    AddLog(found);
    StepProgress(0.1);
}

// A zero total is skipped so nothing divides by zero, and a repeat of the last fraction skips the
// repaint. The step bar runs from BurnStart to its end: BurnStart 0.05 with half recorded gives
// 0.05 + 0.95 × 0.5 = 0.525, position 52 on 0..100. TotalBar goes from TotalStart to its maximum
// the same way: start 40, maximum 100, half recorded gives 70.
void TBurnDevices::RecordingProgress(std::int64_t toRecord, std::int64_t recorded) {
    if (toRecord == 0)
        return;
    const double fraction = double(recorded) / double(toRecord);
    if (fraction == LastFraction)
        return;
    LastFraction = fraction;
    SetProgress(BurnStart + (1 - BurnStart) * fraction);
    if (TotalBar) {
        TotalBar->SetPosition(TotalStart + int(std::trunc((TotalBar->Max() - TotalStart) * fraction)));
        TotalBar->Repaint();
    }
}

// Keeps the text for the caller and returns false, so a failing step can end with return
// Fail(...).
bool TBurnDevices::Fail(const QString& text) {
    LastError = text;
    return false;
}

bool TBurnDevices::FindDevices() {
    // Devices is cleared before the probe, so pointers handed out earlier by GetCDBurnDevicesList
    // or GetDVDBurnDevicesList no longer hold.
    ResetProgress();
    AddLog(QStringLiteral("Process begin."));
    Devices.clear();

    const QString initialize = QStringLiteral("Initialize burn device...");
    SetStatus(initialize);
    AddLog(initialize);
    SetProgress(0.1);
    // The session lasts until the function returns, which covers the enumeration; the library's
    // callbacks add to Devices through ActiveBurnDevices during it.
    LibrarySession session;
    std::uint8_t code = session.Start();
    if (code != STARBURN_OK)
        return Fail(QStringLiteral("A error raised in TBurnDevices.FindDevices() when try to initialize the "
                                   "object. ") +
                    ErrorCodeText(code));
    AddLog(QStringLiteral("Initialize burn device...OK!"));

    const QString aspi = QStringLiteral("Get ASPI information...");
    SetStatus(aspi);
    AddLog(aspi);
    SetProgress(0.2);
    std::uint32_t discarded = 0;
    std::uint32_t number = 0;
    char text[STARBURN_TEXT_SIZE]{};
    // The first value is dropped; the number becomes TransportId and the text becomes
    // TransportInfo.
    code = StarBurn_GetId(&discarded, &number, text, STARBURN_TEXT_SIZE);
    if (code != STARBURN_OK)
        return Fail(QStringLiteral("A error raised in TBurnDevices.FindDevices() when try to get ASPI "
                                   "information. ") +
                    ErrorCodeText(code));
    TransportId = number;
    TransportInfo = TrimBlanks(BufferText(text, sizeof text));
    AddLog(QStringLiteral("Get ASPI information...OK!"));

    const QString probing = QStringLiteral("Probing all devices...");
    SetStatus(probing);
    AddLog(probing);
    SetProgress(0.3);
    // The answer is taken as a device count, and zero or less fails the probe.
    if (StarBurn_FindDevice(STARBURN_DEVICE_TYPE_CDVD, 0, BurnDevicesNotify, nullptr) <= 0)
        return Fail(
            QStringLiteral("A error raised in TBurnDevices.FindDevices() when try to list devices. Can "
                           "not list all CD/DVD devices in the system."));

    AddLog(QStringLiteral("Probing all devices...OK"));
    const QString finished = QStringLiteral("Probe devices finished.");
    SetStatus(finished);
    AddLog(finished);
    AddLog(QStringLiteral("Process end."));
    SetProgress(1);
    Probed = true;
    return true;
}

// Fills the list with pointers into Devices for each device whose CD-writer flag is set. An
// unprobed burner or a null list fails before the list is touched; otherwise the list is cleared
// first.
bool TBurnDevices::GetCDBurnDevicesList(TBurnDeviceArray* list) {
    if (!Probed)
        return Fail(
            QStringLiteral("A error raised in TBurnDevices.GetCDBurnDevicesList(); You must probe the "
                           "burn devices before try to get the CD burn devices list."));
    if (!list)
        return Fail(QStringLiteral("A error raised in TBurnDevices.GetCDBurnDevicesList(); The pointer to CD "
                                   "burn devices list array can not be NIL."));
    list->clear();
    for (TBurnDevice& device : Devices)
        if (device.IsCDWriter())
            list->push_back(&device);
    return true;
}

// Works as for CD writers, but tests the DVD-writer flag.
bool TBurnDevices::GetDVDBurnDevicesList(TBurnDeviceArray* list) {
    if (!Probed)
        return Fail(
            QStringLiteral("A error raised in TBurnDevices.GetDVDBurnDevicesList(); You must probe the "
                           "burn devices before try to get the DVD burn devices list."));
    if (!list)
        return Fail(
            QStringLiteral("A error raised in TBurnDevices.GetDVDBurnDevicesList(); The pointer to DVD "
                           "burn devices list array can not be NIL."));
    list->clear();
    for (TBurnDevice& device : Devices)
        if (device.IsDVDWriter())
            list->push_back(&device);
    return true;
}

// size is zeroed first, so it reads 0 after any failure. The size comes from fstat on the opened
// handle, so the file must also open for reading.
bool TBurnDevices::CheckFileAndGetFileSize(const QString& fileName, std::int64_t& size) {
    size = 0;
    if (!FileExists(fileName))
        return Fail(QStringLiteral(
            "A error raised in TBurnDevices.CheckFileAndGetFileSize(); The file does not existed."));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral(
            "A error raised in TBurnDevices.CheckFileAndGetFileSize(); Can not open the file."));
    struct stat status {};
    if (::fstat(file.handle(), &status) != 0)
        return Fail(QStringLiteral(
            "A error raised in TBurnDevices.CheckFileAndGetFileSize(); Can not get the size of file."));
    size = std::int64_t(status.st_size);
    return true;
}

QString TBurnDevices::CdImageFolder() {
    // The library's temporary folder, converted from file-system bytes into a text.
    return QFile::decodeName(starburn::TemporaryFolder().c_str());
}
