// Whole exports through the real encoder with small fixture templates: the frame plan
// of the timeline, the movie file's duration, and how an export fails.
#include "app/random.h"
#include "movie/movie_estimate.h"
#include "movie_fixtures.h"
#include "temp_dir.h"
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <array>
#include <atomic>
#include <gtest/gtest.h>
#include <malloc.h>
#include <map>
#include <thread>

using namespace moviefx;

namespace {

using Plan = std::vector<std::pair<QString, int>>;

// One export: template, creator with recording ports, album.
struct Export {
    TestDir dir;
    TTemplet templet{dir.Path()};
    TMpegCreater creater;
    StageRecorder stage{&creater};
    RecordingLabel step, total, frames, current;
    RecordingProgressBar totalBar, stepBar;
    std::unique_ptr<TAlbum> album;

    // What the creator is given as the export runs (the album is added then).
    MovieRequest settings;

    explicit Export(const QString& variant, int preset = MclPresetVcd) {
        EXPECT_TRUE(templet.LoadInfo(FixtureTemplet(variant))) << templet.LastError().toStdString();
        settings.templet = &templet;
        settings.ports.stageLabel = &stage;
        settings.ports.stepLabel = &step;
        settings.ports.totalLabel = &total;
        settings.ports.totalFramesLabel = &frames;
        settings.ports.currentFrameLabel = &current;
        settings.ports.totalBar = &totalBar;
        settings.ports.stepBar = &stepBar;
        settings.outputFile = dir.File(QStringLiteral("movie.mpg"));
        settings.preset = preset;
        settings.tvStandard = MclTvPal;
        settings.aspectRatio = MclAspect4x3;
    }
    QString Photo(const QString& name, int w, int h) { return WritePhoto(dir.File(name), w, h); }
    void Prepare() {
        settings.album = album.get();
        creater.Configure(settings);
        creater.Prepare();
    }
    bool Run() {
        Prepare();
        if (!creater.Check())
            return false;
        return creater.MakeMovie();
    }
    Plan FramePlan() const { return stage.Plan(current.Text().toInt() - 1); }
};

QString Labels(const Plan& plan) {
    QStringList out;
    for (const auto& [label, frames] : plan)
        out.append(QStringLiteral("%1 %2").arg(label).arg(frames));
    return out.join(QLatin1Char('\n'));
}

const QString Head = QStringLiteral("Cover transition...");

} // namespace

