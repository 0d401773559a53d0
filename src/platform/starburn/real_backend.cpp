// Real drives through libburn; Video CD and Super Video CD through vcdimager + cdrdao.
// The result codes the libburn conditions map to are listed in starburn.h.
#include "platform/starburn/backend.h"
#include "platform/starburn/cdrdao.h"
#include "platform/starburn/disc_images.h"
#include "platform/starburn/dvd_recording.h"
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <libburn/libburn.h>
#include <thread>
#include <unistd.h>

namespace starburn {

namespace {

using namespace std::chrono_literals;
using namespace burn; // libburn's C++ view of its header

// How long TestUnitReady waits for a disc that is still being loaded.
constexpr auto kUnitReadyWait = 15s;
// How long a drive scan may take.
constexpr auto kScanWait = 60s;
// Profile numbers of the extended media flags, in their order.
constexpr int kProfilesEx[6][2] = {{0x1B, 0x1B}, {0x1A, 0x1A}, {0x2B, 0x2B},
                                   {0x41, 0x42}, {0x43, 0x43}, {0x15, 0x16}};

// One entry of the list a probe builds: Open and DeviceName find it by its address, and an opened
// device refers to it by its index in known_. pseudo marks the file drives given to the
// constructor.
struct KnownDrive {
    std::string adr; // libburn's address: "/dev/sr0" or "stdio:/path"
    // Callers see this address. It is the SCSI host, channel, target and lun when libburn gives
    // them with a host below 200. Otherwise it is port 200 plus the drive's index, capped at 27.
    // Pseudo-drives get ports from 230.
    Address address;
    bool pseudo = false;
};

// The state behind an opened device handle, the void* every device method receives. info and drive
// are null while the drive is not held, for example while cdrdao has it, so each method that needs
// the drive checks drive first.
struct RealDevice {
    // The index of this device's entry in known_, taken when Open resolved the address.
    std::size_t known = 0;
    burn_drive_info* info = nullptr;
    burn_drive* drive = nullptr;
    PCALLBACK callback = nullptr;
    void* context = nullptr;
    // The underrun protection wish set by SetBUP. Both recordings pass it on: libburn as its
    // underrun_proof option, cdrdao as an argument of its run.
    bool bup = false;
    // Kept so that Grab can apply them again each time the drive is held anew.
    int readSpeed = 0, writeSpeed = 0; // asked for, KB/s; 0 = the highest
    // The free blocks of the last track information read; a recording checks its size
    // against them. Unknown (-1) until the track information is read.
    std::int64_t freeBlocks = -1;
};

// libburn's vendor, product and revision are fixed-size char arrays. strnlen stops the copy at n
// even without a terminator, then the space padding at the end is dropped. For example, "ABC"
// followed by five spaces in an 8-byte field becomes "ABC".
std::string Trimmed(const char* text, std::size_t n) {
    std::string s(text, strnlen(text, n));
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// The Backend over libburn. started_ gates the calls. UpStart comes first, then FindDevice,
// because Open resolves addresses only against the list the latest probe built.
class RealBackend final : public Backend {
public:
    // rfind(prefix, 0) == 0 is a starts-with test. A path lacking libburn's "stdio:" prefix gets
    // it, so "/tmp/out.iso" becomes "stdio:/tmp/out.iso".
    explicit RealBackend(std::vector<std::string> pseudoDrives) {
        for (auto& p : pseudoDrives)
            pseudo_.push_back(p.rfind("stdio:", 0) == 0 ? p : "stdio:" + p);
    }
    // libburn is finished only if UpStart succeeded and no DownShut followed.
    ~RealBackend() override {
        if (started_)
            burn_finish();
    }

    // A second call answers OK without starting libburn again.
    std::uint8_t UpStart() override {
        if (started_)
            return STARBURN_OK;
        // On failure started_ stays false, so a later call tries once more.
        if (!burn_initialize())
            return STARBURN_SYSTEM_CALL_FAILED;
        // Messages are kept for the failure texts, never printed.
        burn_msgs_set_severities(const_cast<char*>("SORRY"), const_cast<char*>("NEVER"),
                                 const_cast<char*>("pictavo: "));
        started_ = true;
        return STARBURN_OK;
    }

    // Resetting started_ lets a later UpStart start libburn again.
    void DownShut() override {
        if (!started_)
            return;
        burn_finish();
        started_ = false;
    }

    // The version is packed one byte per part. For example, 1.5.4 gives 0x010504. snprintf cuts
    // the text to textSize, terminator included.
    std::uint8_t GetId(std::uint32_t* number, char* text, std::uint32_t textSize) override {
        if (!started_)
            return STARBURN_INVALID_STATE;
        int major = 0, minor = 0, micro = 0;
        burn_version(&major, &minor, &micro);
        *number = static_cast<std::uint32_t>(major << 16 | minor << 8 | micro);
        if (text && textSize > 0)
            std::snprintf(text, textSize, "libburn %d.%d.%d", major, minor, micro);
        return STARBURN_OK;
    }

    // Answers the number of entries, real drives and pseudo-drives together. It answers -1 when
    // libburn is not started or the scan did not finish within kScanWait. Each entry is announced
    // to the callback with an 8-byte address.
    int FindDevice(PCALLBACK callback, void* context) override {
        if (!started_)
            return -1;
        known_.clear();
        burn_drive_info* infos = nullptr;
        unsigned int count = 0;
        // The scan runs on a thread of libburn's; it is asked again until it is done.
        int scanned = 0;
        const auto until = std::chrono::steady_clock::now() + kScanWait;
        // burn_drive_scan answers 0 while its scanning thread still works, so it is asked every 20
        // ms until it answers or 60 s have passed.
        while ((scanned = burn_drive_scan(&infos, &count)) == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(20ms);
        if (scanned == 0)
            return -1; // still scanning: no drive can be trusted yet
        // A negative answer is a failed scan. Its queued messages are taken here so they do not
        // appear in a later failure text.
        if (scanned < 0) {
            // No real drives can be listed; pseudo-drives still can.
            TakeLibburnMessages();
            count = 0;
            infos = nullptr;
        }
        for (unsigned int i = 0; i < count; ++i) {
            char adr[BURN_DRIVE_ADR_LEN] = {};
            // A drive whose address libburn cannot give is left out, since Grab needs that address
            // to hold it.
            if (burn_drive_get_adr(&infos[i], adr) <= 0)
                continue;
            KnownDrive k;
            k.adr = adr;
            int bus = -1, host = -1, channel = -1, target = -1, lun = -1;
            // Hosts from 200 up are left to the index numbering. With i capped at 27 these ports
            // end at 227, below the pseudo-drives' 230 to 254. For example, a third drive without
            // a SCSI address gets port 202.
            if (burn_drive_obtain_scsi_adr(adr, &bus, &host, &channel, &target, &lun) == 1 && host >= 0 &&
                host < 200)
                k.address = Address{static_cast<std::uint8_t>(host), static_cast<std::uint8_t>(channel),
                                    static_cast<std::uint8_t>(target), static_cast<std::uint8_t>(lun)};
            else
                k.address = Address{static_cast<std::uint8_t>(200 + std::min(i, 27u)), 0, 0, 0};
            known_.push_back(k);
        }
        // Only the addresses are kept: freeing the list lets go of every drive the scan
        // touched, so none stays locked.
        if (infos)
            burn_drive_info_free(infos);
        // Pseudo-drives come after the real ones, numbered from port 230.
        for (std::size_t i = 0; i < pseudo_.size() && i < 25; ++i)
            known_.push_back(
                KnownDrive{pseudo_[i], Address{static_cast<std::uint8_t>(230 + i), 0, 0, 0}, true});
        // Two real drives with one address would be indistinguishable: the later ones
        // are numbered like drives without an address.
        for (std::size_t i = 0; i < known_.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (known_[j].address == known_[i].address)
                    known_[i].address =
                        Address{static_cast<std::uint8_t>(200 + std::min<std::size_t>(i, 27)), 1, 0, 0};
        // By here no two entries share an address: a repeat got port 200 plus its index with bus
        // 1, where the plain numbering uses bus 0. For example, a second drive at index 1
        // repeating the first's address becomes {201, 1, 0, 0}. The callbacks run over a copy, so
        // a change to known_ during a callback does not disturb this loop.
        const auto found = known_;
        for (const auto& k : found) {
            // Port, bus, target and lun sit in bytes 1 to 4, the fields Known compares; the other
            // bytes are zero.
            std::uint8_t address[8] = {
                0, k.address.port, k.address.bus, k.address.target, k.address.lun, 0, 0, 0};
            if (callback)
                callback(STARBURN_REASON_DEVICE_FOUND, context, address, nullptr);
        }
        return static_cast<int>(found.size());
    }

    // Only known_ is read, so this works without the library being started; a pseudo-drive's name
    // is its "stdio:" path.
    std::uint8_t DeviceName(const Address& address, std::string& name) override {
        const auto* k = Known(address);
        if (!k)
            return STARBURN_NOT_FOUND;
        name = k->adr;
        return STARBURN_OK;
    }

    // A handle is given out only once Grab holds the drive. On failure the unique_ptr frees the
    // RealDevice and *device is left as it was. The caller owns the handle until Release.
    std::uint8_t Open(void** device, const Diagnostics& d, PCALLBACK callback, void* context,
                      const Address& address) override {
        if (!started_)
            return d.Fail(STARBURN_INVALID_STATE, "The burning library is not started.");
        const auto* k = Known(address);
        if (!k)
            return d.Fail(STARBURN_NOT_FOUND, "No device at this address; probe the devices first.");
        auto made = std::make_unique<RealDevice>();
        // The pointer difference from the start of known_ is the entry's index.
        made->known = static_cast<std::size_t>(k - known_.data());
        made->callback = callback;
        made->context = context;
        if (const auto code = Grab(*made, d); code != STARBURN_OK)
            return code;
        *device = made.release();
        return STARBURN_OK;
    }

    // Lets go of the drive without ejecting and frees the handle, which must not be used again.
    void Release(void* device) override {
        auto* dev = static_cast<RealDevice*>(device);
        Ungrab(*dev, false);
        delete dev;
    }

    // Needs the drive held, since info is freed by Ungrab; a negative buffer size is reported as
    // 0.
    std::uint8_t DeviceInformation(void* device, std::string& vendor, std::string& product,
                                   std::string& revision, std::uint32_t& bufferSize) override {
        auto& dev = Dev(device);
        if (!dev.info)
            return STARBURN_INVALID_STATE;
        vendor = Trimmed(dev.info->vendor, sizeof dev.info->vendor);
        product = Trimmed(dev.info->product, sizeof dev.info->product);
        revision = Trimmed(dev.info->revision, sizeof dev.info->revision);
        bufferSize = static_cast<std::uint32_t>(std::max(0, dev.info->buffer_size));
        return STARBURN_OK;
    }

    // The ten flags keep this fixed order. A file drive's own values are replaced: only reading
    // DVD-ROM, reading DVD-R and writing DVD-R are reported.
    std::uint8_t MediaFormats(void* device, std::array<bool, 10>& flags) override {
        auto& dev = Dev(device);
        if (!dev.info)
            return STARBURN_INVALID_STATE;
        const auto& i = *dev.info;
        flags = std::array<bool, 10>{bool(i.read_cdr),    bool(i.read_cdrw),   bool(i.read_dvdrom),
                                     bool(i.read_dvdr),   bool(i.read_dvdram), bool(i.write_simulate),
                                     bool(i.write_cdr),   bool(i.write_cdrw),  bool(i.write_dvdr),
                                     bool(i.write_dvdram)};
        if (known_[dev.known].pseudo) {
            // A file drive takes a DVD image only: cdrdao cannot write into a file.
            flags = std::array<bool, 10>{false, false, true, true, false, false, false, false, true, false};
        }
        return STARBURN_OK;
    }

    // Flag f is set when any profile the drive lists equals either number in row f of kProfilesEx;
    // profiles past the 64th are ignored. An unheld drive, a file drive or a failed query reports
    // every flag false with OK.
    std::uint8_t MediaFormatsEx(void* device, std::array<bool, 6>& flags) override {
        auto& dev = Dev(device);
        flags.fill(false);
        if (!dev.drive || known_[dev.known].pseudo)
            return STARBURN_OK;
        int count = 0;
        int profiles[64] = {};
        char current[64] = {};
        if (burn_drive_get_all_profiles(dev.drive, &count, profiles, current) != 1)
            return STARBURN_OK;
        for (int p = 0; p < count && p < 64; ++p)
            for (std::size_t f = 0; f < flags.size(); ++f)
                if (profiles[p] == kProfilesEx[f][0] || profiles[p] == kProfilesEx[f][1])
                    flags[f] = true;
        return STARBURN_OK;
    }

    // The one step that loads the disc: a recording is about to use the drive, and an
    // open tray with a disc on it is closed. Opening a device (as every probe does)
    // leaves the tray alone.
    std::uint8_t TestUnitReady(void* device, const Diagnostics& d) override {
        auto& dev = Dev(device);
        if (!dev.drive)
            return d.Fail(STARBURN_INVALID_STATE, "The device is not held.");
        auto status = burn_disc_get_status(dev.drive);
        // For an empty real drive, releasing it and holding it again with load set is what closes
        // its tray; a file drive has no tray.
        if (status == BURN_DISC_EMPTY && !known_[dev.known].pseudo) {
            Ungrab(dev, false);
            if (const auto code = Grab(dev, d, true))
                return code;
            status = burn_disc_get_status(dev.drive);
        }
        // Polls every 200 ms for up to 15 s while the disc is still loading; a drive still unready
        // afterwards becomes STARBURN_DEVICE_BUSY in StatusCode.
        const auto until = std::chrono::steady_clock::now() + kUnitReadyWait;
        while (status == BURN_DISC_UNREADY && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(200ms);
            status = burn_disc_get_status(dev.drive);
        }
        // writable is false here, so a closed disc passes this test.
        return StatusCode(status, d, false);
    }

    // supported comes from a throwaway write-options object whose setter answers 1 when the option
    // can be set; enabled is only the stored wish.
    std::uint8_t GetBUP(void* device, const Diagnostics& d, bool& enabled, bool& supported) override {
        auto& dev = Dev(device);
        if (!dev.drive)
            return d.Fail(STARBURN_INVALID_STATE, "The device is not held.");
        burn_write_opts* opts = burn_write_opts_new(dev.drive);
        if (!opts)
            return d.Fail(STARBURN_NO_MEMORY, "No write options.");
        supported = burn_write_opts_set_underrun_proof(opts, 1) == 1;
        burn_write_opts_free(opts);
        enabled = dev.bup;
        return STARBURN_OK;
    }

    // Only stored: the recordings read dev.bup when they set up their writes.
    std::uint8_t SetBUP(void* device, const Diagnostics& d, bool enable) override {
        auto& dev = Dev(device);
        if (!dev.drive)
            return d.Fail(STARBURN_INVALID_STATE, "The device is not held.");
        dev.bup = enable;
        return STARBURN_OK;
    }

    // Example: 0xFFFF or more becomes 0, the highest speed, while 4000 stays 4000. Both values are
    // kept for Grab to apply again.
    std::uint8_t SetSpeeds(void* device, const Diagnostics& d, std::uint32_t read,
                           std::uint32_t write) override {
        auto& dev = Dev(device);
        if (!dev.drive)
            return d.Fail(STARBURN_INVALID_STATE, "The device is not held.");
        // 0xFFFF asks for the highest speed, which libburn calls 0.
        dev.readSpeed = read >= 0xFFFF ? 0 : static_cast<int>(read);
        dev.writeSpeed = write >= 0xFFFF ? 0 : static_cast<int>(write);
        burn_drive_set_speed(dev.drive, dev.readSpeed, dev.writeSpeed);
        return STARBURN_OK;
    }

    // Negative maxima from libburn become 0. The current speed is the wish capped at the maximum,
    // or the maximum when there is no wish: a wish of 20000 against a maximum of 11080 reports
    // 11080.
    std::uint8_t GetSpeeds(void* device, const Diagnostics& d, std::uint32_t& currentRead,
                           std::uint32_t& maximumRead, std::uint32_t& currentWrite,
                           std::uint32_t& maximumWrite) override {
        auto& dev = Dev(device);
        if (!dev.drive)
            return d.Fail(STARBURN_INVALID_STATE, "The device is not held.");
        maximumRead = static_cast<std::uint32_t>(std::max(0, burn_drive_get_read_speed(dev.drive)));
        maximumWrite = static_cast<std::uint32_t>(std::max(0, burn_drive_get_write_speed(dev.drive)));
        currentRead = dev.readSpeed > 0 ? std::min<std::uint32_t>(dev.readSpeed, maximumRead) : maximumRead;
        currentWrite =
            dev.writeSpeed > 0 ? std::min<std::uint32_t>(dev.writeSpeed, maximumWrite) : maximumWrite;
        return STARBURN_OK;
    }

    // Only the track that would be written next (255) is answered. writable is true, so a closed
    // disc fails. The address and the space are asked under session-at-once write options.
    std::uint8_t TrackInformation(void* device, const Diagnostics& d, std::uint32_t track,
                                  TRACK_INFORMATION& info) override {
        auto& dev = Dev(device);
        if (!dev.drive)
            return d.Fail(STARBURN_INVALID_STATE, "The device is not held.");
        if (track != 255)
            return d.Fail(STARBURN_NOT_IMPLEMENTED, "Only the invisible track (255) can be asked for.");
        const auto status = burn_disc_get_status(dev.drive);
        if (const auto code = StatusCode(status, d, true))
            return code;
        burn_write_opts* opts = burn_write_opts_new(dev.drive);
        if (!opts)
            return d.Fail(STARBURN_NO_MEMORY, "No write options.");
        burn_write_opts_set_write_type(opts, BURN_WRITE_SAO, BURN_BLOCK_SAO);
        int lba = 0, nwa = 0;
        const int valid = burn_disc_track_lba_nwa(dev.drive, opts, 0, &lba, &nwa);
        // The space is in bytes; dividing by 2048 gives blocks, so 4 700 372 992 bytes make 2 295
        // 104 free blocks.
        const off_t space = burn_disc_available_space(dev.drive, opts);
        burn_write_opts_free(opts);
        // valid is 0 on a blank disc of this kind, which is not a failure; any other non-positive
        // answer fails with libburn's messages.
        if (valid == 0 && status == BURN_DISC_BLANK) {
            // Random-access media (and file drives) have no next writable address: a
            // blank one is written from its start.
            lba = 0;
            nwa = 0;
        } else if (valid <= 0) {
            const auto messages = TakeLibburnMessages();
            return d.Fail(STARBURN_ILLEGAL_TRACK_OPERATION,
                          "The disc has no writable address." + (messages.empty() ? "" : " " + messages));
        }
        // The next track number is one more than the sessions already on the disc.
        info.TrackNumber = static_cast<std::uint32_t>(Sessions(dev) + 1);
        info.NextWritableAddress = static_cast<std::uint32_t>(std::max(0, nwa));
        info.FreeBlocks = static_cast<std::uint32_t>(std::max<off_t>(0, space) / kSectorSize);
        info.TrackSize = info.FreeBlocks;
        // Remembered so that RecordImage and RecordVideoCD reject an image larger than this before
        // writing.
        dev.freeBlocks = info.FreeBlocks;
        return STARBURN_OK;
    }

    // DiscStatus is 0 for blank, 1 for appendable and 2 for every other state. LastSessionStatus
    // follows as 0, 1 or 3. The fields are filled even when StatusCode then fails: an empty drive
    // gives DiscStatus 2 and STARBURN_MEDIA_UNKNOWN.
    std::uint8_t DiscInformation(void* device, const Diagnostics& d, DISC_INFORMATION& info) override {
        auto& dev = Dev(device);
        if (!dev.drive)
            return d.Fail(STARBURN_INVALID_STATE, "The device is not held.");
        const auto status = burn_disc_get_status(dev.drive);
        info = DISC_INFORMATION{};
        info.DiscStatus = status == BURN_DISC_BLANK ? 0 : status == BURN_DISC_APPENDABLE ? 1 : 2;
        info.LastSessionStatus = info.DiscStatus == 1 ? 1 : info.DiscStatus == 2 ? 3 : 0;
        info.Sessions = static_cast<std::uint32_t>(Sessions(dev));
        return StatusCode(status, d, false);
    }

    std::uint8_t InsertedDiscType(void* device) override {
        auto& dev = Dev(device);
        if (!dev.drive)
            return STARBURN_INVALID_STATE;
        int profile = 0;
        char name[80] = {};
        burn_disc_get_profile(dev.drive, &profile, name);
        return STARBURN_OK;
    }

    // libburn only stores an OPC wish; the drive calibrates itself when writing.
    std::uint8_t SendOPC(void*, const Diagnostics&) override { return STARBURN_OK; }

    // Both recordings close the disc as they end (libburn without multi-session,
    // cdrdao without --multi); closing asks only that the drive is held again.
    std::uint8_t CloseSession(void* device, const Diagnostics& d) override {
        auto& dev = Dev(device);
        // A drive left unheld, as after a failed re-hold following cdrdao, is held again here and
        // that result is returned.
        if (!dev.drive)
            return Grab(dev, d);
        return STARBURN_OK;
    }

    // The drive must be held for libburn to release it with the eject flag, so it is grabbed first
    // if needed. Afterwards it is not held, and methods needing the drive fail until something
    // grabs it again.
    std::uint8_t Eject(void* device) override {
        auto& dev = Dev(device);
        Diagnostics none;
        if (!dev.drive)
            if (const auto code = Grab(dev, none))
                return code;
        Ungrab(dev, !known_[dev.known].pseudo);
        return STARBURN_OK;
    }

    std::uint8_t RecordVideoCD(void* device, const Diagnostics& d, const std::string& mpegFile,
                               const std::string& volumeLabel, bool super) override;
    // Only checks that root/VIDEO_TS is a folder; genisoimage runs later, when RecordImage streams
    // the image.
    std::uint8_t CreateImage(Image** image, const Diagnostics& d, const ImageRequest& request) override {
        std::error_code ec;
        if (!std::filesystem::is_directory(std::filesystem::path(request.root) / "VIDEO_TS", ec))
            return d.Fail(STARBURN_NOT_FOUND, "There is no DVD-Video folder in " + request.root + ".");
        *image = new Image{request};
        return STARBURN_OK;
    }
    void ReleaseImage(Image* image) override { delete image; }
    std::uint8_t RecordImage(void* device, const Diagnostics& d, const Image& image) override;

private:
    // The handle is cast without any check; it must come from Open and not yet be released.
    RealDevice& Dev(void* device) { return *static_cast<RealDevice*>(device); }

    // The first entry with an equal address is answered; FindDevice leaves no two entries sharing
    // one.
    const KnownDrive* Known(const Address& a) const {
        for (const auto& k : known_)
            if (k.address == a)
                return &k;
        return nullptr;
    }

    // Holds the drive; load: close its tray to load a disc.
    std::uint8_t Grab(RealDevice& dev, const Diagnostics& d, bool load = false) {
        // A copy, because burn_drive_scan_and_grab takes a non-const char*.
        std::string adr = known_[dev.known].adr;
        burn_drive_info* info = nullptr;
        // A failure counts as busy when the OS error is EBUSY or a libburn message contains
        // "busy"; otherwise it is STARBURN_NOT_FOUND.
        if (burn_drive_scan_and_grab(&info, adr.data(), load ? 1 : 0) != 1 || !info) {
            int osErrno = 0;
            const auto messages = TakeLibburnMessages(&osErrno);
            const bool busy = osErrno == EBUSY || messages.find("busy") != std::string::npos;
            return d.Fail(busy ? STARBURN_DEVICE_BUSY : STARBURN_NOT_FOUND,
                          "Cannot open the drive " + adr + "." + (messages.empty() ? "" : " " + messages),
                          static_cast<std::uint32_t>(osErrno));
        }
        dev.info = info;
        dev.drive = info->drive;
        // Speeds are applied again only when a wish was set; 0 for both leaves the drive's own
        // choice.
        if (dev.readSpeed || dev.writeSpeed)
            burn_drive_set_speed(dev.drive, dev.readSpeed, dev.writeSpeed);
        return STARBURN_OK;
    }

    // Either pointer may already be null; both are set to null, so a second call does nothing.
    static void Ungrab(RealDevice& dev, bool eject) {
        if (dev.drive)
            burn_drive_release(dev.drive, eject ? 1 : 0);
        if (dev.info)
            burn_drive_info_free(dev.info);
        dev.drive = nullptr;
        dev.info = nullptr;
    }

    // libburn hands out its own reference to the disc, freed here once the session count has been
    // read; no disc object counts as 0 sessions.
    static int Sessions(RealDevice& dev) {
        burn_disc* disc = burn_drive_get_disc(dev.drive);
        if (!disc)
            return 0;
        int sessions = 0;
        burn_disc_get_sessions(disc, &sessions);
        burn_disc_free(disc);
        return sessions;
    }

    // The map of the disc states (see starburn.h). writable: a complete disc fails too.
    static std::uint8_t StatusCode(burn_disc_status status, const Diagnostics& d, bool writable) {
        switch (status) {
        case BURN_DISC_BLANK:
        case BURN_DISC_APPENDABLE:
            return STARBURN_OK;
        // A closed disc is fine for the queries and fails only where something is to be written.
        case BURN_DISC_FULL:
            if (writable)
                return d.Fail(STARBURN_ILLEGAL_TRACK_OPERATION,
                              "The disc is closed: nothing more can be written.");
            return STARBURN_OK;
        case BURN_DISC_EMPTY:
            return d.Fail(STARBURN_MEDIA_UNKNOWN, "There is no disc in the drive.");
        case BURN_DISC_UNREADY:
            return d.Fail(STARBURN_DEVICE_BUSY, "The drive did not become ready.");
        case BURN_DISC_UNSUITABLE:
            return d.Fail(STARBURN_MEDIA_UNKNOWN, "The disc in the drive cannot be written.");
        case BURN_DISC_UNGRABBED:
            return d.Fail(STARBURN_INVALID_STATE, "The drive is not held.");
        }
        // Reached only for a value outside the states listed above.
        return d.Fail(STARBURN_UNEXPECTED, "The drive reported an unknown disc state.");
    }

    // A recording begins on a held drive with a writable disc, unless it was cancelled first.
    static std::uint8_t ReadyToRecord(const RealDevice& dev, const Diagnostics& d) {
        if (!dev.drive)
            return d.Fail(STARBURN_INVALID_STATE, "The device is not held.");
        if (const auto code = StatusCode(burn_disc_get_status(dev.drive), d, true))
            return code;
        // Cancel is checked last, after the drive and the disc have passed.
        if (CancelRequested())
            return d.Fail(STARBURN_USER_ABORT, "The recording was cancelled before it began.");
        return STARBURN_OK;
    }

    // Set by UpStart and cleared by DownShut; most entry points refuse while it is false.
    bool started_ = false;
    std::vector<std::string> pseudo_;
    // Rebuilt from scratch by each FindDevice.
    std::vector<KnownDrive> known_;
};

// Progress on the calling thread: only changes are reported.
struct ProgressReporter {
    const RealDevice& dev;
    std::int64_t lastRecorded = -1, lastTotal = -1;
    // Nothing is sent without a callback, for a total of 0 or less, or for a repeat of the last
    // pair. The callback gets the total first, then the recorded bytes.
    void operator()(std::int64_t recorded, std::int64_t toRecord) {
        if (!dev.callback || toRecord <= 0 || (recorded == lastRecorded && toRecord == lastTotal))
            return;
        lastRecorded = recorded;
        lastTotal = toRecord;
        dev.callback(STARBURN_REASON_PROGRESS, dev.context, &toRecord, &recorded);
    }
};

// The steps run in order. A file drive is refused, then the drive and disc are checked. vcdimager
// makes disc.cue and disc.bin in a private temporary folder, removed at the end. Their size is
// checked, then the drive is handed to cdrdao and held again afterwards.
std::uint8_t RealBackend::RecordVideoCD(void* device, const Diagnostics& d, const std::string& mpegFile,
                                        const std::string& volumeLabel, bool super) {
    auto& dev = Dev(device);
    const auto& known = known_[dev.known];
    if (known.pseudo)
        return d.Fail(STARBURN_DEVICE_UNSUPPORTED, "A Video CD cannot be written to a file drive.");
    if (const auto code = ReadyToRecord(dev, d))
        return code;
    TempFolder folder;
    if (!folder.Ok())
        return d.Fail(STARBURN_SYSTEM_CALL_FAILED, folder.Error(), static_cast<std::uint32_t>(errno));
    std::string error;
    if (const auto code = MakeVideoCdImage(super, mpegFile, volumeLabel, folder.Path(), "disc", error))
        return d.Fail(code, error);
    // The room is checked only after TrackInformation has read the free blocks. The .bin size is
    // counted in raw CD sectors of kCdRawSectorSize bytes.
    if (dev.freeBlocks >= 0) {
        std::error_code ec;
        const auto bin = std::filesystem::file_size(std::filesystem::path(folder.Path()) / "disc.bin", ec);
        if (ec)
            return d.Fail(STARBURN_NOT_FOUND, "vcdimager made no disc image: " + ec.message());
        if (const auto code = CheckRoom(d, static_cast<std::int64_t>(bin),
                                        static_cast<std::uint32_t>(dev.freeBlocks), kCdRawSectorSize,
                                        OtherWayThan(false, super)))
            return code;
    }
    // cdrdao needs the drive to itself; it is held again for closing and ejecting.
    Ungrab(dev, false);
    ProgressReporter report{dev};
    const auto run = RunCdrdaoWrite(known.adr, dev.bup, folder.Path(), "disc.cue", std::ref(report),
                                    [] { return !CancelRequested(); });
    Diagnostics quiet; // a drive that cannot be held again fails at closing, where it is needed
    // A failed start, a non-zero exit status or a cancel ends here; cdrdao's failure is turned
    // into a result code by CdrdaoFailureCode.
    if (!run.started || run.exitCode != 0 || run.cancelled) {
        ProgramResult result;
        result.started = run.started;
        result.exitCode = run.exitCode;
        result.error = run.error;
        result.stderrText = run.stderrText; // its last lines say why
        const std::string text =
            run.cancelled ? std::string("The recording was cancelled.") : result.FailureText("cdrdao");
        // Held again even after a failure, so that CloseSession and Eject find the drive; a
        // failure here stays quiet.
        Grab(dev, quiet);
        return d.Fail(CdrdaoFailureCode(run), text);
    }
    // A last report at the total, sent only if cdrdao reported any progress with a known total.
    if (report.lastTotal > 0)
        report(report.lastTotal, report.lastTotal);
    Grab(dev, quiet);
    return STARBURN_OK;
}

// After the drive and disc pass, everything is done by RecordImageOnDrive. It gets the stored
// underrun wish and the free blocks, where -1 skips the room check.
std::uint8_t RealBackend::RecordImage(void* device, const Diagnostics& d, const Image& image) {
    auto& dev = Dev(device);
    if (const auto code = ReadyToRecord(dev, d))
        return code;

    ProgressReporter report{dev};
    return RecordImageOnDrive(dev.drive, dev.bup, image.request, dev.freeBlocks, d, std::ref(report));
}

} // namespace

// The pseudo-drive paths given here become the file drives listed after the real ones at each
// probe.
std::unique_ptr<Backend> MakeRealBackend(const std::vector<std::string>& pseudoDrives) {
    return std::make_unique<RealBackend>(pseudoDrives);
}

} // namespace starburn
