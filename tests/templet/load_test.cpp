/*
 * These tests drive TTemplet against fixture plug-ins. LoadInfo copies only the information record
 * and unloads the library. Load calls every export in a fixed order, fills the cover, back cover,
 * frames, masks, music and pages, reports progress, and unloads. A broken plug-in makes LoadInfo
 * or Load return false with LastError set to the library path, ": " and a reason, and nothing is
 * kept. FixtureCallLog's calls are compared with export names, so tests can check which exports
 * were called, in what order, and that each call was balanced.
 */
#include "recording_ports.h"
#include "temp_dir.h"
#include "templet/templet.h"
#include "templet/templet_abi.h"
#include "templet_fixtures.h"
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// JPEG is lossy: a plain colour comes back within a few levels.
void ExpectColour(const QImage& image, int r, int g, int b, const char* what) {
    // The ASSERT only leaves this helper, so the caller goes on to its next check.
    ASSERT_FALSE(image.isNull()) << what;
    // Only the centre pixel is compared, each channel within 4 levels.
    const QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
    EXPECT_NEAR(c.red(), r, 4) << what;
    EXPECT_NEAR(c.green(), g, 4) << what;
    EXPECT_NEAR(c.blue(), b, 4) << what;
}

TEST(TTemplet, LoadInfoCopiesTheInformationAndUnloads) {
    TestDir temp;
    FixtureCallLog log(temp.File("calls.log"));
    TTemplet templet(temp.Path());
    ASSERT_TRUE(templet.LoadInfo(FixturePlugin("good"))) << templet.LastError().toStdString();
    EXPECT_EQ(templet.LibraryPath, FixturePlugin("good"));
    EXPECT_EQ(templet.Name, "Fixture");
    EXPECT_EQ(templet.Creator, "Tests");
    // The expected text contains a non-ASCII letter, so the description must be decoded as UTF-8.
    EXPECT_EQ(templet.Description, QString::fromUtf8("A template made for the tests, \xc3\xa0 la carte"));
    EXPECT_DOUBLE_EQ(templet.ReleaseDate, 45000.5);
    EXPECT_EQ(templet.Preview.size(), QSize(32, 24));
    ExpectColour(templet.Preview, 200, 120, 40, "preview");
    // Exactly one allocate and free pair of the information record, and no other export, is
    // called.
    EXPECT_EQ(log.Calls(), (QStringList{"TempletInfoAlloc", "TempletInfoFree"}));
    EXPECT_FALSE(LibraryStillLoaded(FixturePlugin("good")));
    // After LoadInfo the template is not loaded; only Load makes it so.
    EXPECT_FALSE(templet.IsLoaded());
}

// Texts as older plug-ins write them: padded with NULs inside their length, and in the
// Western code page rather than UTF-8 (read the way album files of that age are).
TEST(TTemplet, PaddedAndWesternTextsAreRead) {
    TestDir temp;
    TTemplet templet(temp.Path());
    ASSERT_TRUE(templet.LoadInfo(FixturePlugin("padded_text"))) << templet.LastError().toStdString();
    EXPECT_EQ(templet.Name, "Fixture");
    EXPECT_EQ(templet.Creator, QString::fromUtf8("Caf\u00e9 \u20ac \u201cTests\u201d"));
    EXPECT_EQ(templet.Description, QString::fromUtf8("A template made for the tests, \xc3\xa0 la carte"));
}

