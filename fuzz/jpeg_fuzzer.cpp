// Feeds arbitrary bytes to the JPEG metadata and lossless-turn code that picture turns
// run on users' files.
#include "model/jpeg_file.h"
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QByteArray copy = bytes;
    ResetJpegOrientation(copy);
    if (copy.size() != bytes.size())
        std::abort(); // the reset edits in place and never resizes
    static const QByteArray tiny = QByteArray::fromBase64(
        "/9j/4AAQSkZJRgABAQAAAQABAAD/"
        "2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsLDBkSEw8UHRofHh0aHBwgJC4nICIsIxwcKDcpLDAxNDQ0Hyc5"
        "PTgyPC4zNDL/wAALCAABAAEBAREA/8QAFAABAAAAAAAAAAAAAAAAAAAACf/EABQQAQAAAAAAAAAAAAAAAAAAAAD/"
        "2gAIAQEAAD8AKp//2Q==");
    CopyJpegMetadata(bytes, tiny);
    CopyJpegMetadata(tiny, bytes);
    if (size < 4096 && IsJpeg(bytes))
        TurnJpegLossless(bytes, PictureTurn::Clockwise());
    return 0;
}
