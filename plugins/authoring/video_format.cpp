/*
 * Works out whether a movie is PAL or NTSC, either by scanning an MPEG file's first 4 MiB (4 << 20
 * = 4,194,304 bytes) for sequence headers and mapping their frame rate codes, or by reading the
 * standard bits from an authored title set's information file. Both paths read through ReadStart,
 * which returns fewer bytes, or none, when the file is short, missing or cannot be seeked. Either
 * reader then answers Unknown when it finds nothing usable.
 */
#include "video_format.h"
#include <cstdio>
#include <vector>

namespace authoring {

namespace {

VideoFormat FromFrameRateCode(int code) {
    switch (code) {
    case 3: // 25
    case 6: // 50
        return VideoFormat::Pal;
    case 1: // 23.976
    case 2: // 24
    case 4: // 29.97
    case 5: // 30
    case 7: // 59.94
    case 8: // 60
        return VideoFormat::Ntsc;
    default:
        return VideoFormat::Unknown;
    }
}

std::vector<unsigned char> ReadStart(const std::string& path, long offset, std::size_t size) {
    std::vector<unsigned char> data;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return data;
    if (std::fseek(f, offset, SEEK_SET) == 0) {
        data.resize(size);
        // Shrinking to the count fread returned keeps a short file from leaving zero bytes that
        // the callers would scan as data.
        data.resize(std::fread(data.data(), 1, size, f));
    }
    std::fclose(f);
    return data;
}

} // namespace

VideoFormat MovieVideoFormat(const std::string& mpegFile) {
    const auto data = ReadStart(mpegFile, 0, 4 << 20);
    // 00 00 01 B3, 12 bits width, 12 bits height, 4 bits aspect, 4 bits frame rate.
    for (std::size_t i = 0; i + 8 <= data.size(); ++i) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1 && data[i + 3] == 0xB3) {
            // Byte 7 holds the aspect in its high nibble and the frame rate code in its low one:
            // 0x13 gives code 3, PAL. A header with a code the switch does not know is passed over
            // and the scan goes on.
            const auto format = FromFrameRateCode(data[i + 7] & 0x0F);
            if (format != VideoFormat::Unknown)
                return format;
        }
    }
    return VideoFormat::Unknown;
}

VideoFormat AuthoredVideoFormat(const std::string& folder) {
    // The title set's video attributes sit at 0x200; bits 5-4 of the first byte are
    // the standard: 0 NTSC, 1 PAL.
    const auto data = ReadStart(folder + "/VIDEO_TS/VTS_01_0.IFO", 0, 0x202);
    // 0x202 bytes are needed for byte 0x200 to exist, and a file that is shorter or lacks the
    // 12-byte identifier gives Unknown.
    if (data.size() < 0x202 || std::string(data.begin(), data.begin() + 12) != "DVDVIDEO-VTS")
        return VideoFormat::Unknown;
    switch ((data[0x200] >> 4) & 3) {
    case 0:
        return VideoFormat::Ntsc;
    case 1:
        return VideoFormat::Pal;
    default:
        return VideoFormat::Unknown;
    }
}

const char* VideoFormatName(VideoFormat format) {
    return format == VideoFormat::Pal ? "PAL" : format == VideoFormat::Ntsc ? "NTSC" : "";
}

} // namespace authoring
