/*
 * Works on JPEG bytes in two ways: libturbojpeg for header checks and lossless transforms, and its
 * own walk of the header's marker segments for metadata edits. HeaderSegments lists the segments
 * between SOI and the first SOS. ResetJpegOrientation patches orientation values in place inside
 * APP1 payloads without changing any length. CopyJpegMetadata builds a new file from the target's
 * SOI, its leading JFIF header and its other non-metadata segments, with the source's metadata
 * segments placed before them. libturbojpeg handles and output buffers are held in unique_ptrs
 * with deleters, so every return path frees them.
 */
#include "model/jpeg_file.h"
#include <QRegularExpression>
#include <cstring>
#include <memory>
#include <turbojpeg.h>
#include <vector>

namespace {
struct TjHandleDeleter {
    void operator()(void* h) const { tjDestroy(h); }
};
using TjHandle = std::unique_ptr<void, TjHandleDeleter>;
struct TjBufferDeleter {
    void operator()(unsigned char* p) const { tjFree(p); }
};
using TjBuffer = std::unique_ptr<unsigned char, TjBufferDeleter>;

struct Segment {
    qsizetype start = 0; // offset of the 0xFF marker byte
    qsizetype size = 0;  // marker and length bytes included
    unsigned char marker = 0;
};

// The marker segments between SOI and the first SOS, or nothing when the header is
// malformed.
std::optional<std::vector<Segment>> HeaderSegments(const QByteArray& jpeg) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(jpeg[i]); };
    // A JPEG must start with the SOI marker FF D8.
    if (jpeg.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8)
        return std::nullopt;
    std::vector<Segment> segments;
    qsizetype at = 2;
    // Each step needs the marker's two bytes and the two length bytes; running out before an SOS
    // counts as malformed.
    while (at + 4 <= jpeg.size()) {
        if (byte(at) != 0xFF)
            return std::nullopt;
        const unsigned char marker = byte(at + 1);
        // An FF FF pair is padding: one byte is skipped and the next FF is read as the marker's
        // start.
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        // SOS and EOI have no length to follow here; the list ends before them, so a segment's end
        // marks where the scan data begins.
        if (marker == 0xDA || marker == 0xD9)
            return segments;
        // The big-endian length counts itself but not the marker: FF E1 00 10 is a segment of 2 +
        // 16 = 18 bytes.
        const qsizetype length = (qsizetype(byte(at + 2)) << 8) | byte(at + 3);
        if (length < 2 || at + 2 + length > jpeg.size())
            return std::nullopt;
        segments.push_back({at, 2 + length, marker});
        at += 2 + length;
    }
    return std::nullopt;
}

bool IsMetadata(unsigned char marker) {
    // APP1 to APP15 and COM; APP0 (JFIF) is left out so that it stays with the target.
    return (marker >= 0xE1 && marker <= 0xEF) || marker == 0xFE;
}

int TransformOp(const PictureTurn& turn) {
    // Each of the eight turns maps to its libturbojpeg operation; Clockwise {0,-1,1,0} maps to
    // TJXOP_ROT90. Any other matrix gives -1.
    const struct {
        PictureTurn turn;
        int op;
    } ops[] = {
        {{1, 0, 0, 1}, TJXOP_NONE},      {{-1, 0, 0, 1}, TJXOP_HFLIP},       {{1, 0, 0, -1}, TJXOP_VFLIP},
        {{0, 1, 1, 0}, TJXOP_TRANSPOSE}, {{0, -1, -1, 0}, TJXOP_TRANSVERSE}, {{0, -1, 1, 0}, TJXOP_ROT90},
        {{-1, 0, 0, -1}, TJXOP_ROT180},  {{0, 1, -1, 0}, TJXOP_ROT270},
    };
    for (const auto& o : ops) {
        if (o.turn == turn)
            return o.op;
    }
    return -1;
}

// The EXIF orientation entry of IFD0 inside an APP1 payload, set to 1.
bool ResetExif(unsigned char* p, qsizetype size) {
    // The payload must hold "Exif\0\0" and at least the 8-byte TIFF header; "II" means
    // little-endian and "MM" big-endian.
    if (size < 6 + 8 || std::memcmp(p, "Exif\0\0", 6) != 0)
        return false;
    unsigned char* tiff = p + 6;
    const qsizetype n = size - 6;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M'))
        return false;
    const auto u16 = [&](qsizetype at) -> unsigned {
        return little ? tiff[at] | (tiff[at + 1] << 8) : (tiff[at] << 8) | tiff[at + 1];
    };
    const auto u32 = [&](qsizetype at) -> quint32 {
        return little ? quint32(u16(at)) | (quint32(u16(at + 2)) << 16)
                      : (quint32(u16(at)) << 16) | u16(at + 2);
    };
    // IFD0's offset is read at 4 and is relative to the TIFF header, as are all offsets below.
    const quint32 ifd = u32(4);
    if (ifd > quint32(n) || ifd + 2 > quint32(n))
        return false;
    const unsigned count = u16(ifd);
    for (unsigned i = 0; i < count; ++i) {
        // Entries are 12 bytes each and follow the 2-byte count; each is bounds-checked before it
        // is read.
        const qsizetype entry = qsizetype(ifd) + 2 + qsizetype(i) * 12;
        if (entry + 12 > n)
            return false;
        if (u16(entry) != 0x0112)
            continue;
        // Tag 0x0112 is Orientation; only a single SHORT, whose value sits in the first two bytes
        // of the value field at entry + 8, is patched.
        if (u16(entry + 2) != 3 || u32(entry + 4) != 1) // SHORT, one value, held in place
            return false;
        // An orientation already 1 counts as no change.
        if (u16(entry + 8) == 1)
            return false;
        // Writes 1 in the file's byte order: 01 00 little-endian, 00 01 big-endian.
        tiff[entry + 8] = little ? 1 : 0;
        tiff[entry + 9] = little ? 0 : 1;
        return true;
    }
    return false;
}

