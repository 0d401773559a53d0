// The public operations: argument checks and copies, then the current backend.
#include "platform/starburn/backend.h"
#include "platform/starburn/starburn_backend.h"
#include <atomic>
#include <cstring>
#include <string>

namespace starburn {

namespace {
// Holds the process-wide backend; a function-local static is built on first call, so no other
// static needs to be set up before the first public call reaches it.
std::unique_ptr<Backend>& Slot() {
    static std::unique_ptr<Backend> backend;
    return backend;
}
// Shared cancel request: StarBurn_CancelRecording sets it, CancelRequested reads it and
// StarBurn_UpStartEx clears it. The atomic lets one thread raise it while another reads it.
std::atomic<bool> cancelFlag{false};
} // namespace

std::unique_ptr<Backend> MakeRealBackend(const std::vector<std::string>& pseudoDrives);

// Creates the real backend with no pseudo drives on first use, so callers never see an empty slot
// unless SetBackend was handed a null pointer after that.
Backend& CurrentBackend() {
    auto& slot = Slot();
    if (!slot)
        slot = MakeRealBackend({});
    return *slot;
}

// Replacing the slot destroys the old backend. Any reference from an earlier CurrentBackend call,
// and any device or image it handed out, must not be used after this.
void SetBackend(std::unique_ptr<Backend> backend) {
    Slot() = std::move(backend);
}

void UseRealBackend(const std::vector<std::string>& pseudoDrives) {
    SetBackend(MakeRealBackend(pseudoDrives));
}

bool CancelRequested() {
    return cancelFlag.load();
}
void ClearCancel() {
    cancelFlag.store(false);
}

// Copies the message into the caller's buffer, cut to textSize - 1 bytes and NUL-terminated. For
// example, textSize 8 and a 20-byte message store 7 bytes plus '\0'. A null or zero-sized buffer
// is skipped, and systemError is written only when given. The code is returned unchanged so
// callers can write return d.Fail(...).
std::uint8_t Diagnostics::Fail(std::uint8_t code, const std::string& message, std::uint32_t error) const {
    if (text && textSize > 0) {
        const std::size_t n = std::min<std::size_t>(message.size(), textSize - 1);
        std::memcpy(text, message.data(), n);
        text[n] = '\0';
    }
    if (systemError)
        *systemError = error;
    return code;
}

// Returns STARBURN_OK when the need fits in the free space. Otherwise it fails with
// STARBURN_DISC_TOO_SMALL and a message naming both sizes in MB plus the alternative passed in
// instead.
std::uint8_t CheckRoom(const Diagnostics& d, std::int64_t needed, std::uint32_t freeBlocks,
                       std::int64_t blockSize, const std::string& instead) {
    // Widened before multiplying so a large block count times the block size cannot overflow 32
    // bits.
    const std::int64_t room = std::int64_t(freeBlocks) * blockSize;
    if (needed <= room)
        return STARBURN_OK;
    constexpr std::int64_t MB = 1024 * 1024;
    // Rounded so that the two never read the same: the need up, the room down.
    const std::int64_t neededMB = (needed + MB - 1) / MB;
    const std::int64_t roomMB = room / MB;
    return d.Fail(STARBURN_DISC_TOO_SMALL, "The movie needs " + std::to_string(neededMB) +
                                               " MB, but the disc in the drive holds " +
                                               std::to_string(roomMB) +
                                               " MB. Choose fewer photos, or make " + instead + " instead.");
}

} // namespace starburn

using starburn::CurrentBackend;
using starburn::Diagnostics;

namespace {

Diagnostics MakeDiagnostics(char* text, std::uint32_t size, std::uint32_t* systemError,
                            CDB_FAILURE_INFORMATION* cdb) {
    return Diagnostics{text, size, systemError, cdb};
}

// Same truncating copy as Fail. A null target or zero size writes nothing.
void CopyText(char* target, std::uint32_t size, const std::string& text) {
    if (!target || size == 0)
        return;
    const std::size_t n = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
}

starburn::Address MakeAddress(std::uint8_t port, std::uint8_t bus, std::uint8_t target, std::uint8_t lun) {
    return starburn::Address{port, bus, target, lun};
}

} // namespace

