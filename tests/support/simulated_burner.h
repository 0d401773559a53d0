#pragma once
// Drives declared by code, for the tests and benchmarks: each one's kind, media, speeds
// and faults are set here, and the burning library's operations then answer as that
// drive would. This is test support; the program itself only ever has real drives.
#include "platform/starburn/starburn_backend.h"
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace starburn {

struct SimulatedDrive {
    std::string vendor = "PICTAVO";
    std::string product = "Simulated Writer";
    std::string revision = "1.0";
    std::string devicePath = "/dev/sr0"; // empty: the name query fails
    std::uint8_t port = 0, bus = 0, target = 0, lun = 0;
    std::uint32_t bufferSize = 2048;
    std::array<bool, 10> mediaFlags{};  // order of GetSupportedMediaFormats
    std::array<bool, 6> mediaFlagsEx{}; // order of GetSupportedMediaFormatsExEx
    bool bupSupported = true;
    std::uint32_t currentRead = 7056, maximumRead = 7056, currentWrite = 7056, maximumWrite = 7056;
    // Operation name ("Create", "TestUnitReady", "GetBUP", "SetBUP", "SetSpeeds",
    // "GetSpeeds", "GetTrackInformation", "GetDiscInformation", "SendOPC", "VideoCD",
    // "SuperVideoCD", "DVDVideo_Create", "TrackAtOnceFromTree", "CloseSession", "Eject")
    // -> the code it fails with.
    std::map<std::string, std::uint8_t> failures;
    int progressSteps = 10; // reason-12 notifications during a recording
    // What a recording writes, as a real disc would hold it: the ISO image for a DVD,
    // OUTPUT.cue + OUTPUT.bin for a CD. Empty: nothing is written.
    std::string outputPath;
    // The free blocks the track information reports; -1: a blank disc of the drive's
    // kind (4.7 GB for a DVD writer, 80 minutes for a CD writer). A recording larger
    // than them fails before it writes: for a CD the .bin vcdimager made (the MPEG
    // file itself stands for it when nothing is written), for a DVD the image.
    std::int64_t freeBlocks = -1;
};

struct SimulatedSetup {
    std::uint8_t upStartCode = 0; // StarBurn_UpStartEx answers it
    std::uint8_t getIdCode = 0;   // StarBurn_GetId answers it
    std::vector<SimulatedDrive> drives;
};

// Lifetimes the simulated backend counts, so tests can check every start has its
// shut-down and every object its release.
struct SimulatedCounts {
    int upStarts = 0;
    int downShuts = 0;
    int devicesOpened = 0;
    int devicesReleased = 0;
    int imagesOpened = 0;
    int imagesReleased = 0;
    int recordings = 0;
};

void UseSimulatedBackend(const SimulatedSetup& setup); // also resets the counts
SimulatedCounts SimulatedCountsNow();

} // namespace starburn