bool ResetXmp(unsigned char* p, qsizetype size) {
    static const char kXmp[] = "http://ns.adobe.com/xap/1.0/";
    // sizeof kXmp includes the terminating NUL, so the namespace must be followed by a zero byte,
    // as it is in an XMP APP1 header.
    if (size < qsizetype(sizeof kXmp) || std::memcmp(p, kXmp, sizeof kXmp) != 0)
        return false;
    // The value is one digit in either attribute or element form; replacing it keeps
    // the segment's length.
    QByteArray text(reinterpret_cast<const char*>(p), size);
    static const QRegularExpression pattern(QStringLiteral("tiff:Orientation(=\"|>)([2-8])"));
    bool changed = false;
    // Latin-1 maps each byte to one character, so match offsets are byte offsets into p; each
    // digit 2 to 8 is overwritten with '1', and a value already 1 does not match.
    const QString latin = QString::fromLatin1(text);
    auto it = pattern.globalMatch(latin);
    while (it.hasNext()) {
        const auto m = it.next();
        p[m.capturedStart(2)] = '1';
        changed = true;
    }
    return changed;
}
} // namespace

bool IsJpeg(const QByteArray& data) {
    // The header must decode and report a positive width and height.
    TjHandle handle(tjInitDecompress());
    if (!handle || data.isEmpty())
        return false;
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    return tjDecompressHeader3(handle.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                               static_cast<unsigned long>(data.size()), &width, &height, &subsampling,
                               &colorspace) == 0 &&
           width > 0 && height > 0;
}

std::optional<QByteArray> TurnJpegLossless(const QByteArray& jpeg, const PictureTurn& turn) {
    const int op = TransformOp(turn);
    if (op < 0 || jpeg.isEmpty())
        return std::nullopt;
    TjHandle handle(tjInitTransform());
    if (!handle)
        return std::nullopt;
    tjtransform transform{};
    transform.op = op;
    // TJXOPT_PERFECT makes the transform fail rather than leave partial edge blocks untouched.
    transform.options = TJXOPT_PERFECT;
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    const int result = tjTransform(handle.get(), reinterpret_cast<const unsigned char*>(jpeg.constData()),
                                   static_cast<unsigned long>(jpeg.size()), 1, &out, &outSize, &transform, 0);
    // Owned straight after the call, so the library's buffer is freed on every path; the returned
    // QByteArray holds its own copy.
    TjBuffer owned(out);
    if (result != 0 || !out || outSize == 0)
        return std::nullopt;
    return QByteArray(reinterpret_cast<const char*>(out), qsizetype(outSize));
}

bool ResetJpegOrientation(QByteArray& jpeg) {
    const auto segments = HeaderSegments(jpeg);
    if (!segments)
        return false;
    bool changed = false;
    unsigned char* data = reinterpret_cast<unsigned char*>(jpeg.data());
    for (const Segment& s : *segments) {
        if (s.marker != 0xE1)
            continue;
        // The payload starts after the marker and the length bytes, hence start + 4 and size - 4.
        unsigned char* payload = data + s.start + 4;
        const qsizetype size = s.size - 4;
        // The reset is written before || so that it always runs; each function checks its own
        // signature, so a segment is patched by at most one of them.
        changed = ResetExif(payload, size) || changed;
        changed = ResetXmp(payload, size) || changed;
    }
    return changed;
}

std::optional<QByteArray> CopyJpegMetadata(const QByteArray& source, const QByteArray& target) {
    const auto from = HeaderSegments(source);
    const auto to = HeaderSegments(target);
    if (!from || !to)
        return std::nullopt;
    QByteArray out = target.left(2); // SOI
    qsizetype rest = 2;
    // Only an APP0 in first place is kept at the front; rest then points past it so the loop below
    // skips it.
    if (!to->empty() && to->front().marker == 0xE0) {
        out += target.mid(to->front().start, to->front().size);
        rest = to->front().start + to->front().size;
    }
    for (const Segment& s : *from) {
        // From the source only the metadata segments are taken; its APP0 and its coding segments
        // are not.
        if (IsMetadata(s.marker))
            out += source.mid(s.start, s.size);
    }
    // The target's remaining segments, without metadata of its own, then its scans.
    for (const Segment& s : *to) {
        if (s.start < rest)
            continue;
        if (!IsMetadata(s.marker))
            out += target.mid(s.start, s.size);
        rest = s.start + s.size;
    }
    // Everything from the target's first SOS on: the scans and EOI.
    out += target.mid(rest);
    return out;
}
