#pragma once
// One use of the burning library inside a burner operation: the start attempt, the
// opened device object and the DVD-Video image, each released exactly once when the
// session ends, whichever step the operation stopped at.
#include "burn/burn_devices.h"
#include "platform/starburn/starburn.h"
#include <cstring>

// The diagnostics the device operations fill on failure; cleared before each use.
struct BurnDiagnostics {
    char text[STARBURN_TEXT_SIZE]{};
    std::uint32_t systemError = 0;
    CDB_FAILURE_INFORMATION cdb{};

    void Clear() {
        std::memset(text, 0, sizeof text);
        systemError = 0;
        cdb = {};
    }
};

#define BURN_DIAGNOSTICS(d) (d).text, STARBURN_TEXT_SIZE, &(d).systemError, &(d).cdb

class TBurnDevices::LibrarySession {
public:
    LibrarySession() = default;
    LibrarySession(const LibrarySession&) = delete;
    LibrarySession& operator=(const LibrarySession&) = delete;
    ~LibrarySession() {
        ReleaseImage();
        ReleaseDevice();
        if (started_)
            StarBurn_DownShut();
    }

    // The start counts as an attempt whatever it answers: it is shut down all the same.
    std::uint8_t Start() {
        started_ = true;
        return StarBurn_UpStartEx();
    }
    void ReleaseDevice() {
        if (device)
            StarBurn_Destroy(&device);
        device = nullptr;
    }
    void ReleaseImage() {
        if (image)
            StarBurn_DVDVideo_Destroy(image);
        image = nullptr;
    }

    STARBURN_DEVICE device = nullptr;
    STARBURN_IMAGE image = nullptr;
    BurnDiagnostics diagnostics;

private:
    bool started_ = false;
};

// The handler the library calls back: it passes each notification on to the active
// burner, if any.
void BurnDevicesNotify(std::uint8_t reason, void* context, void* special1, void* special2);
