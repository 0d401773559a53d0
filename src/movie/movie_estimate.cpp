#include "movie/movie_estimate.h"
#include "model/album.h"
#include "platform/mcl/encoder_preset.h"
#include "platform/mcl/mcl_encoder.h"
#include "platform/mcl/repeated_picture.h"
#include <QByteArrayView>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <cmath>
#include <utility>
#include <vector>

namespace {
constexpr std::int64_t Megabyte = 1024 * 1024;
// A single-layer DVD as sold: 4.7 thousand million bytes.
constexpr std::int64_t DvdBytes = 4'700'000'000LL;
// 80 minutes of CD at 75 sectors a second, each sector carrying 2,324 bytes of MPEG
// (the form Video CD and Super Video CD keep their movie in).
constexpr std::int64_t CdBytes = 80LL * 60 * 75 * 2324;

bool IsDisc(int preset) {
    return preset == MclPresetDvd || preset == MclPresetVcd || preset == MclPresetSvcd;
}
} // namespace

std::int64_t MegabytesUp(std::int64_t bytes) {
    return (bytes + Megabyte - 1) / Megabyte;
}

std::int64_t MegabytesDown(std::int64_t bytes) {
    return bytes / Megabyte;
}

namespace {
// What one coded picture of each kind costs, in bits per pixel of the frame, measured on
// exports of the sample album (smooth drawn pictures) and of textured camera photos
// (bench/export) with the bundled template, and taken between the two: the sample's
// pictures cost a tenth to a fifth less, the camera photos' as much more, and the
// estimates come out somewhat above the one's movies and below the other's (bench/export
// prints both). The MPEG encoders' pictures are about as big at every bit rate of ours:
// their quantiser is held down by the rate's floor, not by the rate, so the frame's size
// decides.
struct PictureCost {
    double intraBitsPerPixel;   // a key picture: a whole page coded afresh
    double changedBitsPerPixel; // a picture that differs from the one before in part
};
constexpr PictureCost MpegCost{0.78, 0.14};
// H.264 at constant quality, at 1024x768: still pages cost far less than with MPEG.
// Larger frames of the same page are smoother per pixel: the cost per pixel falls with
// the tenth root of the frame's area (1080p 0.91 times that of 1024x768).
constexpr PictureCost H264Cost{0.70, 0.070};
constexpr double H264CostPixels = 1024.0 * 768.0;
// Of the pictures the timeline draws, the share that differs from the picture before:
// a text that has come to rest is drawn again the same, and the encoder codes it as the
// picture before (bench/export, every output alike).
constexpr double ChangedShare = 0.86;

// The container's own bytes on top of the coded streams: the header of each packet of
// the program stream, and for a DVD a navigation pack before each group of pictures.
double WithMuxOverhead(const EncoderPreset& p, double payload, double groups) {
    if (QByteArrayView(p.muxer) == "mp4")
        return payload * 1.003; // the index: a few bytes per sample
    const double packet = p.packetSize > 0 ? p.packetSize : 2048.0;
    // Pack and packet headers, and the padding of packs cut short, per packet as measured.
    const double headerBytes = QByteArrayView(p.muxer) == "dvd"    ? 45.0
                               : QByteArrayView(p.muxer) == "mpeg" ? 11.5
                                                                   : 27.0;
    double bytes = payload * packet / (packet - headerBytes);
    if (QByteArrayView(p.muxer) == "dvd")
        bytes += groups * 2048.0;
    return bytes;
}
} // namespace

double PlannedMovieSeconds(const TAlbum& album) {
    // Any rate gives the same length within a frame; the PAL rate counts whole frames.
    constexpr double fps = 25.0;
    return double(PlanMovie(album, fps).frames) / fps;
}