TEST(TTemplet, LoadReadsEveryPartInOrder) {
    TestDir temp;
    FixtureCallLog log(temp.File("calls.log"));
    // Without its trailing "/": the plug-in must still receive a folder.
    TTemplet templet(temp.Path().chopped(1));
    // The constructor adds the "/" back, and that form is what reaches the music export below.
    EXPECT_EQ(templet.TempFolder, temp.Path());
    ASSERT_TRUE(templet.LoadInfo(FixturePlugin("good")));
    RecordingProgressBar bar;
    ASSERT_TRUE(templet.Load(&bar)) << templet.LastError().toStdString();
    EXPECT_TRUE(templet.IsLoaded());

    // The order is: information, page count, cover, back cover, frame lists, music (given the temp
    // folder), then each page in turn. Every allocation is freed before the next part is asked
    // for.
    EXPECT_EQ(log.Calls(),
              (QStringList{"TempletInfoAlloc", "TempletInfoFree", "TempletPhotoCount", "TempletCoverAlloc",
                           "TempletCoverFree", "TempletBackCoverAlloc", "TempletBackCoverFree",
                           "TempletBoxAlloc", "TempletBoxFree", "TempletBoxAAlloc", "TempletBoxAFree",
                           "TempletMusicAlloc " + temp.Path(), "TempletMusicFree", "TempletPhotoAlloc 0",
                           "TempletPhotoFree", "TempletPhotoAlloc 1", "TempletPhotoFree",
                           "TempletPhotoAlloc 2", "TempletPhotoFree"}));
    EXPECT_FALSE(LibraryStillLoaded(FixturePlugin("good")));

    // Progress: count + 5 steps, one per part and page, then hidden.
    EXPECT_EQ(bar.Max(), 8);
    EXPECT_EQ(bar.positions, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(bar.visibility, (std::vector<bool>{true, false}));

    ASSERT_TRUE(templet.HasCover);
    ExpectColour(templet.CoverPicture, 200, 40, 40, "cover");
    EXPECT_EQ(templet.CoverInTransition, 5);
    EXPECT_EQ(templet.CoverOutTransition, 6);
    EXPECT_EQ(templet.CoverTitleRect, (TTempletRect{10, 20, 70, 30}));
    ASSERT_TRUE(templet.CoverTitleFont && templet.CoverDescFont);
    // Style bits above strike-out are ignored.
    EXPECT_EQ(*templet.CoverTitleFont,
              (TTempletFont{"DejaVu Sans", -24, true, true, false, false, 0x030201}));
    EXPECT_EQ(templet.CoverTitleShadow, 4);
    EXPECT_EQ(templet.CoverTitleEffect, 1);
    EXPECT_EQ(templet.CoverDescRect, (TTempletRect{10, 35, 70, 55}));
    EXPECT_EQ(*templet.CoverDescFont,
              (TTempletFont{"Liberation Serif", 12, false, false, true, true, 0x0A0B0C}));
    EXPECT_EQ(templet.CoverDescShadow, 2);
    EXPECT_EQ(templet.CoverDescEffect, 9);

    ASSERT_TRUE(templet.HasBackCover);
    ExpectColour(templet.BackCoverPicture, 40, 200, 40, "back cover");
    EXPECT_EQ(templet.BackCoverSeconds, 17);
    EXPECT_EQ(templet.BackCoverRect, (TTempletRect{5, 6, 75, 54}));
    ASSERT_TRUE(templet.BackCoverFont);
    EXPECT_EQ(*templet.BackCoverFont,
              (TTempletFont{"DejaVu Serif", -20, true, false, false, false, 0xFFFFFF}));
    EXPECT_EQ(templet.BackCoverShadow, 3);
    EXPECT_EQ(templet.BackCoverEffect, 2);

    // Two frames and two masks are read. Index 2 is past the end, so BoxPicture gives a null image
    // instead of failing.
    ASSERT_EQ(templet.BoxPictures.size(), 2u);
    ASSERT_EQ(templet.BoxMasks.size(), 2u);
    EXPECT_EQ(templet.BoxPicture(1).size(), QSize(30, 40));
    ExpectColour(templet.BoxPicture(0), 250, 250, 250, "frame 0");
    ExpectColour(templet.BoxMask(1), 128, 128, 128, "mask 1");
    EXPECT_TRUE(templet.BoxPicture(2).isNull());

    // The music stays where the plug-in wrote it after the library is gone.
    ASSERT_EQ(templet.MusicCount(), 2);
    for (int i = 0; i < 2; ++i) {
        // The files keep the names the plug-in gave them, inside the temp folder, and must still
        // exist after the library is unloaded.
        EXPECT_EQ(templet.MusicFile(i), temp.File(QStringLiteral("fixture_music_%1.wav").arg(i)));
        EXPECT_TRUE(QFileInfo::exists(templet.MusicFile(i)));
    }

    ASSERT_EQ(templet.PhotoCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const TPhotoTemplet* page = templet.Photo(i);
        ASSERT_NE(page, nullptr);
        ExpectColour(page->Background, 40, 40, 80 + 60 * i, "page background");
        EXPECT_EQ(page->NextTransition, 20 + i);
        EXPECT_EQ(page->FrameEffect, i);
        EXPECT_EQ(page->TitleRect, (TTempletRect{1, 2, 3 + i, 4}));
        EXPECT_EQ(page->TitleFont,
                  (TTempletFont{"DejaVu Sans", -18 - i, true, false, false, false, 0x112233}));
        EXPECT_EQ(page->TitleShadow, i);
        EXPECT_EQ(page->TitleEffect, i + 2);
        EXPECT_EQ(page->DescRect, (TTempletRect{5, 6, 7, 8 + i}));
        EXPECT_EQ(page->DescFont, (TTempletFont{"", -12, false, true, false, false, 0x445566}));
        EXPECT_EQ(page->DescShadow, 5);
        EXPECT_EQ(page->DescEffect, i + 3);
        EXPECT_EQ(page->LandscapeBox, (TPhotoBox{0, 0, 10, 11, {12, 13, 52, 43}, 1}));
        // Only page 2's portrait box names frame 7, so the values are checked per page rather than
        // copied from page 0.
        EXPECT_EQ(page->PortraitBox, (TPhotoBox{1, 1, 14, 15, {16, 17, 46, 57}, i == 2 ? 7 : 3}));
    }
    // An index equal to PhotoCount gives nullptr.
    EXPECT_EQ(templet.Photo(3), nullptr);

    // The pages repeat in order.
    EXPECT_EQ(templet.FirstPhoto(), 0);
    std::vector<int> next;
    for (int i = 0; i < 5; ++i)
        next.push_back(templet.NextPhoto());
    // NextPhoto wraps after the last page: with 3 pages, starting from 0 gives 1, 2, 0, 1, 2.
    EXPECT_EQ(next, (std::vector<int>{1, 2, 0, 1, 2}));

    // Loading again replaces, not adds to, what the first load kept.
    ASSERT_TRUE(templet.Load(nullptr));
    EXPECT_EQ(templet.PhotoCount(), 3);
    EXPECT_EQ(templet.BoxPictures.size(), 2u);
    EXPECT_EQ(templet.MusicCount(), 2);
    // CurrentPhoto returns to -1, so the cycling restarts after a new Load.
    EXPECT_EQ(templet.CurrentPhoto, -1);
}

TEST(TTemplet, TemplateWithoutCoverBackCoverOrPages) {
    TestDir temp;
    FixtureCallLog log(temp.File("calls.log"));
    TTemplet templet(temp.Path());
    ASSERT_TRUE(templet.LoadInfo(FixturePlugin("empty")));
    ASSERT_TRUE(templet.Load(nullptr)) << templet.LastError().toStdString();
    // The rest of each record is garbage in this plug-in; none of it is read.
    EXPECT_FALSE(templet.HasCover);
    EXPECT_TRUE(templet.CoverPicture.isNull());
    EXPECT_FALSE(templet.CoverTitleFont);
    EXPECT_FALSE(templet.CoverDescFont);
    EXPECT_FALSE(templet.HasBackCover);
    EXPECT_TRUE(templet.BackCoverPicture.isNull());
    EXPECT_FALSE(templet.BackCoverFont);
    EXPECT_TRUE(templet.BoxPictures.empty());
    EXPECT_TRUE(templet.BoxMasks.empty());
    EXPECT_EQ(templet.MusicCount(), 0);
    EXPECT_EQ(templet.PhotoCount(), 0);
    // With a page count of 0, no page is asked for.
    EXPECT_FALSE(log.Calls().join(' ').contains("TempletPhotoAlloc"));
    // With no pages, both FirstPhoto and NextPhoto keep returning -1 instead of wrapping.
    EXPECT_EQ(templet.FirstPhoto(), -1);
    EXPECT_EQ(templet.NextPhoto(), -1);
    EXPECT_EQ(templet.NextPhoto(), -1);
}

// Each reason names the value it found, such as a count of -3, a list length of INT_MAX, or a mask
// index of 5 where only 2 exist. The message is the library path, ": " and that reason.
TEST(TTemplet, BrokenTemplateIsRefusedWithEveryAllocFreedAndNothingKept) {
    const struct {
        const char* variant;
        const char* reason;
    } cases[] = {
        {"negative_count", "TempletPhotoCount gave -3 pages"},
        {"huge_list", "TempletBoxAlloc handed out a list of 2147483647 items"},
        {"bad_index", "photo page 1 portrait box names mask 5 of 2"},
        {"bad_music", "TempletMusicAlloc handed out no record"},
        {"far_rect", "a position of -771751936 pixels lies far outside any page"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        TestDir temp;
        FixtureCallLog log(temp.File("calls.log"));
        TTemplet templet(temp.Path());
        ASSERT_TRUE(templet.LoadInfo(FixturePlugin(c.variant)));
        RecordingProgressBar bar;
        EXPECT_FALSE(templet.Load(&bar));
        EXPECT_EQ(templet.LastError(), FixturePlugin(c.variant) + ": " + c.reason);
        EXPECT_FALSE(templet.IsLoaded());
        EXPECT_FALSE(templet.HasCover);
        EXPECT_TRUE(templet.CoverPicture.isNull());
        EXPECT_TRUE(templet.BoxPictures.empty());
        EXPECT_EQ(templet.PhotoCount(), 0);
        EXPECT_EQ(templet.MusicCount(), 0);
        // The progress bar must end up hidden even though Load failed partway.
        EXPECT_FALSE(bar.visible);
        EXPECT_FALSE(LibraryStillLoaded(FixturePlugin(c.variant)));
        // Each allocation made before the fault was found must still have been freed.
        ExpectBalancedCalls(log.Calls());
    }
}

// A template without music of its own may leave both music exports out: it loads whole,
// with no music and every other part, and is never asked for music. One of the pair
// without the other is a broken plug-in, refused before anything is called.
TEST(TTemplet, TheMusicExportsMayBeLeftOutTogether) {
    const struct {
        const char* variant;
        const char* refusal; // null: loads
    } cases[] = {
        {"no_music", nullptr},
        {"half_music", "the export \"TempletMusicFree\" is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        TestDir temp;
        FixtureCallLog log(temp.File("calls.log"));
        TTemplet templet(temp.Path());
        const bool read = templet.LoadInfo(FixturePlugin(c.variant));
        if (c.refusal) {
            EXPECT_FALSE(read);
            EXPECT_EQ(templet.LastError(), FixturePlugin(c.variant) + ": " + c.refusal);
            // An empty call log shows that the refusal came from the missing export alone, before
            // any export was called.
            EXPECT_EQ(log.Calls(), QStringList());
            continue;
        }
        ASSERT_TRUE(read) << templet.LastError().toStdString();
        RecordingProgressBar bar;
        ASSERT_TRUE(templet.Load(&bar)) << templet.LastError().toStdString();
        EXPECT_EQ(templet.MusicCount(), 0);
        EXPECT_TRUE(templet.HasCover);
        EXPECT_EQ(templet.PhotoCount(), 3);
        // The progress positions are the same as for the good fixture, so leaving out music does
        // not change the step count.
        EXPECT_EQ(bar.positions, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
        for (const QString& call : log.Calls())
            EXPECT_FALSE(call.startsWith("TempletMusic")) << call.toStdString();
        ExpectBalancedCalls(log.Calls());
    }
}

// A template says which version of the interface it was written for, or is a version-1
// template without the export; an impossible version is refused like any broken record.
TEST(TTemplet, TheInterfaceVersionIsReadAndChecked) {
    const struct {
        const char* variant;
        int version; // 0: refused
    } cases[] = {
        {"good", 1},
        {"versioned", TEMPLET_INTERFACE_VERSION},
        {"future_version", TEMPLET_INTERFACE_VERSION + 5},
        {"bad_version", 0},
    };
    // The good fixture has no version export and reads as version 1. A version above this
    // program's own is accepted. A version of 0 is refused.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        TestDir temp;
        FixtureCallLog log(temp.File("calls.log"));
        TTemplet info(temp.Path());
        const bool read = info.LoadInfo(FixturePlugin(c.variant));
        EXPECT_EQ(read, c.version > 0);
        // Setting LibraryPath directly skips LoadInfo, so Load has to check the version on its
        // own.
        TTemplet whole(temp.Path());
        whole.LibraryPath = FixturePlugin(c.variant);
        EXPECT_EQ(whole.Load(nullptr), c.version > 0);
        if (c.version > 0) {
            EXPECT_EQ(info.InterfaceVersion, c.version);
            EXPECT_EQ(whole.InterfaceVersion, c.version);
            EXPECT_EQ(whole.PhotoCount(), 3) << "a later version reads the same required parts";
        } else {
            const QString reason = FixturePlugin(c.variant) + ": TempletInterfaceVersion gave 0";
            EXPECT_EQ(info.LastError(), reason);
            EXPECT_EQ(whole.LastError(), reason);
            EXPECT_FALSE(whole.IsLoaded());
        }
        ExpectBalancedCalls(log.Calls());
    }
}

TEST(TTemplet, LoadOfALibraryThatIsGoneFailsCleanly) {
    TestDir temp;
    TTemplet templet(temp.Path());
    templet.LibraryPath = temp.File("act_gone.so");
    RecordingProgressBar bar;
    EXPECT_FALSE(templet.Load(&bar));
    // The reason starts with the path, and further detail may follow it.
    EXPECT_TRUE(templet.LastError().startsWith(temp.File("act_gone.so") + ": the library does not load"));
    EXPECT_EQ(bar.visibility, std::vector<bool>{false});

    // Never searched for: no path must not mean the program itself.
    TTemplet unnamed(temp.Path());
    EXPECT_FALSE(unnamed.Load(nullptr));
    EXPECT_TRUE(unnamed.LastError().contains("no library file named"));
    // LoadInfo with an empty path is refused as well.
    EXPECT_FALSE(unnamed.LoadInfo(QString()));
}

TEST(TTemplet, EmptyTempFolderBecomesRoot) {
    // An empty folder becomes "/", just as a missing trailing "/" is added when a folder is given.
    EXPECT_EQ(TTemplet(QString()).TempFolder, "/");
}

} // namespace
