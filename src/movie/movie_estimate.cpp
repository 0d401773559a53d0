#include "movie/movie_estimate.h"
#include "model/album.h"
#include "movie/mpeg_creater.h"
#include "platform/mcl/encoder_preset.h"
#include "platform/mcl/mcl_encoder.h"
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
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

double PlannedMovieSeconds(const TAlbum& album) {
    // The plan counts frames at any rate; one frame a second gives its seconds.
    double seconds = TMpegCreater::PlannedFrames(album, 1.0);
    // Pictures held on screen count as one frame in the plan but last their seconds.
    seconds += TMpegCreater::StartHoldSeconds;
    seconds += double(album.PhotoCount()) * TMpegCreater::StillHoldSeconds;
    return seconds;
}

std::int64_t EstimatedMovieBytes(const TAlbum& album, int preset, int tvStandard) {
    const std::optional<EncoderPreset> p = FindEncoderPreset(preset, tvStandard);
    if (!p || p->bitRate <= 0)
        return 0;
    if (preset == MclPresetVcd && p->muxRate > 0 && p->packetSize > 0) {
        // Each raw CD sector of 2,352 bytes in the mux rate carries one packet of the file.
        constexpr double RawSector = 2352;
        const double bytesPerSecond = double(p->muxRate) / 8.0 / RawSector * double(p->packetSize);
        return static_cast<std::int64_t>(bytesPerSecond * PlannedMovieSeconds(album));
    }
    const double bitsPerSecond = double(p->bitRate) + double(p->audioBitRate);
    return static_cast<std::int64_t>(bitsPerSecond * PlannedMovieSeconds(album) / 8.0);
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
    const QString disc = preset == MclPresetDvd   ? QStringLiteral("a DVD holds %1 MB")
                         : preset == MclPresetVcd ? QStringLiteral("a Video CD of 80 minutes holds %1 MB")
                                                  : QStringLiteral("a Super Video CD of 80 minutes holds %1 MB");
    const QString instead = preset == MclPresetVcd ? QStringLiteral("a DVD or an MP4")
                                                   : QStringLiteral("a Video CD or an MP4");
    return QStringLiteral("The movie will need about %1 MB, but %2. It will not fit on the disc: choose "
                          "fewer photos, or make %3 instead.")
        .arg(MegabytesUp(movieBytes))
        .arg(disc.arg(MegabytesDown(capacity)))
        .arg(instead);
}

QString DiscSizeRefusal(std::int64_t estimatedBytes, int preset) {
    return preset == MclPresetVcd ? DiscFitText(estimatedBytes, preset) : QString();
}

QString DiscSizeWarning(std::int64_t estimatedBytes, int preset) {
    if (!DiscSizeRefusal(estimatedBytes, preset).isEmpty())
        return QString();
    const QString text = DiscFitText(estimatedBytes, preset);
    return text.isEmpty() ? text : text + QStringLiteral(" You may still go on.");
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