std::int64_t EstimatedMovieBytes(const TAlbum& album, int preset, int tvStandard) {
    const std::optional<EncoderPreset> found = FindEncoderPreset(preset, tvStandard);
    if (!found)
        return 0;
    const EncoderPreset& p = *found;
    const double fps = av_q2d(p.frameRate);
    if (fps <= 0 || p.gopSize <= 0)
        return 0;
    const MoviePlan plan = PlanMovie(album, fps);
    const double frames = double(plan.frames);
    const double seconds = frames / fps;
    if (preset == MclPresetVcd && p.muxRate > 0 && p.packetSize > 0) {
        // Each raw CD sector of 2,352 bytes in the mux rate carries one packet of the file.
        constexpr double RawSector = 2352;
        const double bytesPerSecond = double(p.muxRate) / 8.0 / RawSector * double(p.packetSize);
        return static_cast<std::int64_t>(bytesPerSecond * seconds);
    }
    const double pixels = double(p.width) * p.height;
    const double changed = ChangedShare * double(plan.drawnPictures - plan.heldPictures);
    double video = 0;
    double groups = 0;
    if (p.lastingPictures) {
        // H.264 in MP4: a held picture is coded again every half group (its frames in
        // between are not written at all), a key picture starts each group.
        const double holdFrames = double(plan.heldFrames) / std::max<long long>(1, plan.heldPictures);
        const double heldCodes =
            double(plan.heldPictures) * (1.0 + std::floor((holdFrames - 1.0) / std::max(1, p.gopSize / 2)));
        groups = frames / p.gopSize;
        const double coded = changed + heldCodes;
        const double scale = std::pow(pixels / H264CostPixels, -0.1);
        video = (groups * H264Cost.intraBitsPerPixel +
                 std::max(0.0, coded - groups) * H264Cost.changedBitsPerPixel) *
                scale * pixels / 8.0;
    } else {
        // MPEG: an intra picture starts each group, whatever is shown; a changed picture
        // in between is coded by the encoder, every other frame is a repeat of a few bytes.
        groups = std::ceil(frames / p.gopSize);
        const double predicted =
            std::max(0.0, changed + double(plan.heldPictures) - groups * (changed / frames));
        const double repeats = std::max(0.0, frames - groups - predicted);
        const double repeatBytes =
            double(RepeatedPicture(p.videoCodec == AV_CODEC_ID_MPEG2VIDEO, p.width, p.height).Code(0).size());
        video =
            (groups * MpegCost.intraBitsPerPixel + predicted * MpegCost.changedBitsPerPixel) * pixels / 8.0 +
            repeats * repeatBytes;
    }
    const double audio = double(p.audioBitRate) * seconds / 8.0;
    return static_cast<std::int64_t>(WithMuxOverhead(p, video + audio, groups));
}

std::int64_t DiscCapacityBytes(int preset) {
    if (preset == MclPresetDvd)
        return DvdBytes;
    if (preset == MclPresetVcd || preset == MclPresetSvcd)
        return CdBytes;
    return 0;
}

QString DiscFitText(std::int64_t movieBytes, int preset) {
    const std::int64_t capacity = DiscCapacityBytes(preset);
    if (!IsDisc(preset) || capacity <= 0 || movieBytes <= capacity)
        return QString();
    const QString disc = preset == MclPresetDvd ? QStringLiteral("a DVD holds %1 MB")
                         : preset == MclPresetVcd
                             ? QStringLiteral("a Video CD of 80 minutes holds %1 MB")
                             : QStringLiteral("a Super Video CD of 80 minutes holds %1 MB");
    const QString instead =
        preset == MclPresetVcd ? QStringLiteral("a DVD or an MP4") : QStringLiteral("a Video CD or an MP4");
    return QStringLiteral("The movie will need about %1 MB, but %2. It will not fit on the disc: choose "
                          "fewer photos, or make %3 instead.")
        .arg(MegabytesUp(movieBytes))
        .arg(disc.arg(MegabytesDown(capacity)))
        .arg(instead);
}

QString DiscSizeRefusal(std::int64_t estimatedBytes, int preset) {
    return DiscFitText(estimatedBytes, preset);
}

QString MadeMovieFitText(const QString& movieFile, int preset) {
    const QFileInfo movie(movieFile);
    return movie.isFile() ? DiscFitText(movie.size(), preset) : QString();
}

namespace {
// The disk a folder lies on; a folder not made yet lies on that of the nearest folder
// above it.
QStorageInfo StorageOf(const QString& folder) {
    QString path = QFileInfo(folder).absoluteFilePath();
    while (!QFileInfo(path).isDir() && !QDir(path).isRoot())
        path = QFileInfo(path).absolutePath();
    return QStorageInfo(path);
}
} // namespace