// Resets any cancel left from an earlier session before starting the backend.
STARBURN_RESULT StarBurn_UpStartEx() {
    starburn::ClearCancel();
    return CurrentBackend().UpStart();
}
void StarBurn_DownShut() {
    CurrentBackend().DownShut();
}
std::uint32_t StarBurn_GetVersion() {
    return 0x20060410;
}

// The first output is always set to 0. The number starts at 0 and receives whatever the backend
// left in value, even on failure.
STARBURN_RESULT StarBurn_GetId(std::uint32_t* discarded, std::uint32_t* number, char* text,
                               std::uint32_t textSize) {
    if (discarded)
        *discarded = 0;
    std::uint32_t value = 0;
    const auto code = CurrentBackend().GetId(&value, text, textSize);
    if (number)
        *number = value;
    return code;
}

// Any device type other than CDVD returns 0 at once and the callback is never called. The second
// argument is ignored.
int StarBurn_FindDevice(std::uint8_t deviceType, std::uint8_t, PCALLBACK callback, void* context) {
    if (deviceType != STARBURN_DEVICE_TYPE_CDVD)
        return 0;
    return CurrentBackend().FindDevice(callback, context);
}

// The name buffer is assumed to hold STARBURN_TEXT_SIZE bytes and is written only on success, so
// on failure it keeps its old contents.
STARBURN_RESULT StarBurn_GetDeviceNameByDeviceAddress(std::uint8_t port, std::uint8_t bus,
                                                      std::uint8_t target, std::uint8_t lun, char* name) {
    if (!name)
        return STARBURN_INVALID_PARAMETER;
    std::string path;
    const auto code = CurrentBackend().DeviceName(MakeAddress(port, bus, target, lun), path);
    if (code == STARBURN_OK)
        CopyText(name, STARBURN_TEXT_SIZE, path);
    return code;
}

STARBURN_RESULT StarBurn_CdvdBurnerGrabber_Create(STARBURN_DEVICE* device, STARBURN_DIAGNOSTICS,
                                                  PCALLBACK callback, void* context, std::uint8_t port,
                                                  std::uint8_t bus, std::uint8_t target, std::uint8_t lun,
                                                  std::uint32_t) {
    // The STARBURN_DIAGNOSTICS parameters supply the buffers that Fail fills.
    const auto d = MakeDiagnostics(ExceptionText, ExceptionTextSize, SystemError, CdbFailure);
    // The handle is cleared before Open so that a failure leaves null unless the backend writes
    // one.
    if (!device)
        return d.Fail(STARBURN_INVALID_PARAMETER, "No place for the device object was given.");
    *device = nullptr;
    return CurrentBackend().Open(device, d, callback, context, MakeAddress(port, bus, target, lun));
}

// Clearing the caller's handle after release makes a second Destroy on the same variable return
// early.
void StarBurn_Destroy(STARBURN_DEVICE* device) {
    if (!device || !*device)
        return;
    CurrentBackend().Release(*device);
    *device = nullptr;
}

STARBURN_RESULT StarBurn_CdvdBurnerGrabber_GetDeviceInformation(STARBURN_DEVICE device, char* vendor,
                                                                char* product, char* revision,
                                                                std::uint32_t* bufferSize) {
    if (!device)
        return STARBURN_INVALID_PARAMETER;
    std::string v, p, r;
    std::uint32_t size = 0;
    // Outputs are written only on success. Each text buffer is assumed to hold STARBURN_TEXT_SIZE
    // bytes, and null buffers are skipped.
    const auto code = CurrentBackend().DeviceInformation(device, v, p, r, size);
    if (code != STARBURN_OK)
        return code;
    CopyText(vendor, STARBURN_TEXT_SIZE, v);
    CopyText(product, STARBURN_TEXT_SIZE, p);
    CopyText(revision, STARBURN_TEXT_SIZE, r);
    if (bufferSize)
        *bufferSize = size;
    return code;
}