// PAL DVD at 25 frames per second, two photos with titles and descriptions: every
// stage has its length, and the stills stay on screen for their seconds.
TEST(MovieExport, PalDvdOfTwoPhotosFollowsTheFramePlan) {
    Export e(QStringLiteral("plain"), MclPresetDvd);
    e.album = MakeAlbum(
        {{e.Photo(QStringLiteral("a.jpg"), 640, 480), QStringLiteral("Beach"),
          QStringLiteral("Sand and sun")},
         {e.Photo(QStringLiteral("b.png"), 300, 400), QStringLiteral("Dunes"), QStringLiteral("Wind")}});
    ASSERT_TRUE(e.Run()) << e.creater.LastError().toStdString();
    EXPECT_EQ(e.creater.FrameRate(), 25.0);

    const Plan expected = {
        {QStringLiteral("Create the head of the movie..."), 1},
        {QStringLiteral("Cover transition..."), 50},
        {QStringLiteral("Transition of cover name..."), 50},
        {QStringLiteral("Transition of cover descrition..."), 250},
        {QStringLiteral("Static picture for cover..."), 1},
        {QStringLiteral("Transition from cover to photo..."), 50},
        {QStringLiteral("Transition of photo 1 name..."), 50},
        {QStringLiteral("Transition of photo 1 descrition..."), 250},
        {QStringLiteral("Transition of photo 1..."), 100},
        {QStringLiteral("Static image of photo 1..."), 1},
        {QStringLiteral("Transition from photo 1 to 2..."), 50},
        {QStringLiteral("Transition of photo 2 name..."), 50},
        {QStringLiteral("Transition of photo 2 descrition..."), 250},
        {QStringLiteral("Transition of photo 2..."), 100},
        {QStringLiteral("Static image of photo 2..."), 1},
        {QStringLiteral("Transition from photo to Backcover..."), 50},
        {QStringLiteral("Backcover of album..."), 500},
        {QStringLiteral("Transition from backcover to end..."), 50},
        {QStringLiteral("Save the MPEG file..."), 14},
    };
    EXPECT_EQ(Labels(e.FramePlan()).toStdString(), Labels(expected).toStdString());

    // 1868 pictures; the opening black stays 2 s (50 frames) and each still 3 s (75).
    EXPECT_EQ(e.current.Text(), QStringLiteral("1868"));
    const double seconds = (1868 - 4 + 50 + 3 * 75) / 25.0;
    const Probe probe = ProbeMovie(e.settings.outputFile);
    ASSERT_TRUE(probe.ok);
    EXPECT_EQ(probe.video, QStringLiteral("mpeg2video,720,576"));
    EXPECT_NEAR(probe.duration, seconds, 0.25);

    // The estimate was short of the real movie: the total grew to the frames done + 1.
    EXPECT_EQ(e.frames.Text(), QStringLiteral("1869"));
    EXPECT_EQ(e.stepBar.Position(), 100);
    EXPECT_EQ(e.totalBar.Position(), 7 + 77);
    EXPECT_EQ(e.step.history.first(), QStringLiteral("Pripering to export..."));
    EXPECT_EQ(e.total.Text(), QStringLiteral("Totil Schedule:"));
    EXPECT_TRUE(e.step.history.contains(QStringLiteral("Converting the MPEG file for export...")));
    // Beside the DVD movie, its chapters: the cover, then each photo as its transition
    // begins. Photo 1 after black 2 s + cover 2 + 2 + 10 s + still 3 s; photo 2 after
    // photo 1's 2 + 2 + 10 + 4 s and its still's 3 s.
    EXPECT_EQ(OtherFiles(e.dir.Path(), {QStringLiteral("movie.mpg"), QStringLiteral("movie.mpg.chapters"),
                                        QStringLiteral("a.jpg"), QStringLiteral("b.png")}),
              QStringList());
    QFile chapters(ChapterFileFor(e.settings.outputFile));
    ASSERT_TRUE(chapters.open(QIODevice::ReadOnly));
    EXPECT_EQ(chapters.readAll(), QByteArray("0.000\n19.000\n40.000\n"));
}

