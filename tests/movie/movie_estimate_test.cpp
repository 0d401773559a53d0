// The movie's size before it is made, against the disc and the folders it goes to.
#include "model/album.h"
#include "movie/movie_estimate.h"
#include "platform/mcl/mcl_encoder.h"
#include "small_folder.h"
#include "temp_dir.h"
#include <QFile>
#include <gtest/gtest.h>

namespace {

// An album of n photos with a title and a description each (22 s of movie apiece).
std::unique_ptr<TAlbum> AlbumOf(const TestDir& dir, int n) {
    const QString file = dir.File(QStringLiteral("p.jpg"));
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("never decoded");
    f.close();
    auto album = std::make_unique<TAlbum>(QStringLiteral("Big"), QStringLiteral("Ann"), 0, 0);
    for (int i = 0; i < n; ++i) {
        album->AddPhoto(file);
        album->Photos.back()->Name = QStringLiteral("Photo %1").arg(i);
        album->Photos.back()->Description = QStringLiteral("Seen from the hill");
    }
    return album;
}

// The estimate follows the photos and what each disc's movie costs a second: a Super
// Video CD of 400 photos outgrows 80 minutes of CD while 300 fit, a Video CD's constant
// rate fills it sooner, and a DVD holds what a CD cannot until its own 4.7 GB are passed.
// Every disc is refused alike; a file has no disc to outgrow.
TEST(MovieEstimate, RefusesWhereTheDiscIsTooSmall) {
    TestDir dir;
    const struct {
        int photos;
        int preset;
        bool refused;
    } cases[] = {
        {300, MclPresetSvcd, false},   {400, MclPresetSvcd, true},        {150, MclPresetVcd, false},
        {400, MclPresetVcd, true},     {1000, MclPresetDvd, false},       {1500, MclPresetDvd, true},
        {1500, MclPresetMpeg2, false}, {1500, MclPresetMp4Hd1080, false}, {0, MclPresetVcd, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.photos << " photos, preset " << c.preset);
        const auto album = AlbumOf(dir, c.photos);
        const std::int64_t bytes = EstimatedMovieBytes(*album, c.preset, MclTvPal);
        EXPECT_GT(bytes, 0);
        EXPECT_EQ(!DiscSizeRefusal(bytes, c.preset).isEmpty(), c.refused) << bytes;
    }
}

// Each output's estimate grows with the photos by about what one more photo's 22 s of
// movie cost it, and holds its cover and back cover (40 s) apart: twenty photos make
// between six and eleven times the movie of one (a plain per-second rate gives 7.2).
TEST(MovieEstimate, EveryOutputGrowsWithItsPhotos) {
    TestDir dir;
    const auto one = AlbumOf(dir, 1);
    const auto twenty = AlbumOf(dir, 20);
    for (const int preset : {MclPresetVcd, MclPresetSvcd, MclPresetDvd, MclPresetMpeg1, MclPresetMpeg2,
                             MclPresetMp4, MclPresetMp4Hd720, MclPresetMp4Hd1080}) {
        for (const int tv : {MclTvPal, MclTvNtsc}) {
            SCOPED_TRACE(testing::Message() << "preset " << preset << ", tv " << tv);
            const double small = double(EstimatedMovieBytes(*one, preset, tv));
            const double large = double(EstimatedMovieBytes(*twenty, preset, tv));
            ASSERT_GT(small, 0);
            EXPECT_GT(large / small, 6.0);
            EXPECT_LT(large / small, 11.0);
        }
    }
    EXPECT_EQ(EstimatedMovieBytes(*one, 4, MclTvPal), 0) << "no such preset";
    EXPECT_EQ(EstimatedMovieBytes(*one, MclPresetDvd, 7), 0) << "no such TV standard";
}

// The refusal says both sizes and the way out, for each disc.
TEST(MovieEstimate, TheRefusalSaysBothSizesAndTheWayOut) {
    EXPECT_EQ(DiscSizeRefusal(5120LL << 20, MclPresetDvd),
              "The movie will need about 5120 MB, but a DVD holds 4482 MB. It will not fit on the disc: "
              "choose fewer photos, or make a Video CD or an MP4 instead.");
    EXPECT_EQ(
        DiscSizeRefusal(900LL << 20, MclPresetSvcd),
        "The movie will need about 900 MB, but a Super Video CD of 80 minutes holds 797 MB. It will not "
        "fit on the disc: choose fewer photos, or make a Video CD or an MP4 instead.");
    EXPECT_EQ(DiscSizeRefusal(900LL << 20, MclPresetVcd),
              "The movie will need about 900 MB, but a Video CD of 80 minutes holds 797 MB. It will not fit "
              "on the disc: choose fewer photos, or make a DVD or an MP4 instead.");
    EXPECT_EQ(DiscSizeRefusal(DiscCapacityBytes(MclPresetVcd), MclPresetVcd), "") << "exactly the disc fits";
    EXPECT_EQ(DiscSizeRefusal(4'700'000'000LL, MclPresetDvd), "") << "a movie of exactly the disc fits";
    EXPECT_EQ(DiscSizeRefusal(900LL << 20, MclPresetMpeg1), "") << "a file has no disc";
}

// A folder of 1 MB: a 5 MB movie does not fit in it nor in a folder still to be made
// under it; a DVD needs its movie twice where movie and DVD-Video folder share a disk.
TEST(MovieEstimate, FoldersWithoutRoomAreNamedWithBothSizes) {
    TestDir dir;
    SmallFolder small(dir.File(QStringLiteral("small")), 1 << 20);
    if (!small.Mounted())
        GTEST_SKIP() << "no file system of 1 MB can be mounted here";
    const QString folder = dir.File(QStringLiteral("small"));
    EXPECT_EQ(FolderSpaceProblem(folder, 5 << 20),
              "There is not enough free space in " + folder +
                  ": the movie needs about 5 MB there, but only 1 MB are free. Free some space, or choose "
                  "another folder.");
    EXPECT_FALSE(FolderSpaceProblem(small.File(QStringLiteral("new/deeper")), 5 << 20).isEmpty());
    EXPECT_EQ(FolderSpaceProblem(folder, 512 << 10), "");

    const QString movie = small.File(QStringLiteral("Temp.mpg"));
    EXPECT_EQ(MovieSpaceProblem(600 << 10, movie, QString()), "");
    EXPECT_NE(MovieSpaceProblem(600 << 10, movie, folder).indexOf("needs about 2 MB there"), -1);
    EXPECT_EQ(MovieSpaceProblem(600 << 10, movie, dir.File(QStringLiteral("elsewhere"))), "")
        << "a work folder on another disk has its own room";
}

// A Video CD's image is made in a folder of its own (the burner's temporary folder). It
// needs the image there, and where the movie shares that disk, both add up.
TEST(MovieEstimate, AVideoCdImageNeedsItsRoomBesideTheMovie) {
    TestDir dir;
    SmallFolder small(dir.File(QStringLiteral("small")), 4 << 20);
    if (!small.Mounted())
        GTEST_SKIP() << "no file system of 4 MB can be mounted here";
    const QString images = small.File(QStringLiteral("burn"));
    const QString elsewhere = dir.File(QStringLiteral("Temp.mpg"));
    const QString beside = small.File(QStringLiteral("Temp.mpg"));
    constexpr std::int64_t movie = 1536 << 10; // its image: about 3.1 MB
    const struct {
        const char* name;
        std::int64_t movie;
        QString movieFile;
        QString imageFolder;
        bool refused;
    } cases[] = {
        {"image alone", movie, elsewhere, images, false},
        {"movie alone", movie, beside, QString(), false},
        {"movie and image on one disk", movie, beside, images, true},
        {"image larger than the disk", 3 * movie, elsewhere, images, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString problem = MovieSpaceProblem(c.movie, c.movieFile, QString(), c.imageFolder);
        EXPECT_EQ(!problem.isEmpty(), c.refused) << problem.toStdString();
        if (c.refused) {
            EXPECT_TRUE(problem.startsWith("There is not enough free space in " + images +
                                           ": the movie needs about "))
                << problem.toStdString();
        }
    }
    EXPECT_EQ(CdImageBytes(0), 0);
}

// The disc image of a made movie, saved in a folder of 4 MB: a DVD's ISO needs its room
// there, and where its DVD-Video folder is made on the same disk, both add up; a file
// preset has no image.
TEST(MovieEstimate, ADiscImageNeedsItsRoomAndADvdItsFolderToo) {
    TestDir dir;
    SmallFolder small(dir.File(QStringLiteral("small")), 4 << 20);
    if (!small.Mounted())
        GTEST_SKIP() << "no file system of 4 MB can be mounted here";
    const QString images = small.File(QStringLiteral("images"));
    const QString workBeside = small.File(QStringLiteral("Temp"));
    const QString workElsewhere = dir.File(QStringLiteral("Temp"));
    constexpr std::int64_t movie = 1536 << 10; // a Video CD image of about 3.1 MB, an ISO of 3.5 MB
    const struct {
        const char* name;
        std::int64_t movie;
        int preset;
        QString workFolder;
        bool refused;
    } cases[] = {
        {"Video CD image", movie, MclPresetVcd, QString(), false},
        {"Super Video CD image too big", 2 * movie, MclPresetSvcd, QString(), true},
        {"DVD image alone", movie, MclPresetDvd, workElsewhere, false},
        {"DVD image and its folder on one disk", movie, MclPresetDvd, workBeside, true},
        {"DVD image too big", 3 * movie, MclPresetDvd, QString(), true},
        {"a file has no image", 3 * movie, MclPresetMpeg1, workBeside, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString problem = DiscImageSpaceProblem(c.movie, c.preset, images, c.workFolder);
        EXPECT_EQ(!problem.isEmpty(), c.refused) << problem.toStdString();
        if (c.refused) {
            EXPECT_TRUE(problem.startsWith("There is not enough free space in " + images +
                                           ": the movie needs about "))
                << problem.toStdString();
        }
    }
    EXPECT_EQ(DiscImageBytes(movie, MclPresetVcd), CdImageBytes(movie));
    EXPECT_GT(DiscImageBytes(movie, MclPresetDvd), movie);
    EXPECT_EQ(DiscImageBytes(0, MclPresetDvd), 0);
}

} // namespace