STARBURN_RESULT StarBurn_CdvdBurnerGrabber_GetSupportedMediaFormats(
    STARBURN_DEVICE device, bool* readCdr, bool* readCdrw, bool* readDvdrom, bool* readDvdr, bool* readDvdram,
    bool* testWrite, bool* writeCdr, bool* writeCdrw, bool* writeDvdr, bool* writeDvdram) {
    if (!device)
        return STARBURN_INVALID_PARAMETER;
    // Zero-initialised, so any flag the backend leaves alone reads false. The flags are copied out
    // even when the code is a failure.
    std::array<bool, 10> flags{};
    const auto code = CurrentBackend().MediaFormats(device, flags);
    // The order here must match the index order the backend uses for the ten flags; a swap
    // silently reports the wrong format.
    bool* out[10] = {readCdr,   readCdrw, readDvdrom, readDvdr,  readDvdram,
                     testWrite, writeCdr, writeCdrw,  writeDvdr, writeDvdram};
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (out[i])
            *out[i] = flags[i];
    return code;
}

STARBURN_RESULT StarBurn_CdvdBurnerGrabber_GetSupportedMediaFormatsExEx(STARBURN_DEVICE device,
                                                                        bool* dvdPlusR, bool* dvdPlusRw,
                                                                        bool* dvdPlusRDl, bool* bdR,
                                                                        bool* bdRe, bool* dvdMinusRDl) {
    if (!device)
        return STARBURN_INVALID_PARAMETER;
    std::array<bool, 6> flags{};
    const auto code = CurrentBackend().MediaFormatsEx(device, flags);
    // Same pattern with six flags, in the order of the parameters.
    bool* out[6] = {dvdPlusR, dvdPlusRw, dvdPlusRDl, bdR, bdRe, dvdMinusRDl};
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (out[i])
            *out[i] = flags[i];
    return code;
}

// Declares d for the body that follows and returns early with a message when the device is null,
// so every function using it needs the STARBURN_DIAGNOSTICS parameters in scope.
#define DEVICE_CALL_PROLOGUE                                                                                 \
    const auto d = MakeDiagnostics(ExceptionText, ExceptionTextSize, SystemError, CdbFailure);               \
    if (!device)                                                                                             \
        return d.Fail(STARBURN_INVALID_PARAMETER, "No device object was given.");

STARBURN_RESULT StarBurn_CdvdBurnerGrabber_TestUnitReady(STARBURN_DEVICE device, STARBURN_DIAGNOSTICS) {
    DEVICE_CALL_PROLOGUE
    return CurrentBackend().TestUnitReady(device, d);
}

STARBURN_RESULT StarBurn_CdvdBurnerGrabber_GetBUP(STARBURN_DEVICE device, STARBURN_DIAGNOSTICS, bool* enabled,
                                                  bool* supported) {
    DEVICE_CALL_PROLOGUE
    bool e = false, s = false;
    const auto code = CurrentBackend().GetBUP(device, d, e, s);
    if (enabled)
        *enabled = e;
    if (supported)
        *supported = s;
    return code;
}

STARBURN_RESULT StarBurn_CdvdBurnerGrabber_SetBUP(STARBURN_DEVICE device, STARBURN_DIAGNOSTICS, bool enable) {
    DEVICE_CALL_PROLOGUE
    return CurrentBackend().SetBUP(device, d, enable);
}

STARBURN_RESULT StarBurn_CdvdBurnerGrabber_SetSpeeds(STARBURN_DEVICE device, STARBURN_DIAGNOSTICS,
                                                     std::uint32_t readSpeed, std::uint32_t writeSpeed) {
    DEVICE_CALL_PROLOGUE
    return CurrentBackend().SetSpeeds(device, d, readSpeed, writeSpeed);
}

STARBURN_RESULT StarBurn_CdvdBurnerGrabber_GetSpeeds(STARBURN_DEVICE device, STARBURN_DIAGNOSTICS,
                                                     std::uint32_t* currentRead, std::uint32_t* maximumRead,
                                                     std::uint32_t* currentWrite,
                                                     std::uint32_t* maximumWrite) {
    DEVICE_CALL_PROLOGUE
    std::uint32_t cr = 0, mr = 0, cw = 0, mw = 0;
    const auto code = CurrentBackend().GetSpeeds(device, d, cr, mr, cw, mw);
    if (currentRead)
        *currentRead = cr;
    if (maximumRead)
        *maximumRead = mr;
    if (currentWrite)
        *currentWrite = cw;
    if (maximumWrite)
        *maximumWrite = mw;
    return code;
}

