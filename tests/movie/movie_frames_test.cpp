// The player's frames: the very pictures an export hands to the encoder, frame for
// frame, from the start and after a seek, and the same random choices for the same seed.
#include "app/random.h"
#include "movie/movie_frames.h"
#include "movie_fixtures.h"
#include "temp_dir.h"
#include <QFile>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>

using namespace moviefx;

namespace {

// What an export hands to the encoder: each picture with the movie frame it starts at.
struct Handed {
    std::map<long long, QImage> pictures; // by first frame
    long long frames = 0;
    double position = 0;

    QImage At(long long frame) const {
        auto it = pictures.upper_bound(frame);
        return it == pictures.begin() ? QImage() : std::prev(it)->second;
    }
};
Handed* tap = nullptr;

// The video source of the export, listening in on what the creator hands over.
void TapSource(HMCLSOURCE source, int frameNumber) {
    CurrentCreater->VideoSource(source, frameNumber);
    const QImage picture = MclSourcePicture(source);
    // The call that ends the video hands nothing over and makes no frame.
    if (picture.isNull() && CurrentCreater->Timeline().State() == TMovieTimeline::StateFinished)
        return;
    const long long first = std::llround(tap->position);
    tap->position += MclSourceFrames(source);
    if (!picture.isNull() && std::llround(tap->position) > first)
        tap->pictures[first] = picture;
    tap->frames = std::llround(tap->position);
}

QString BundledTemplet() {
#ifdef PICTAVO_BUNDLED_TEMPLET
    return QStringLiteral(PICTAVO_BUNDLED_TEMPLET);
#else
    return FixtureTemplet(QStringLiteral("music"));
#endif
}

struct Preview {
    TestDir dir;
    TTemplet templet{dir.Path()};
    std::unique_ptr<TAlbum> album;
    MovieChoice choice{MclPresetVcd, MclTvPal, MclAspect4x3, false};

    // With `more`, two photos more: the template's pages come round again, and random
    // choices follow others made for earlier photos.
    explicit Preview(bool more = false) {
        EXPECT_TRUE(templet.LoadInfo(BundledTemplet())) << templet.LastError().toStdString();
        std::vector<AlbumPhoto> photos = {
            {WritePhoto(dir.File(QStringLiteral("a.jpg")), 640, 480), QStringLiteral("Beach"),
             QStringLiteral("Sand and sun")},
            {WritePhoto(dir.File(QStringLiteral("b.jpg")), 300, 400, Qt::darkGreen), QString(), QString()},
            {WritePhoto(dir.File(QStringLiteral("c.jpg")), 800, 450, Qt::blue), QStringLiteral("Sea"), QString()}};
        if (more) {
            photos.push_back({WritePhoto(dir.File(QStringLiteral("d.jpg")), 500, 500, Qt::darkRed),
                              QStringLiteral("Harbour"), QStringLiteral("Boats at dusk")});
            photos.push_back({WritePhoto(dir.File(QStringLiteral("e.jpg")), 480, 640, Qt::darkCyan),
                              QStringLiteral("Dunes"), QString()});
        }
        album = MakeAlbum(photos);
    }

