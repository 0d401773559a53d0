#pragma once
// What every backend of the burning library implements. starburn.cpp forwards each
// public operation to the backend chosen by UseRealBackend, or set by SetBackend (the
// tests' simulated drives).
#include "platform/starburn/starburn.h"
#include <array>
#include <memory>
#include <string>

namespace starburn {

// The diagnostics a device operation fills on failure. Every pointer may be null.
struct Diagnostics {
    char* text = nullptr;
    std::uint32_t textSize = 0;
    std::uint32_t* systemError = nullptr;
    CDB_FAILURE_INFORMATION* cdbFailure = nullptr;

    // Stores the failure text (cut to the buffer, always zero-terminated) and the
    // system error, and answers code so callers can write `return d.Fail(...)`.
    std::uint8_t Fail(std::uint8_t code, const std::string& message, std::uint32_t error = 0) const;
};

// The room check every recording makes before its first write: needed bytes against
// the free blocks (of blockSize bytes) of the disc's track information. Answers 0, or
// STARBURN_DISC_TOO_SMALL with the text the user reads, which offers `instead` ("a
// Video CD or an MP4") as the other way.
std::uint8_t CheckRoom(const Diagnostics& d, std::int64_t needed, std::uint32_t freeBlocks,
                       std::int64_t blockSize, const std::string& instead);
// What to make instead when a disc of the kind cannot hold the movie.
inline std::string OtherWayThan(bool dvd, bool super) {
    return dvd || super ? "a Video CD or an MP4" : "a DVD or an MP4";
}
// A whole CD sector as a .bin holds it (2,352 bytes); DVD blocks are 2,048 bytes.
constexpr std::int64_t kCdRawSectorSize = 2352;

struct Address {
    std::uint8_t port = 0, bus = 0, target = 0, lun = 0;
    bool operator==(const Address&) const = default;
};

// What a DVD-Video image is made of: the folder holding VIDEO_TS and the labels.
struct ImageRequest {
    std::string root; // the folder that holds VIDEO_TS (and AUDIO_TS)
    std::string volumeLabel, publisher, application;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};

// A DVD-Video image object; its tree pointer is the object itself.
struct Image {
    ImageRequest request;
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual std::uint8_t UpStart() = 0;
    virtual void DownShut() = 0;
    virtual std::uint8_t GetId(std::uint32_t* number, char* text, std::uint32_t textSize) = 0;
    virtual int FindDevice(PCALLBACK callback, void* context) = 0;
    virtual std::uint8_t DeviceName(const Address& address, std::string& name) = 0;

    // Device objects: opaque to the caller, owned by the backend until Release.
    virtual std::uint8_t Open(void** device, const Diagnostics& d, PCALLBACK callback, void* context,
                              const Address& address) = 0;
    virtual void Release(void* device) = 0;

    virtual std::uint8_t DeviceInformation(void* device, std::string& vendor, std::string& product,
                                           std::string& revision, std::uint32_t& bufferSize) = 0;
    virtual std::uint8_t MediaFormats(void* device, std::array<bool, 10>& flags) = 0;
    virtual std::uint8_t MediaFormatsEx(void* device, std::array<bool, 6>& flags) = 0;
    virtual std::uint8_t TestUnitReady(void* device, const Diagnostics& d) = 0;
    virtual std::uint8_t GetBUP(void* device, const Diagnostics& d, bool& enabled, bool& supported) = 0;
    virtual std::uint8_t SetBUP(void* device, const Diagnostics& d, bool enable) = 0;
    virtual std::uint8_t SetSpeeds(void* device, const Diagnostics& d, std::uint32_t read,
                                   std::uint32_t write) = 0;
    virtual std::uint8_t GetSpeeds(void* device, const Diagnostics& d, std::uint32_t& currentRead,
                                   std::uint32_t& maximumRead, std::uint32_t& currentWrite,
                                   std::uint32_t& maximumWrite) = 0;
    virtual std::uint8_t TrackInformation(void* device, const Diagnostics& d, std::uint32_t track,
                                          TRACK_INFORMATION& info) = 0;
    virtual std::uint8_t DiscInformation(void* device, const Diagnostics& d, DISC_INFORMATION& info) = 0;
    virtual std::uint8_t InsertedDiscType(void* device) = 0;
    virtual std::uint8_t SendOPC(void* device, const Diagnostics& d) = 0;
    virtual std::uint8_t CloseSession(void* device, const Diagnostics& d) = 0;
    virtual std::uint8_t Eject(void* device) = 0;

    virtual std::uint8_t RecordVideoCD(void* device, const Diagnostics& d, const std::string& mpegFile,
                                       const std::string& volumeLabel, bool super) = 0;
    virtual std::uint8_t CreateImage(Image** image, const Diagnostics& d, const ImageRequest& request) = 0;
    virtual void ReleaseImage(Image* image) = 0;
    virtual std::uint8_t RecordImage(void* device, const Diagnostics& d, const Image& image) = 0;
};

// The backend the public operations use (the real one unless a test chose otherwise).
Backend& CurrentBackend();
void SetBackend(std::unique_ptr<Backend> backend);

// Set by StarBurn_CancelRecording, cleared when a recording starts.
bool CancelRequested();
void ClearCancel();

} // namespace starburn