STARBURN_RESULT StarBurn_CdvdBurnerGrabber_GetTrackInformation(STARBURN_DEVICE device, STARBURN_DIAGNOSTICS,
                                                               std::uint32_t track, TRACK_INFORMATION* info) {
    DEVICE_CALL_PROLOGUE
    TRACK_INFORMATION t;
    const auto code = CurrentBackend().TrackInformation(device, d, track, t);
    if (info)
        *info = t;
    return code;
}

STARBURN_RESULT StarBurn_CdvdBurnerGrabber_GetDiscInformation(STARBURN_DEVICE device, STARBURN_DIAGNOSTICS,
                                                              DISC_INFORMATION* info) {
    DEVICE_CALL_PROLOGUE
    DISC_INFORMATION disc;
    const auto code = CurrentBackend().DiscInformation(device, d, disc);
    if (info)
        *info = disc;
    return code;
}

// Takes no diagnostics, so a null device gives a bare STARBURN_INVALID_PARAMETER with no message.
STARBURN_RESULT StarBurn_CdvdBurnerGrabber_GetInsertedDiscType(STARBURN_DEVICE device) {
    if (!device)
        return STARBURN_INVALID_PARAMETER;
    return CurrentBackend().InsertedDiscType(device);
}

STARBURN_RESULT StarBurn_CdvdBurnerGrabber_SendOPC(STARBURN_DEVICE device, STARBURN_DIAGNOSTICS) {
    DEVICE_CALL_PROLOGUE
    return CurrentBackend().SendOPC(device, d);
}

STARBURN_RESULT StarBurn_CdvdBurnerGrabber_CloseSession(STARBURN_DEVICE device, STARBURN_DIAGNOSTICS) {
    DEVICE_CALL_PROLOGUE
    return CurrentBackend().CloseSession(device, d);
}

STARBURN_RESULT StarBurn_CdvdBurnerGrabber_Eject(STARBURN_DEVICE device) {
    if (!device)
        return STARBURN_INVALID_PARAMETER;
    return CurrentBackend().Eject(device);
}

namespace {
// Shared by the Video CD and Super Video CD entry points, which differ only in super. An empty or
// null MPEG path is rejected, and a null label becomes an empty one.
STARBURN_RESULT RecordCD(STARBURN_DEVICE device, const Diagnostics& d, const char* mpegFile,
                         const char* volumeLabel, bool super) {
    if (!device)
        return d.Fail(STARBURN_INVALID_PARAMETER, "No device object was given.");
    if (!mpegFile || !*mpegFile)
        return d.Fail(STARBURN_INVALID_PARAMETER, "No MPEG file was given.");
    return CurrentBackend().RecordVideoCD(device, d, mpegFile, volumeLabel ? volumeLabel : "", super);
}
} // namespace

// The five trailing int arguments are accepted but not used.
STARBURN_RESULT StarBurn_CdvdBurnerGrabber_VideoCD(STARBURN_DEVICE device, STARBURN_DIAGNOSTICS,
                                                   const char* mpegFile, const char* volumeLabel, int, int,
                                                   int, int, int) {
    return RecordCD(device, MakeDiagnostics(ExceptionText, ExceptionTextSize, SystemError, CdbFailure),
                    mpegFile, volumeLabel, false);
}

STARBURN_RESULT StarBurn_CdvdBurnerGrabber_SuperVideoCD(STARBURN_DEVICE device, STARBURN_DIAGNOSTICS,
                                                        const char* mpegFile, const char* volumeLabel, int,
                                                        int, int, int, int) {
    return RecordCD(device, MakeDiagnostics(ExceptionText, ExceptionTextSize, SystemError, CdbFailure),
                    mpegFile, volumeLabel, true);
}

