// Drives declared by code, for tests: every operation can be told to fail with a code,
// starts, shut-downs and objects are counted, and a recording writes what the disc
// would hold to a file.
#include "simulated_burner.h"
#include "platform/starburn/backend.h"
#include "platform/starburn/disc_images.h"
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace starburn {

namespace fs = std::filesystem;

namespace {

// Counts shared by every simulated backend. UseSimulatedBackend resets them, and
// SimulatedCountsNow returns a copy.
SimulatedCounts counts;

// The opaque device that Open hands out. It holds the index of its drive in the setup, the
// callback and context for progress notifications, and the free blocks last reported by
// TrackInformation, which Room checks against.
struct SimulatedDevice {
    std::size_t drive = 0;
    PCALLBACK callback = nullptr;
    void* context = nullptr;
    std::int64_t freeBlocks = -1; // of the last track information read
};

// Moves the pair vcdimager made to OUTPUT.cue / OUTPUT.bin, naming the new bin in the cue.
std::uint8_t MoveCuePair(const std::string& folder, const std::string& output, std::string& error) {
    // The bin sits beside the cue as OUTPUT.bin, and only its file name goes into the cue.
    const fs::path bin = output + ".bin";
    const std::string binName = bin.filename().string();
    // A quote or newline would break the cue's quoted file entry, so such names are refused before
    // anything is copied.
    if (binName.find('"') != std::string::npos || binName.find('\n') != std::string::npos) {
        error = "A cue sheet cannot name the file " + binName + ".";
        return STARBURN_INVALID_PARAMETER;
    }
    // An unreadable disc.cue yields empty text, which then fails the search below as an unexpected
    // sheet.
    std::ifstream in(fs::path(folder) / "disc.cue");
    std::string cue((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string old = "\"disc.bin\"";
    const auto at = cue.find(old);
    if (at == std::string::npos) {
        error = "vcdimager wrote an unexpected cue sheet.";
        return STARBURN_UNEXPECTED;
    }
    // Only the first quoted "disc.bin" is renamed.
    cue.replace(at, old.size(), "\"" + binName + "\"");
    std::error_code ec;
    // The bin is copied over any existing file, so the temporary folder keeps its own copy.
    fs::copy_file(fs::path(folder) / "disc.bin", bin, fs::copy_options::overwrite_existing, ec);
    if (!ec) {
        std::ofstream out(output + ".cue", std::ios::binary | std::ios::trunc);
        out << cue;
        out.close();
        // A failed cue write joins the copy failure's path, so either one reports
        // STARBURN_SYSTEM_CALL_FAILED with the output base name in the message.
        if (!out)
            ec = std::make_error_code(std::errc::io_error);
    }
    if (ec) {
        error = "Cannot write " + output + ".cue/.bin: " + ec.message();
        return STARBURN_SYSTEM_CALL_FAILED;
    }
    return STARBURN_OK;
}

// Answers every backend call from its own copy of the setup. Each drive-bound operation first
// looks its name up in that drive's failures map.
class SimulatedBackend final : public Backend {
public:
    explicit SimulatedBackend(const SimulatedSetup& setup) : setup_(setup) {}

    // Counts the start even when upStartCode makes it fail, so tests can match attempts with
    // shut-downs.
    std::uint8_t UpStart() override {
        ++counts.upStarts;
        return setup_.upStartCode;
    }
    void DownShut() override { ++counts.downShuts; }

    // A nonzero getIdCode fails the call before anything is written. Otherwise snprintf truncates
    // the text to textSize and terminates it.
    std::uint8_t GetId(std::uint32_t* number, char* text, std::uint32_t textSize) override {
        if (setup_.getIdCode != STARBURN_OK)
            return setup_.getIdCode;
        *number = 0x53494d;
        const std::string id = "Simulated transport ";
        if (text && textSize > 0)
            std::snprintf(text, textSize, "%s", id.c_str());
        return STARBURN_OK;
    }

    // Reports each declared drive through the callback, with port, bus, target and lun at bytes 1
    // to 4 of the address. It returns the number of drives even when there is no callback.
    int FindDevice(PCALLBACK callback, void* context) override {
        for (const auto& drive : setup_.drives) {
            std::uint8_t address[8] = {0, drive.port, drive.bus, drive.target, drive.lun, 0, 0, 0};
            if (callback)
                callback(STARBURN_REASON_DEVICE_FOUND, context, address, nullptr);
        }
        return static_cast<int>(setup_.drives.size());
    }

    std::uint8_t DeviceName(const Address& address, std::string& name) override {
        const auto* drive = Find(address);
        if (!drive)
            return STARBURN_NOT_FOUND;
        // An empty devicePath answers exactly as an unknown address does.
        if (drive->devicePath.empty())
            return STARBURN_NOT_FOUND;
        name = drive->devicePath;
        return STARBURN_OK;
    }

    std::uint8_t Open(void** device, const Diagnostics& d, PCALLBACK callback, void* context,
                      const Address& address) override {
        const auto* drive = Find(address);
        if (!drive)
            return d.Fail(STARBURN_NOT_FOUND, "No device at this address.");
        // A "Create" failure stops the opening before any device is made or counted.
        if (const auto code = Failure(*drive, "Create"))
            return d.Fail(code, "Simulated failure of Create.");
        // The drive's index is its offset in setup_.drives, which nothing here modifies after
        // construction.
        auto* made =
            new SimulatedDevice{static_cast<std::size_t>(drive - setup_.drives.data()), callback, context};
        ++counts.devicesOpened;
        *device = made;
        return STARBURN_OK;
    }

    void Release(void* device) override {
        delete static_cast<SimulatedDevice*>(device);
        ++counts.devicesReleased;
    }

    // Fixed answers copied from the drive; these calls never consult the failures map.
    std::uint8_t DeviceInformation(void* device, std::string& vendor, std::string& product,
                                   std::string& revision, std::uint32_t& bufferSize) override {
        const auto& drive = Drive(device);
        vendor = drive.vendor;
        product = drive.product;
        revision = drive.revision;
        bufferSize = drive.bufferSize;
        return STARBURN_OK;
    }
    std::uint8_t MediaFormats(void* device, std::array<bool, 10>& flags) override {
        flags = Drive(device).mediaFlags;
        return STARBURN_OK;
    }
    std::uint8_t MediaFormatsEx(void* device, std::array<bool, 6>& flags) override {
        flags = Drive(device).mediaFlagsEx;
        return STARBURN_OK;
    }

    std::uint8_t TestUnitReady(void* device, const Diagnostics& d) override {
        return Step(device, d, "TestUnitReady");
    }
    std::uint8_t GetBUP(void* device, const Diagnostics& d, bool& enabled, bool& supported) override {
        if (const auto code = Step(device, d, "GetBUP"))
            return code;
        enabled = false;
        supported = Drive(device).bupSupported;
        return STARBURN_OK;
    }
    std::uint8_t SetBUP(void* device, const Diagnostics& d, bool) override {
        return Step(device, d, "SetBUP");
    }
    std::uint8_t SetSpeeds(void* device, const Diagnostics& d, std::uint32_t, std::uint32_t) override {
        return Step(device, d, "SetSpeeds");
    }
    std::uint8_t GetSpeeds(void* device, const Diagnostics& d, std::uint32_t& currentRead,
                           std::uint32_t& maximumRead, std::uint32_t& currentWrite,
                           std::uint32_t& maximumWrite) override {
        if (const auto code = Step(device, d, "GetSpeeds"))
            return code;
        const auto& drive = Drive(device);
        currentRead = drive.currentRead;
        maximumRead = drive.maximumRead;
        currentWrite = drive.currentWrite;
        maximumWrite = drive.maximumWrite;
        return STARBURN_OK;
    }
    std::uint8_t TrackInformation(void* device, const Diagnostics& d, std::uint32_t track,
                                  TRACK_INFORMATION& info) override {
        if (const auto code = Step(device, d, "GetTrackInformation"))
            return code;
        // A blank disc: the invisible track starts at 0 and spans the whole disc.
        const bool dvd = Drive(device).mediaFlags[8];
        // Track 255 is answered as track 1, and any other number is echoed back.
        info.TrackNumber = track == 255 ? 1 : track;
        info.NextWritableAddress = 0;
        const std::int64_t free = Drive(device).freeBlocks;
        // For example, freeBlocks of -1 on a drive whose mediaFlags[8] is set reports 2298496
        // blocks, and freeBlocks of 1000 reports 1000.
        info.FreeBlocks = free >= 0 ? static_cast<std::uint32_t>(free) : dvd ? 2298496 : 359846;
        info.TrackSize = info.FreeBlocks;
        // Storing the count arms Room for later recordings on this device. Until TrackInformation
        // has been called, Room lets any size through.
        static_cast<SimulatedDevice*>(device)->freeBlocks = info.FreeBlocks;
        return STARBURN_OK;
    }
    std::uint8_t DiscInformation(void* device, const Diagnostics& d, DISC_INFORMATION& info) override {
        if (const auto code = Step(device, d, "GetDiscInformation"))
            return code;
        info = DISC_INFORMATION{};
        return STARBURN_OK;
    }
    std::uint8_t InsertedDiscType(void*) override { return STARBURN_OK; }
    std::uint8_t SendOPC(void* device, const Diagnostics& d) override { return Step(device, d, "SendOPC"); }
    std::uint8_t CloseSession(void* device, const Diagnostics& d) override {
        return Step(device, d, "CloseSession");
    }
    // Eject takes no Diagnostics, so a failure code is returned without a message.
    std::uint8_t Eject(void* device) override { return Failure(Drive(device), "Eject"); }

    std::uint8_t RecordVideoCD(void* device, const Diagnostics& d, const std::string& mpegFile,
                               const std::string& volumeLabel, bool super) override {
        // Every attempt is counted, including ones that fail at the step below.
        ++counts.recordings;
        if (const auto code = Step(device, d, super ? "SuperVideoCD" : "VideoCD"))
            return code;
        std::error_code ec;
        const auto size = fs::file_size(mpegFile, ec);
        if (ec)
            return d.Fail(STARBURN_NOT_FOUND, "The MPEG file " + mpegFile + " cannot be read.");
        const auto& drive = Drive(device);
        // With an output path, the cue/bin pair is built in a temporary folder, and the room check
        // uses the bin's size. Without one, the MPEG file's size stands in for it.
        if (!drive.outputPath.empty()) {
            TempFolder folder;
            if (!folder.Ok())
                return d.Fail(STARBURN_SYSTEM_CALL_FAILED, folder.Error());
            std::string error;
            auto code = MakeVideoCdImage(super, mpegFile, volumeLabel, folder.Path(), "disc", error);
            if (code != STARBURN_OK)
                return d.Fail(code, error);
            // If the bin's size cannot be read, it counts as 0 bytes needed, so the room check
            // passes.
            const auto bin = fs::file_size(fs::path(folder.Path()) / "disc.bin", ec);
            if (const auto room = Room(device, d, ec ? 0 : static_cast<std::int64_t>(bin), kCdRawSectorSize,
                                       OtherWayThan(false, super)))
                return room;
            code = MoveCuePair(folder.Path(), drive.outputPath, error);
            if (code != STARBURN_OK)
                return d.Fail(code, error);
        } else if (const auto room = Room(device, d, static_cast<std::int64_t>(size), kCdRawSectorSize,
                                          OtherWayThan(false, super))) {
            return room;
        }
        // The progress total is the MPEG size, even when the bin was measured for the room check.
        return Progress(device, d, static_cast<std::int64_t>(size));
    }

    std::uint8_t CreateImage(Image** image, const Diagnostics& d, const ImageRequest& request) override {
        // With no drives declared, no failure can be simulated here.
        if (!setup_.drives.empty()) {
            // The image is not tied to a drive; the first drive's failure list decides.
            if (const auto code = Failure(setup_.drives.front(), "DVDVideo_Create"))
                return d.Fail(code, "Simulated failure of DVDVideo_Create.");
        }
        std::error_code ec;
        // The root must contain a VIDEO_TS folder. Otherwise no image is made or counted.
        if (!fs::is_directory(fs::path(request.root) / "VIDEO_TS", ec))
            return d.Fail(STARBURN_NOT_FOUND, "There is no DVD-Video folder in " + request.root + ".");
        *image = new Image{request};
        ++counts.imagesOpened;
        return STARBURN_OK;
    }

    void ReleaseImage(Image* image) override {
        delete image;
        ++counts.imagesReleased;
    }

    std::uint8_t RecordImage(void* device, const Diagnostics& d, const Image& image) override {
        ++counts.recordings;
        if (const auto code = Step(device, d, "TrackAtOnceFromTree"))
            return code;
        const auto& drive = Drive(device);
        // What the image will hold: the files of VIDEO_TS, each in whole blocks.
        std::int64_t size = 0;
        {
            std::error_code ec;
            // Only regular files directly in VIDEO_TS count, each rounded up to whole sectors: a
            // file one byte longer than a sector takes two. Iteration or size errors are not
            // reported.
            for (const auto& entry : fs::directory_iterator(fs::path(image.request.root) / "VIDEO_TS", ec))
                if (entry.is_regular_file(ec))
                    size += (static_cast<std::int64_t>(entry.file_size(ec)) + kSectorSize - 1) / kSectorSize *
                            kSectorSize;
        }
        if (const auto room = Room(device, d, size, kSectorSize, OtherWayThan(true, false)))
            return room;
        // After the image is written, the progress total becomes the written file's size.
        if (!drive.outputPath.empty()) {
            std::string error;
            if (const auto code = WriteDvdImage(image.request, drive.outputPath, error))
                return d.Fail(code, error);
            std::error_code ec;
            size = static_cast<std::int64_t>(fs::file_size(drive.outputPath, ec));
        }
        return Progress(device, d, size);
    }

private:
    // All four address fields must match. With duplicate addresses, the first declared drive wins.
    const SimulatedDrive* Find(const Address& a) const {
        for (const auto& drive : setup_.drives)
            if (drive.port == a.port && drive.bus == a.bus && drive.target == a.target && drive.lun == a.lun)
                return &drive;
        return nullptr;
    }
    // The device must have come from this backend's Open.
    const SimulatedDrive& Drive(void* device) const {
        return setup_.drives[static_cast<SimulatedDevice*>(device)->drive];
    }
    // Answers STARBURN_OK when the operation has no entry in the map.
    static std::uint8_t Failure(const SimulatedDrive& drive, const std::string& operation) {
        const auto it = drive.failures.find(operation);
        return it == drive.failures.end() ? std::uint8_t{STARBURN_OK} : it->second;
    }
    // Turns a simulated failure into a Diagnostics failure that names the operation.
    std::uint8_t Step(void* device, const Diagnostics& d, const std::string& operation) const {
        if (const auto code = Failure(Drive(device), operation))
            return d.Fail(code, "Simulated failure of " + operation + ".");
        return STARBURN_OK;
    }
    // The room check a recording makes before it writes, against the track information read.
    static std::uint8_t Room(void* device, const Diagnostics& d, std::int64_t needed, std::int64_t blockSize,
                             const std::string& instead) {
        // A negative count means no track information has been read on this device, so there is
        // nothing to check against.
        const std::int64_t free = static_cast<SimulatedDevice*>(device)->freeBlocks;
        if (free < 0)
            return STARBURN_OK;
        return CheckRoom(d, needed, static_cast<std::uint32_t>(free), blockSize, instead);
    }
    // The recording's notifications, on the calling thread: equal steps up to the whole.
    std::uint8_t Progress(void* device, const Diagnostics& d, std::int64_t total) const {
        const auto* dev = static_cast<SimulatedDevice*>(device);
        // With 10 steps and a total of 1000, the callback sees recorded values of 100, 200, and so
        // on up to 1000. With 0 or fewer steps it is never called, and the recording succeeds.
        const int steps = Drive(device).progressSteps;
        for (int i = 1; i <= steps; ++i) {
            // Cancellation is checked before each notification, so a request stops the run before
            // the next one.
            if (CancelRequested())
                return d.Fail(STARBURN_USER_ABORT, "The recording was cancelled.");
            std::int64_t toRecord = total;
            // Multiplying before dividing makes the last step exactly the total, despite integer
            // truncation on the way.
            std::int64_t recorded = total * i / steps;
            if (dev->callback)
                dev->callback(STARBURN_REASON_PROGRESS, dev->context, &toRecord, &recorded);
        }
        return STARBURN_OK;
    }

    SimulatedSetup setup_;
};

} // namespace

// Resets the counts before the new backend, holding a copy of the setup, replaces the current one.
void UseSimulatedBackend(const SimulatedSetup& setup) {
    counts = SimulatedCounts{};
    SetBackend(std::make_unique<SimulatedBackend>(setup));
}

SimulatedCounts SimulatedCountsNow() {
    return counts;
}

} // namespace starburn