std::int64_t CdImageBytes(std::int64_t movieBytes) {
    if (movieBytes <= 0)
        return 0;
    constexpr std::int64_t MpegSector = 2324, RawSector = 2352, DiscSectors = 700;
    return ((movieBytes + MpegSector - 1) / MpegSector + DiscSectors) * RawSector;
}

std::int64_t DiscImageBytes(std::int64_t movieBytes, int preset) {
    if (movieBytes <= 0)
        return 0;
    if (preset == MclPresetVcd || preset == MclPresetSvcd)
        return CdImageBytes(movieBytes);
    if (preset != MclPresetDvd)
        return 0;
    // The DVD-Video folder adds a navigation pack of 2,048 bytes to every half second
    // (well under a sixty-fourth of the movie at a DVD's rates), and the folder's
    // information files and the image's file systems take less than 2 MB.
    return movieBytes + movieBytes / 64 + 2 * Megabyte;
}

namespace {
struct Need {
    QString folder;
    std::int64_t bytes;
    QStorageInfo disk;
};

// Each folder in turn, with what its disk holds by then: a disk short of room is named
// by the first of its folders that cannot have its share.
QString NeedsProblem(std::vector<Need> needs) {
    for (Need& need : needs)
        need.disk = StorageOf(need.folder);
    const auto sameDisk = [](const QStorageInfo& a, const QStorageInfo& b) {
        return a.isValid() && b.isValid() && a.rootPath() == b.rootPath() && a.device() == b.device();
    };
    for (std::size_t i = 0; i < needs.size(); ++i) {
        std::int64_t total = needs[i].bytes;
        for (std::size_t j = 0; j < i; ++j)
            if (sameDisk(needs[j].disk, needs[i].disk))
                total += needs[j].bytes;
        if (const QString problem = FolderSpaceProblem(needs[i].folder, total); !problem.isEmpty())
            return problem;
    }
    return QString();
}
} // namespace

QString MovieSpaceProblem(std::int64_t estimatedBytes, const QString& movieFile, const QString& dvdWorkFolder,
                          const QString& cdImageFolder, const QString& dvdImageFolder) {
    if (estimatedBytes <= 0)
        return QString();
    std::vector<Need> needs{{QFileInfo(movieFile).absolutePath(), estimatedBytes, {}}};
    if (!dvdWorkFolder.isEmpty())
        needs.push_back({dvdWorkFolder, estimatedBytes, {}});
    if (!cdImageFolder.isEmpty())
        needs.push_back({cdImageFolder, CdImageBytes(estimatedBytes), {}});
    if (!dvdImageFolder.isEmpty())
        needs.push_back({dvdImageFolder, DiscImageBytes(estimatedBytes, MclPresetDvd), {}});
    return NeedsProblem(std::move(needs));
}

QString DiscImageSpaceProblem(std::int64_t movieBytes, int preset, const QString& imageFolder,
                              const QString& dvdWorkFolder) {
    const std::int64_t image = DiscImageBytes(movieBytes, preset);
    if (image <= 0 || imageFolder.isEmpty())
        return QString();
    // The DVD-Video folder is made first and stays until the image is written.
    std::vector<Need> needs;
    if (preset == MclPresetDvd && !dvdWorkFolder.isEmpty())
        needs.push_back({dvdWorkFolder, movieBytes, {}});
    needs.push_back({imageFolder, image, {}});
    return NeedsProblem(std::move(needs));
}

QString FolderSpaceProblem(const QString& folder, std::int64_t needed) {
    if (needed <= 0 || folder.isEmpty())
        return QString();
    const QStorageInfo storage = StorageOf(folder);
    if (!storage.isValid() || !storage.isReady())
        return QString();
    const std::int64_t available = storage.bytesAvailable();
    if (available < 0 || available >= needed)
        return QString();
    return QStringLiteral("There is not enough free space in %1: the movie needs about %2 MB there, but "
                          "only %3 MB are free. Free some space, or choose another folder.")
        .arg(QDir::toNativeSeparators(folder))
        .arg(MegabytesUp(needed))
        .arg(MegabytesDown(available));
}