    Handed Export(std::uint32_t seed) {
        Handed handed;
        TMpegCreater creater;
        MovieRequest settings = ExportSettings(album.get(), &templet, dir.File(QStringLiteral("movie.mpg")),
                                                choice.preset, choice.tvStandard, choice.aspectRatio);
        settings.seed = seed;
        creater.Configure(settings);
        creater.Prepare();
        EXPECT_TRUE(creater.Check()) << creater.LastError().toStdString();
        tap = &handed;
        MclAssignVideoSource(creater.Encoder(), TapSource);
        EXPECT_TRUE(creater.MakeMovie()) << creater.LastError().toStdString();
        tap = nullptr;
        return handed;
    }
};

TEST(MovieFrames, EveryFrameIsTheOneTheExportHandsToTheEncoder) {
    Preview p(true);
    const Handed movie = p.Export(4242);
    ASSERT_GT(movie.pictures.size(), 100u);

    TMovieFrames frames(p.album.get(), &p.templet, p.choice, 4242);
    ASSERT_TRUE(frames.Open()) << frames.LastError().toStdString();
    EXPECT_EQ(frames.MovieCourse().frames, movie.frames);
    EXPECT_EQ(frames.FrameSize(), QSize(352, 288));

    // From the start: the same pictures at the same frames, to the end.
    TMovieFrames::Picture picture;
    long long next = 0, mismatches = 0, count = 0;
    while (frames.Next(&picture)) {
        EXPECT_EQ(picture.first, next);
        next = picture.first + picture.count;
        ++count;
        if (picture.image != movie.At(picture.first))
            ++mismatches;
    }
    EXPECT_EQ(next, movie.frames);
    EXPECT_EQ(count, static_cast<long long>(movie.pictures.size()));
    EXPECT_EQ(mismatches, 0);

    // After a seek: frames across the cover, every photo's first frame and its stages,
    // and the back cover and black end.
    std::vector<long long> at = {1, 40, 77, movie.frames - 400, movie.frames - 200, movie.frames - 40,
                                 movie.frames - 3};
    for (long long start : frames.MovieCourse().photoStarts)
        for (long long offset : {0, 1, 26, 58, 61, 130, 200})
            at.push_back(start + offset);
    for (long long n : at) {
        SCOPED_TRACE(n);
        frames.SeekTo(n);
        ASSERT_TRUE(frames.Next(&picture));
        EXPECT_LE(picture.first, n);
        EXPECT_GT(picture.first + picture.count, n);
        EXPECT_TRUE(picture.image == movie.At(n));
    }
}

TEST(MovieFrames, PhotoStartsAreWhereEachPhotoFirstAppears) {
    Preview p;
    TMovieFrames frames(p.album.get(), &p.templet, p.choice, 1);
    ASSERT_TRUE(frames.Open()) << frames.LastError().toStdString();
    const auto& starts = frames.MovieCourse().photoStarts;
    ASSERT_EQ(starts.size(), 3u);
    TMovieFrames::Picture picture;
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        frames.SeekTo(starts[k - 1]);
        ASSERT_TRUE(frames.Next(&picture));
        EXPECT_EQ(picture.first, starts[k - 1]);
        EXPECT_EQ(picture.photo, k);
        // The picture before belongs to the photo before (or the cover).
        frames.SeekTo(starts[k - 1] - 1);
        ASSERT_TRUE(frames.Next(&picture));
        EXPECT_EQ(picture.photo, k - 1);
    }
}

// A seek composes from the last still it does not depend on, so it reads only the photos
// around the one it goes to, however far into the album that is. The photos are gone
// from the disc: each one read leaves a note naming it.
TEST(MovieFrames, ASeekReadsOnlyThePhotosNearIt) {
    Preview p;
    std::vector<AlbumPhoto> photos;
    for (int k = 1; k <= 9; ++k)
        photos.push_back({WritePhoto(p.dir.File(QStringLiteral("photo-%1.jpg").arg(k)), 64, 48), QString::number(k),
                          k % 2 ? QStringLiteral("Seen on day %1").arg(k) : QString()});
    p.album = MakeAlbum(photos);
    for (const AlbumPhoto& photo : photos)
        ASSERT_TRUE(QFile::remove(photo.file));
    TMovieFrames frames(p.album.get(), &p.templet, p.choice, 3);
    ASSERT_TRUE(frames.Open()) << frames.LastError().toStdString();
    const auto& starts = frames.MovieCourse().photoStarts;
    ASSERT_EQ(starts.size(), photos.size());

    TMovieFrames::Picture picture;
    for (int k = 1; k <= static_cast<int>(photos.size()); ++k) {
        // The photo's first frame, in the transition from the photo before, and a frame
        // of its page after that transition.
        for (long long offset : {0, 130}) {
            SCOPED_TRACE(testing::Message() << "photo " << k << " + " << offset);
            frames.SeekTo(starts[k - 1] + offset);
            ASSERT_TRUE(frames.Next(&picture));
            std::vector<int> read;
            for (const QString& note : frames.Notes()) {
                for (int j = 1; j <= static_cast<int>(photos.size()); ++j) {
                    if (note.contains(photos[j - 1].file + QStringLiteral(" cannot be read")))
                        read.push_back(j);
                }
            }
            EXPECT_NE(std::find(read.begin(), read.end(), k), read.end());
            for (int j : read)
                EXPECT_TRUE(j >= k - 2 && j <= k + 1) << "photo " << j << " read";
        }
    }
}

#ifdef PICTAVO_BUNDLED_TEMPLET
// The bundled template leaves some effects to chance: the seed decides them, and the
// program's own generator has no say.
TEST(MovieFrames, TheSeedDecidesTheRandomChoices) {
    Preview p;
    const auto all = [&](std::uint32_t seed) {
        TMovieFrames frames(p.album.get(), &p.templet, p.choice, seed);
        EXPECT_TRUE(frames.Open());
        std::vector<QImage> out;
        TMovieFrames::Picture picture;
        while (frames.Next(&picture))
            out.push_back(picture.image);
        return out;
    };
    SeedProgramRandom(1);
    const auto first = all(7);
    SeedProgramRandom(2);
    EXPECT_TRUE(all(7) == first);
    int differentSeeds = 0;
    for (std::uint32_t seed : {8u, 9u, 10u})
        differentSeeds += all(seed) != first ? 1 : 0;
    EXPECT_GT(differentSeeds, 0);
}
#endif

} // namespace