STARBURN_RESULT StarBurn_DVDVideo_Create(STARBURN_IMAGE* image, const char* videoTsFolder, int,
                                         char* exceptionText, std::uint32_t exceptionTextSize,
                                         std::uint32_t* systemError, const char* volumeLabel,
                                         const char* publisher, const char* application, int year, int month,
                                         int day, int hour, int minute, int second, int millisecond) {
    // No CDB failure record here, so the last diagnostics field is null.
    const auto d = MakeDiagnostics(exceptionText, exceptionTextSize, systemError, nullptr);
    if (!image)
        return d.Fail(STARBURN_INVALID_PARAMETER, "No place for the image object was given.");
    *image = nullptr;
    if (!videoTsFolder || !*videoTsFolder)
        return d.Fail(STARBURN_INVALID_PARAMETER, "No DVD-Video folder was given.");
    // The image holds the folder above VIDEO_TS: VIDEO_TS and AUDIO_TS sit at its root.
    std::string folder = videoTsFolder;
    // Trailing slashes are stripped but a lone "/" is kept. That "/" then has an empty leaf and is
    // rejected below.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const auto slash = folder.find_last_of('/');
    starburn::ImageRequest request;
    // For example, "/media/x/VIDEO_TS/" becomes "/media/x/VIDEO_TS", with the root "/media/x" and
    // the leaf "VIDEO_TS". A plain "VIDEO_TS" gives the root ".", and "/VIDEO_TS" gives "/". Only
    // '/' counts as a separator.
    request.root = slash == std::string::npos ? std::string(".")
                   : slash == 0               ? std::string("/")
                                              : folder.substr(0, slash);
    const std::string leaf = slash == std::string::npos ? folder : folder.substr(slash + 1);
    // The comparison is exact and case-sensitive, so "video_ts" fails.
    if (leaf != "VIDEO_TS")
        return d.Fail(STARBURN_INVALID_PARAMETER, "The DVD-Video folder must be named VIDEO_TS: " + folder);
    request.volumeLabel = volumeLabel ? volumeLabel : "";
    request.publisher = publisher ? publisher : "";
    request.application = application ? application : "";
    request.year = year;
    request.month = month;
    request.day = day;
    request.hour = hour;
    request.minute = minute;
    request.second = second;
    request.millisecond = millisecond;
    starburn::Image* made = nullptr;
    const auto code = CurrentBackend().CreateImage(&made, d, request);
    // The caller's handle stays null unless creation succeeded.
    if (code == STARBURN_OK)
        *image = made;
    return code;
}

// The tree is the image pointer itself. TrackAtOnceFromTree casts it back to an image, so the tree
// must come from here and dies with its image.
STARBURN_RESULT StarBurn_DVDVideo_GetTreePointer(STARBURN_IMAGE image, STARBURN_TREE* tree) {
    if (!image || !tree)
        return STARBURN_INVALID_PARAMETER;
    *tree = image;
    return STARBURN_OK;
}

// The caller's handle is not cleared, so it, and any tree taken from it, must not be used
// afterward.
void StarBurn_DVDVideo_Destroy(STARBURN_IMAGE image) {
    if (image)
        CurrentBackend().ReleaseImage(static_cast<starburn::Image*>(image));
}

STARBURN_RESULT StarBurn_CdvdBurnerGrabber_TrackAtOnceFromTree(STARBURN_DEVICE device, STARBURN_DIAGNOSTICS,
                                                               STARBURN_TREE tree, int, int, int, int, int) {
    DEVICE_CALL_PROLOGUE
    if (!tree)
        return d.Fail(STARBURN_INVALID_PARAMETER, "No image tree was given.");
    // The five trailing ints are ignored. The image is read through the tree cast, with no check
    // that it came from this backend.
    return CurrentBackend().RecordImage(device, d, *static_cast<const starburn::Image*>(tree));
}

// Only raises the request. The flag stays set until the next StarBurn_UpStartEx clears it.
void StarBurn_CancelRecording() {
    starburn::cancelFlag.store(true);
}

bool StarBurn_CancelRequested() {
    return starburn::CancelRequested();
}
