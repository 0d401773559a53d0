// How a conversion runs: frames pulled in order, progress, abort and failures, and what
// is left on disk afterwards.
#include "encoder_fixture.h"
#include "temp_dir.h"
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList FilesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(EncoderRun, PullsNumberedFramesAndReportsSourceFramesDone) {
    TestDir dir;
    ScriptedSource source;
    source.frames = 12;
    source.holds = {{0, 0.5}, {11, 1.0 / 3}};
    const EncodeResult result =
        Encode(source, {MclPresetVcd, MclTvPal, MclAspect4x3, {}}, dir.File("movie.mpg"));
    ASSERT_EQ(result.rc, 0) << result.error.toStdString();
    EXPECT_TRUE(result.error.isEmpty());

    std::vector<int> expectedNumbers(13);
    for (int i = 0; i < 13; ++i)
        expectedNumbers[i] = i; // the 13th call reports the end
    EXPECT_EQ(source.frameNumbers, expectedNumbers);

    // kind 1 once at the start, then kind 3 for every source frame: a held picture is one
    // (the turns of kind 2 in between are the next test's).
    std::vector<std::pair<int, int>> expectedProgress = {{MclProgressStart, 0}};
    for (int i = 1; i <= 12; ++i)
        expectedProgress.emplace_back(MclProgressFrames, i);
    std::vector<std::pair<int, int>> reported;
    for (const auto& report : source.progress)
        if (report.first != MclProgressWorking)
            reported.push_back(report);
    EXPECT_EQ(reported, expectedProgress);
    EXPECT_EQ(FilesIn(dir.Path()), QStringList{"movie.mpg"});
    EXPECT_EQ(QFileInfo(dir.File("movie.mpg")).permissions() & QFile::ReadOther, QFile::ReadOther);
}

// A picture held for seconds is many movie frames from one source frame. The caller gets
// a turn after every one of them (the wizard keeps its window live there), so it never
// waits for more than one frame's encoding between two reports; the turns say how many
// source frames are done, and the usual reports stay as they were.
TEST(EncoderRun, AHeldPictureGivesTheCallerATurnAfterEveryFrame) {
    TestDir dir;
    ScriptedSource source;
    source.frames = 4;
    source.holds = {{1, 1.0 / 3}, {3, 0.5}}; // 75 and 50 frames at 25 frames a second
    const EncodeResult result =
        Encode(source, {MclPresetVcd, MclTvPal, MclAspect4x3, {}}, dir.File("movie.mpg"));
    ASSERT_EQ(result.rc, 0) << result.error.toStdString();
    ASSERT_EQ(source.written.size(), source.progress.size());

    int turnsInHold[4] = {0, 0, 0, 0};
    int lastFrames = 0; // source frames done by the last kind 3
    for (size_t i = 0; i < source.progress.size(); ++i) {
        SCOPED_TRACE("report " + std::to_string(i));
        const auto [kind, number] = source.progress[i];
        if (i > 0) {
            EXPECT_LE(source.written[i] - source.written[i - 1], 1);
        }
        if (kind == MclProgressFrames)
            lastFrames = number;
        if (kind == MclProgressWorking) {
            EXPECT_EQ(number, lastFrames);
            if (number < 4)
                ++turnsInHold[number];
        }
    }
    // A turn after every frame of a hold but its last, which the kind 3 report follows.
    EXPECT_EQ(turnsInHold[0], 0);
    EXPECT_EQ(turnsInHold[1], 74);
    EXPECT_EQ(turnsInHold[2], 0);
    EXPECT_EQ(turnsInHold[3], 49);
    EXPECT_EQ(source.written.back(), 1 + 75 + 1 + 50);
}

struct StopCase {
    const char* name;
    int frames;
    int abortAtFrame;
    int abortAtProgress;
    int throwAtFrame;
    const char* errorPart;
    int holdAt = -1;      // this source frame is held for an hour
    int abortAtTurn = -1; // MclAbort from this turn (kind 2 report)
};

