#pragma once
// Which television system a DVD movie is made for, read from its MPEG sequence header
// (or, once authored, from the title set's information file).
#include <string>

namespace authoring {

enum class VideoFormat { Unknown, Pal, Ntsc };

// The frame rate code of the first sequence header in the file's first megabytes.
VideoFormat MovieVideoFormat(const std::string& mpegFile);
// The video standard recorded in DIR/VIDEO_TS/VTS_01_0.IFO.
VideoFormat AuthoredVideoFormat(const std::string& folder);

const char* VideoFormatName(VideoFormat format); // "PAL", "NTSC" or ""

} // namespace authoring