// Chapters follow the photos' texts and the held pictures at either rate; a movie
// that is not for a DVD, or that fails, leaves no chapter file beside it, not even an
// older one that would no longer match.
TEST(MovieExport, ChapterFileBelongsToTheMovieBesideIt) {
    const struct {
        const char* name;
        int preset;
        int tv;
        bool abort;
        const char* chapters; // nullptr: no chapter file
    } cases[] = {
        // Photo 1 has no texts: 2 + 4 s and a still of 3 s; photo 2 only a title.
        {"DvdPal", MclPresetDvd, MclTvPal, false, "0.000\n19.000\n28.000\n"},
        // 29.97 frames per second: a stage is trunc(seconds x rate) frames, a hold its
        // seconds x rate, rounded where the next picture begins: photo 1 at 59.94 +
        // 59 + 59 + 299 + 89.91 = frame 567, photo 2 at 566.85 + 59 + 119 + 89.91 = 835.
        {"DvdNtsc", MclPresetDvd, MclTvNtsc, false, "0.000\n18.919\n27.861\n"},
        {"Vcd", MclPresetVcd, MclTvPal, false, nullptr},
        {"DvdAborted", MclPresetDvd, MclTvPal, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Export e(QStringLiteral("plain"), c.preset);
        e.settings.tvStandard = c.tv;
        e.album = MakeAlbum({{e.Photo(QStringLiteral("a.jpg"), 320, 240), QString(), QString()},
                             {e.Photo(QStringLiteral("b.jpg"), 240, 320), QStringLiteral("B"), QString()}});
        {
            QFile stale(ChapterFileFor(e.settings.outputFile));
            ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
            stale.write("0.000\n5.000\n");
        }
        struct Aborter : ILabelPort {
            TMpegCreater* creater = nullptr;
            void SetText(const QString& text) override {
                if (creater && text.toInt() == 600)
                    MclAbort(creater->Encoder());
            }
            QString Text() const override { return {}; }
        } aborter;
        if (c.abort) {
            aborter.creater = &e.creater;
            e.settings.ports.currentFrameLabel = &aborter;
        }
        EXPECT_EQ(e.Run(), !c.abort) << e.creater.LastError().toStdString();
        QFile chapters(ChapterFileFor(e.settings.outputFile));
        if (!c.chapters) {
            EXPECT_FALSE(chapters.exists());
            continue;
        }
        ASSERT_TRUE(chapters.open(QIODevice::ReadOnly));
        EXPECT_EQ(chapters.readAll().toStdString(), c.chapters);
    }
}

// The stages an album runs through, by its photos and texts (Video CD, PAL).
TEST(MovieExport, StagesFollowThePhotosAndTheirTexts) {
    struct Case {
        const char* what;
        const char* variant;
        std::vector<std::pair<QString, QString>> texts; // name, description per photo
        QStringList labels;                             // the stages after the still cover
        QList<int> pages;                               // the page of each photo
    };
    const QString toBack = QStringLiteral("Transition from photo to Backcover...");
    const QStringList ending = {toBack, QStringLiteral("Backcover of album..."),
                                QStringLiteral("Transition from backcover to end..."),
                                QStringLiteral("Save the MPEG file...")};
    const std::vector<Case> cases = {
        {"no photos", "plain", {}, ending, {}},
        {"a photo without texts goes straight to framing",
         "plain",
         {{QString(), QString()}},
         QStringList{QStringLiteral("Transition from cover to photo..."),
                     QStringLiteral("Transition of photo 1..."),
                     QStringLiteral("Static image of photo 1...")} +
             ending,
         {0}},
        {"a blank title counts on photo 2 only, a description alone",
         "plain",
         {{QStringLiteral("  "), QStringLiteral("Only words")}, {QStringLiteral(" "), QString()}},
         QStringList{QStringLiteral("Transition from cover to photo..."),
                     QStringLiteral("Transition of photo 1 description..."),
                     QStringLiteral("Transition of photo 1..."), QStringLiteral("Static image of photo 1..."),
                     QStringLiteral("Transition from photo 1 to 2..."),
                     QStringLiteral("Transition of photo 2 name..."),
                     QStringLiteral("Transition of photo 2..."),
                     QStringLiteral("Static image of photo 2...")} +
             ending,
         {0, 1}},
        {"pages repeat when there are fewer than photos",
         "one_page",
         {{QString(), QString()}, {QString(), QString()}, {QString(), QString()}},
         QStringList{
             QStringLiteral("Transition from cover to photo..."), QStringLiteral("Transition of photo 1..."),
             QStringLiteral("Static image of photo 1..."), QStringLiteral("Transition from photo 1 to 2..."),
             QStringLiteral("Transition of photo 2..."), QStringLiteral("Static image of photo 2..."),
             QStringLiteral("Transition from photo 2 to 3..."), QStringLiteral("Transition of photo 3..."),
             QStringLiteral("Static image of photo 3...")} +
             ending,
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Export e(QString::fromLatin1(c.variant));
        std::vector<AlbumPhoto> photos;
        for (std::size_t i = 0; i < c.texts.size(); ++i)
            photos.push_back({e.Photo(QStringLiteral("p%1.jpg").arg(i), i % 2 ? 90 : 160, i % 2 ? 160 : 90),
                              c.texts[i].first, c.texts[i].second});
        e.album = MakeAlbum(photos);
        ASSERT_TRUE(e.Run()) << e.creater.LastError().toStdString();

        QStringList after;
        QList<int> pages;
        bool still = false;
        for (const auto& entry : e.stage.stages) {
            if (still)
                after.append(entry.label);
            still = still || entry.label == QStringLiteral("Static picture for cover...");
            if (entry.label.startsWith(QStringLiteral("Static image of photo")))
                pages.append(entry.photoSlot);
        }
        EXPECT_EQ(after, c.labels);
        EXPECT_EQ(pages, c.pages);
        // A back cover whose own text time is 7 s still gets the full 20 s stage.
        const Plan plan = e.FramePlan();
        ASSERT_GE(plan.size(), 4u);
        EXPECT_EQ(plan[plan.size() - 3].second, 500);
        EXPECT_EQ(plan.back().second, 14);
        EXPECT_TRUE(QFileInfo(e.settings.outputFile).size() > 0);
    }
}

// A template with two pages and three photos shows pages 0, 1, 0: the page composed
// for each photo has that page's background colour.
TEST(MovieExport, PhotoPagesRepeatInOrder) {
    Export e(QStringLiteral("plain"));
    std::vector<AlbumPhoto> photos;
    for (int i = 0; i < 3; ++i)
        photos.push_back({e.Photo(QStringLiteral("p%1.jpg").arg(i), 160, 90), QString(), QString()});
    e.album = MakeAlbum(photos);
    // Sample the page behind each photo while the framing begins: the timeline's next
    // picture then holds the page's plain background.
    struct Sampler : ILabelPort {
        TMpegCreater* c;
        QList<int> greens;
        void SetText(const QString& text) override {
            static const QRegularExpression framing(QStringLiteral("^Transition of photo \\d+\\.\\.\\.$"));
            if (framing.match(text).hasMatch()) {
                const QImage* page = MclImgData(c->Timeline().NextPicture());
                greens.append(qGreen(page->pixel(2, 60)));
            }
        }
        QString Text() const override { return {}; }
    } sampler;
    sampler.c = &e.creater;
    e.settings.ports.stageLabel = &sampler;
    ASSERT_TRUE(e.Run()) << e.creater.LastError().toStdString();
    ASSERT_EQ(sampler.greens.size(), 3);
    // Page i is (30, 60 + 80 i, 200).
    EXPECT_NEAR(sampler.greens[0], 60, 6);
    EXPECT_NEAR(sampler.greens[1], 140, 6);
    EXPECT_NEAR(sampler.greens[2], 60, 6);
}

// Check refuses a missing photo or music file; nothing is converted or written.
TEST(MovieExport, MissingFilesStopBeforeAnythingIsWritten) {
    for (const char* what : {"photo", "music"}) {
        SCOPED_TRACE(what);
        const bool music = QLatin1String(what) == QLatin1String("music");
        Export e(music ? QStringLiteral("music") : QStringLiteral("plain"));
        e.album = MakeAlbum({{e.Photo(QStringLiteral("a.jpg"), 160, 90), QStringLiteral("A"), QString()},
                             {e.Photo(QStringLiteral("b.jpg"), 160, 90), QStringLiteral("B"), QString()}});
        e.Prepare();
        if (music) {
            ASSERT_NE(e.creater.LoadedTemplet(), nullptr);
            ASSERT_EQ(e.creater.LoadedTemplet()->MusicCount(), 1);
            ASSERT_TRUE(QFile::remove(e.creater.LoadedTemplet()->MusicFile(0)));
        } else {
            ASSERT_TRUE(QFile::remove(e.album->Photos[1]->FileName));
        }
        EXPECT_FALSE(e.creater.Check());
        EXPECT_FALSE(e.creater.LastError().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(e.settings.outputFile));
        EXPECT_FALSE(e.stage.stages.size() > 0);
    }
}

// The abort button asks; Yes stops the conversion at once and leaves no movie, the
// older file at the target stays as it was; No lets it go on.
TEST(MovieExport, AbortAtARandomFrameLeavesNoPartialFile) {
    SeedProgramRandom();
    for (const int answer : {TMpegCreater::AnswerYes, 5}) {
        SCOPED_TRACE(answer);
        // The controls outlive the creator, as the wizard's do.
        struct Presser : ILabelPort {
            IButtonPort* button = nullptr;
            int at = 0;
            void SetText(const QString& text) override {
                if (text.toInt() == at && button)
                    button->Click();
            }
            QString Text() const override { return {}; }
        } presser;
        struct Button : IButtonPort {
            bool enabled = true;
            void SetEnabled(bool v) override { enabled = v; }
            void SetVisible(bool) override {}
            void SetCaption(const QString&) override {}
        } button;
        Export e(QStringLiteral("music"));
        e.album = MakeAlbum(
            {{e.Photo(QStringLiteral("a.jpg"), 160, 90), QStringLiteral("A"), QStringLiteral("B")}});
        {
            QFile old(e.settings.outputFile);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("older movie");
        }
        // The frame at which the user presses Abort: anywhere in the movie (1417 frames).
        const int at = 1 + ProgramRandom(1415);
        presser.button = &button;
        presser.at = at;
        e.settings.ports.currentFrameLabel = &presser;
        e.settings.ports.abortButton = &button;
        QStringList questions;
        const MovieEnquireHandler previous =
            SetMovieEnquireHandler([&](const QString& message, int set, int icon) {
                questions.append(QStringLiteral("%1 %2 %3").arg(message).arg(set).arg(icon));
                return answer;
            });
        const bool done = e.Run();
        SetMovieEnquireHandler(previous);

        EXPECT_EQ(questions, QStringList{QStringLiteral("Do you want abort export your album? 2 1")}) << at;
        EXPECT_FALSE(button.enabled);
        EXPECT_FALSE(e.creater.Timeline().HoldsBackCoverEffect());
        EXPECT_EQ(OtherFiles(e.dir.Path(), {QStringLiteral("movie.mpg"), QStringLiteral("a.jpg"),
                                            QStringLiteral("movie_fixture_tone.wav")}),
                  QStringList());
        QFile file(e.settings.outputFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        if (answer == TMpegCreater::AnswerYes) {
            EXPECT_FALSE(done) << "aborted at frame " << at;
            EXPECT_EQ(file.readAll(), QByteArray("older movie"));
        } else {
            EXPECT_TRUE(done);
            EXPECT_GT(file.size(), 100000);
        }
    }
}

// A still is seconds of frames written from one picture with no report of a new frame in
// between. The abort button gets a turn after every one of those frames (the wizard
// handles pending events there), and a press in such a turn stops the movie at once.
TEST(MovieExport, StillsGiveTheAbortButtonATurnAfterEveryFrame) {
    struct TurnButton : IButtonPort {
        const RecordingLabel* current = nullptr;
        std::map<int, int> turnsAfter; // last frame number reported -> turns until the next
        int turns = 0;
        int pressAt = -1;
        int pressedAfter = -1;
        void SetEnabled(bool) override {}
        void SetVisible(bool) override {}
        void SetCaption(const QString&) override {}
        void Poll() override {
            const int shown = current->Text().toInt();
            ++turnsAfter[shown];
            if (++turns == pressAt) {
                pressedAfter = shown;
                Click();
            }
        }
    };
    const int stillTurns = FramePlan::StillHoldSeconds * 25 - 1; // PAL
    const int startTurns = FramePlan::StartHoldSeconds * 25 - 1;
    for (const int pressAt : {-1, 100}) {
        SCOPED_TRACE(pressAt);
        TurnButton button;
        Export e(QStringLiteral("music"));
        e.album = MakeAlbum(
            {{e.Photo(QStringLiteral("a.jpg"), 160, 90), QStringLiteral("A"), QStringLiteral("B")}});
        button.current = &e.current;
        button.pressAt = pressAt;
        e.settings.ports.abortButton = &button;
        const MovieEnquireHandler previous =
            SetMovieEnquireHandler([](const QString&, int, int) { return TMpegCreater::AnswerYes; });
        const bool done = e.Run();
        SetMovieEnquireHandler(previous);
        const int last = e.current.Text().toInt();

        if (pressAt < 0) {
            ASSERT_TRUE(done) << e.creater.LastError().toStdString();
            // Between two frame reports: none, or one turn per further frame of a hold.
            // What follows the last report is the end of the file being written.
            int stills = 0;
            for (const auto& [frame, turns] : button.turnsAfter) {
                if (frame == last)
                    continue;
                SCOPED_TRACE("after frame " + std::to_string(frame));
                EXPECT_TRUE(turns == stillTurns || (frame == 0 && turns == startTurns)) << turns;
                stills += turns == stillTurns;
            }
            EXPECT_GE(stills, 2); // the cover's and the photo's
        } else {
            EXPECT_FALSE(done);
            EXPECT_EQ(button.turns, pressAt);
            EXPECT_EQ(last, button.pressedAfter); // not one frame reported after the press
            EXPECT_FALSE(QFileInfo::exists(e.settings.outputFile));
        }
    }
}

// A photo whose file cannot be decoded is shown as a placeholder and the export
// goes on, with a note naming the file.
TEST(MovieExport, UnreadablePhotoBecomesAPlaceholder) {
    Export e(QStringLiteral("bare"));
    const QString broken = e.dir.File(QStringLiteral("broken.jpg"));
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xff\xd8\xff\xe0 not really a picture");
    }
    e.album = MakeAlbum({{broken, QStringLiteral("Lost"), QString()}});
    ASSERT_TRUE(e.Run()) << e.creater.LastError().toStdString();
    ASSERT_EQ(e.creater.Notes().size(), 1);
    EXPECT_TRUE(e.creater.Notes().first().contains(broken));
    EXPECT_TRUE(ProbeMovie(e.settings.outputFile).ok);
}

// Preparing again and again on one template keeps one loaded copy of it.
TEST(MovieCreater, RepeatedPrepareDoesNotGrowTheHeap) {
    Export e(QStringLiteral("music"));
    e.album = MakeAlbum({});
    for (int i = 0; i < 3; ++i)
        e.Prepare();
    malloc_trim(0);
    const size_t before = mallinfo2().uordblks;
    for (int i = 0; i < 40; ++i)
        e.Prepare();
    malloc_trim(0);
    const size_t after = mallinfo2().uordblks;
    // One load of this template holds well over 100 KB of pictures; forty kept loads
    // would hold megabytes.
    EXPECT_LT(after, before + 64 * 1024) << before << " -> " << after;
    EXPECT_TRUE(e.creater.Check());
    ASSERT_NE(e.creater.LoadedTemplet(), nullptr);
    EXPECT_EQ(e.creater.LoadedTemplet()->PhotoCount(), 2);
}

// Animated stages draw a new picture at their first and last frame and on frame
// numbers that are multiples of 3, and hand the last picture over again in between;
// the back cover and the end draw at their first frame and on multiples of 3, the
// change to the back cover on every frame.
TEST(MovieExport, FramesBetweenRenderStepsRepeatThePicture) {
    Export e(QStringLiteral("plain"));
    e.album = MakeAlbum(
        {{e.Photo(QStringLiteral("a.jpg"), 160, 90), QStringLiteral("Title"), QStringLiteral("Words")}});
    // After each frame: the identity of the picture handed over.
    struct KeyRecorder : ILabelPort {
        TMpegCreater* c = nullptr;
        std::vector<qint64> keys;
        void SetText(const QString& text) override {
            keys.resize(static_cast<std::size_t>(text.toInt()));
            keys.back() = MclImgData(c->Timeline().Picture())->cacheKey();
        }
        QString Text() const override { return QString::number(keys.size()); }
    } keys;
    keys.c = &e.creater;
    e.settings.ports.currentFrameLabel = &keys;
    ASSERT_TRUE(e.Run()) << e.creater.LastError().toStdString();

    const auto& stages = e.stage.stages;
    int checked = 0;
    for (std::size_t s = 1; s + 1 < stages.size(); ++s) {
        const QString& label = stages[s].label;
        const int start = stages[s].stageStart, end = stages[s + 1].stageStart, count = end - start;
        if (count <= 1)
            continue; // a still
        SCOPED_TRACE(label.toStdString());
        const bool everyFrame = label == QStringLiteral("Transition from photo to Backcover...");
        const bool noLastFrame = label == QStringLiteral("Backcover of album...") ||
                                 label == QStringLiteral("Transition from backcover to end...");
        for (int n = start + 2; n < end; ++n) { // frame i = 1 follows a stage end
            const int i = n - start;
            const bool drawn = everyFrame || i == 1 || n % 3 == 0 || (i == count && !noLastFrame);
            const bool changed = keys.keys[std::size_t(n)] != keys.keys[std::size_t(n - 1)];
            if (!drawn) {
                EXPECT_FALSE(changed) << "frame " << n << ", i = " << i;
            } else if (everyFrame || n % 3 == 0) {
                EXPECT_TRUE(changed) << "frame " << n << ", i = " << i;
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 1000);
}

// A template without a cover or a back cover shows black there, texts and all.
TEST(MovieExport, MissingCoversShowBlack) {
    Export e(QStringLiteral("bare"));
    e.album = MakeAlbum({});
    struct Sampler : ILabelPort {
        TMpegCreater* c = nullptr;
        QStringList seen;
        void SetText(const QString& text) override {
            // At these two moments Frame holds the still cover and the back cover's last frame.
            if (text == QStringLiteral("Static picture for cover...") ||
                text == QStringLiteral("Transition from backcover to end...")) {
                const QImage* frame = MclImgData(c->Timeline().Picture());
                int brightest = 0;
                for (int y = 0; y < frame->height(); y += 7)
                    for (int x = 0; x < frame->width(); x += 7)
                        brightest = std::max(brightest, qGray(frame->pixel(x, y)));
                seen.append(QStringLiteral("%1 %2").arg(text).arg(brightest));
            }
        }
        QString Text() const override { return {}; }
    } sampler;
    sampler.c = &e.creater;
    e.settings.ports.stageLabel = &sampler;
    ASSERT_TRUE(e.Run()) << e.creater.LastError().toStdString();
    EXPECT_EQ(sampler.seen, (QStringList{QStringLiteral("Static picture for cover... 0"),
                                         QStringLiteral("Transition from backcover to end... 0")}));
}

// The encoder and the photo reading work on threads of their own; with the program's
// random source seeded alike, two exports of the same album are the same file, byte for
// byte, and the same as one made while another thread keeps a core busy.
TEST(MovieExport, TheSameAlbumAndSeedGiveTheSameBytes) {
    // Both composed at the frame's size, with letters larger than the template's; the
    // first movie of the program and the next one alike.
    for (const int preset : {MclPresetDvd, MclPresetMp4Hd720}) {
        SCOPED_TRACE(preset);
        QByteArray first;
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            std::atomic<bool> busy{run == 1};
            std::thread spinner([&] {
                while (busy.load())
                    std::this_thread::yield();
            });
            Export e(QStringLiteral("music"), preset);
            e.settings.computerSize = preset == MclPresetMp4Hd720;
            e.album = MakeAlbum({{e.Photo(QStringLiteral("a.jpg"), 640, 480), QStringLiteral("Beach"),
                                  QStringLiteral("Sand and sun")},
                                 {e.Photo(QStringLiteral("b.jpg"), 300, 400), QString(), QString()},
                                 {e.Photo(QStringLiteral("c.jpg"), 800, 450), QStringLiteral("Sea"), QString()}});
            SeedProgramRandom(20261212);
            const bool done = e.Run();
            busy = false;
            spinner.join();
            ASSERT_TRUE(done) << e.creater.LastError().toStdString();
            QFile file(e.settings.outputFile);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            ASSERT_GT(bytes.size(), 1000000);
            if (run == 0)
                first = bytes;
            else
                EXPECT_TRUE(bytes == first) << "the two movies differ";
        }
    }
}

// The estimate counts the movie's frames as the timeline makes them: a photo without a
// title or a description has no such stage, and a first photo's title of blanks none
// either (a later one's has). A Video CD's stream is padded to its constant rate, 75
// packets a second, so the size foretold before the export (what the refusal of a disc
// too small rests on) is the size of the file made.
TEST(MovieExport, AVideoCdIsAsBigAsItsEstimate) {
    const struct {
        const char* name;
        int tv;
        std::vector<std::array<const char*, 2>> photos; // title and description of each
    } cases[] = {
        {"one photo, PAL", MclTvPal, {{"Beach", "Sand and sun"}}},
        {"one photo, NTSC", MclTvNtsc, {{"Beach", "Sand and sun"}}},
        {"stages left out, PAL", MclTvPal, {{"  ", ""}, {"", "Sea"}, {" ", ""}}},
        {"stages left out, NTSC", MclTvNtsc, {{"", "Sea"}, {"Hill", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Export e(QStringLiteral("plain"), MclPresetVcd);
        e.settings.tvStandard = c.tv;
        std::vector<AlbumPhoto> photos;
        for (const auto& [title, description] : c.photos)
            photos.push_back({e.Photo(QStringLiteral("p%1.jpg").arg(photos.size()), 320, 240),
                              QString::fromLatin1(title), QString::fromLatin1(description)});
        e.album = MakeAlbum(photos);
        ASSERT_EQ(e.album->PhotoCount(), int(c.photos.size()));
        ASSERT_TRUE(e.Run()) << e.creater.LastError().toStdString();
        EXPECT_EQ(PlanMovie(*e.album, e.creater.FrameRate()).frames, e.creater.MovieFrames());
        const double made = double(QFileInfo(e.settings.outputFile).size());
        const double foretold = double(EstimatedMovieBytes(*e.album, MclPresetVcd, c.tv));
        ASSERT_GT(foretold, 0);
        // The stream's lead-in adds a fraction of a second, whatever the movie's length.
        const double second = 75 * 2324;
        EXPECT_NEAR(made, foretold, second / 2) << made << " bytes made, " << foretold << " foretold";
    }
}

// The conversion step names the kind of file it makes.
TEST(MovieExport, TheConversionStepNamesTheFile) {
    const struct {
        int preset;
        const char* step;
        const char* other;
    } cases[] = {
        {MclPresetMpeg2, "Converting the MPEG file for export...", "Converting the MP4 file for export..."},
        {MclPresetMp4, "Converting the MP4 file for export...", "Converting the MPEG file for export..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        Export e(QStringLiteral("plain"), c.preset);
        e.settings.computerSize = true;
        e.settings.aspectRatio = MclAspectComputer;
        e.settings.outputFile =
            e.dir.File(c.preset == MclPresetMp4 ? QStringLiteral("movie.mp4") : QStringLiteral("movie.mpg"));
        e.album = MakeAlbum({});
        ASSERT_TRUE(e.Run()) << e.creater.LastError().toStdString();
        EXPECT_TRUE(e.step.history.contains(QString::fromLatin1(c.step)))
            << e.step.history.join('|').toStdString();
        EXPECT_FALSE(e.step.history.contains(QString::fromLatin1(c.other)));
    }
}