TEST(EncoderRun, AbortOrFailureLeavesNoFileAndKeepsTheOlderOne) {
    const StopCase cases[] = {
        {"abort in video source", 40, 20, -1, -1, "aborted"},
        {"abort in progress report", 40, -1, 20, -1, "aborted"},
        {"video source throws", 40, -1, -1, 20, "the album disappeared"},
        {"no picture at all", 0, -1, -1, -1, "no picture"},
        {"abort in a turn during an hour's hold", 40, -1, -1, -1, "aborted", 5, 10},
    };
    for (const StopCase& c : cases) {
        for (const bool older : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (older ? ", older file" : ", no older file"));
            TestDir dir;
            const QString movie = dir.File("movie.mpg");
            const QByteArray olderBytes = "an older movie that must survive";
            if (older) {
                QFile f(movie);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(olderBytes);
            }
            ScriptedSource source;
            source.frames = c.frames;
            source.abortAtFrame = c.abortAtFrame;
            source.abortAtProgress = c.abortAtProgress;
            source.throwAtFrame = c.throwAtFrame;
            source.abortAtTurn = c.abortAtTurn;
            if (c.holdAt >= 0)
                source.holds = {{c.holdAt, 1.0 / 3600}};
            const EncodeResult result = Encode(source, {MclPresetDvd, MclTvPal, MclAspect4x3, {}}, movie);
            EXPECT_NE(result.rc, 0);
            EXPECT_TRUE(result.error.contains(c.errorPart, Qt::CaseInsensitive))
                << result.error.toStdString();
            // It stopped soon: no frame was asked for after the one that stopped it.
            if (c.frames > 0) {
                EXPECT_LE(source.frameNumbers.size(), 22u);
            }
            // Not one more frame of the hold after the turn that aborted.
            if (c.abortAtTurn >= 0) {
                EXPECT_EQ(source.turns, c.abortAtTurn + 1);
                ASSERT_FALSE(source.written.empty());
                EXPECT_EQ(source.written.back(), c.holdAt + 1 + c.abortAtTurn);
            }
            EXPECT_EQ(FilesIn(dir.Path()), older ? QStringList{"movie.mpg"} : QStringList{});
            if (older) {
                EXPECT_EQ(ReadAll(movie), olderBytes);
            }
        }
    }
}

TEST(EncoderRun, UnwritableTargetFailsWithAReadableReason) {
    TestDir dir;
    QFile plain(dir.File("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QDir(dir.Path()).mkdir("folder"));
    const QString targets[] = {dir.File("missing/movie.mpg"), dir.File("plain/movie.mpg"),
                               dir.File("folder")};
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        ScriptedSource source;
        const EncodeResult result = Encode(source, {MclPresetVcd, MclTvNtsc, MclAspect4x3, {}}, target);
        EXPECT_NE(result.rc, 0);
        EXPECT_TRUE(result.error.contains(target)) << result.error.toStdString();
        EXPECT_TRUE(source.frameNumbers.empty());
    }
    EXPECT_EQ(FilesIn(dir.Path()), QStringList{"plain"});
    EXPECT_TRUE(QFileInfo(dir.File("folder")).isDir());
}

HMCLENC SelfFreeing = nullptr;
HMCLIMG SelfFreeingPicture = nullptr;
int NestedResult = 0;

void ReenteringVideo(HMCLSOURCE source, int frameNumber) {
    if (frameNumber == 5) {
        NestedResult = MclConvert(SelfFreeing); // one conversion at a time
        MclFree(SelfFreeing);                   // the running conversion ends first
    }
    MclSourceSetImage(source, SelfFreeingPicture);
}

TEST(EncoderRun, CallbackMayNotNestAConversionAndMayFreeTheEncoder) {
    TestDir dir;
    SelfFreeing = MclCreate();
    SelfFreeingPicture = MclImgCreate();
    MclImgRedim(SelfFreeingPicture, 352, 288, 24);
    MclVideoSetFileName(SelfFreeing, dir.File("movie.mpg"));
    MclSetFormatPreset(SelfFreeing, MclPresetVcd, MclTvPal);
    MclAssignVideoSource(SelfFreeing, ReenteringVideo);
    EXPECT_NE(MclConvert(SelfFreeing), 0); // and the handle is gone now
    EXPECT_NE(NestedResult, 0);
    EXPECT_EQ(FilesIn(dir.Path()), QStringList{});
    MclImgFree(SelfFreeingPicture);
}

} // namespace
