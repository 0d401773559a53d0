#pragma once
// Recording a DVD-Video image onto a drive held through libburn: genisoimage streams the
// image through a pipe and a fifo into one track written at once; progress is reported
// on the calling thread, a cancel request ends the image and the write.
#include "platform/starburn/backend.h"
#include <cstdint>
#include <functional>
#include <libburn/libburn.h>
#include <string>

namespace starburn {

using RecordingProgress = std::function<void(std::int64_t recorded, std::int64_t toRecord)>;

// freeBlocks: the free blocks of the disc's track information (-1 unknown); a larger
// image fails with STARBURN_DISC_TOO_SMALL before anything is written.
std::uint8_t RecordImageOnDrive(burn::burn_drive* drive, bool underrunProtection, const ImageRequest& request,
                                std::int64_t freeBlocks, const Diagnostics& d,
                                const RecordingProgress& progress);

// libburn's queued messages as one text (emptying the queue); errnoSeen gets the last
// operating-system error among them.
std::string TakeLibburnMessages(int* errnoSeen = nullptr);

} // namespace starburn
