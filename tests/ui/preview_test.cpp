// The preview window as the user works it: opened from the wizard's template page, its
// keys, slider and title, closing it, and the export after it using its seed.
#include "export_wizard_fixture.h"
#include "main_window_fixture.h"
#include "movie/movie_frames.h"
#include "templet/templet.h"
#include "ui/widgets/enquire_script.h"
#include "ui/widgets/frm_enquire.h"
#include "ui/export_wizard/frm_export_run.h"
#include "ui/preview/frm_preview.h"
#include "ui/preview/preview_player.h"
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <QTest>
#include <cmath>

using namespace wizardfx;

namespace {

class PreviewTest : public ExportWizardTest {
protected:
    // The preview the wizard's Preview button opened, once it shows.
    TfrmPreview* OpenFromWizard() {
        ToTemplates(wizard->rdbMPEG);
        EXPECT_EQ(wizard->CurrentPanel(), wizard->palSetp4);
        Click(wizard->btnPreview);
        TfrmPreview* preview = wizard->findChild<TfrmPreview*>();
        EXPECT_NE(preview, nullptr);
        if (preview) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return preview->isVisible(); }, 10000));
            // The keys the user presses next go to the preview once it is the active window.
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == preview; }, 5000));
        }
        return preview;
    }
    static void Key(int key) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, static_cast<Qt::Key>(key));
    }
};

TEST_F(PreviewTest, KeysSliderAndTitleWorkTheWindow) {
    album->Photos[0]->Name = QStringLiteral("Beach");
    album->Photos[1]->Name = QStringLiteral("Harbour");
    TfrmPreview* preview = OpenFromWizard();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->windowTitle(), "Preview - Summer");
    TPreviewPlayer* player = preview->Player;
    ASSERT_TRUE(player->IsOpen());
    EXPECT_TRUE(player->Playing()) << "the preview plays at once";
    // Run with a sound device (the ui_sound test), the device's clock keeps the time.
    if (qEnvironmentVariableIsSet("PICTAVO_TEST_SOUND")) {
        EXPECT_TRUE(player->Sounding());
    }
    // Right and Left land where a photo stands whole on its page, after its transition.
    const auto starts = player->Course().photoShown;
    ASSERT_EQ(starts.size(), 2u);
    const auto transitions = player->Course().photoStarts;
    ASSERT_EQ(transitions.size(), 2u);
    for (int k = 0; k < 2; ++k)
        EXPECT_NEAR(double(starts[k] - transitions[k]), 2 * player->FrameRate(), 2) << "photo " << k + 1;
    const long long frames = player->Course().frames;
    const QString length = " / " + TfrmPreview::TimeText(frames, player->FrameRate());
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->labTime->text().contains(length); }, 2000))
        << preview->labTime->text().toStdString();
    // Without a sound device the window says that it plays without sound.
    EXPECT_EQ(preview->labTime->text().endsWith("(no sound)"), !player->Sounding());

    // Space pauses: the frame and the time hold still.
    Key(Qt::Key_Space);
    EXPECT_FALSE(player->Playing());
    const long long held = player->Position();
    QTest::qWait(300);
    EXPECT_EQ(player->Position(), held);
    EXPECT_EQ(preview->btnPlay->text(), "Play");

    // Right goes to each photo's first frame, Left back, Home to the start.
    Key(Qt::Key_Right);
    EXPECT_EQ(player->Position(), starts[0]);
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->labPhoto->text() == "Beach"; }, 5000));
    Key(Qt::Key_Right);
    EXPECT_EQ(player->Position(), starts[1]);
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->labPhoto->text() == "Harbour"; }, 5000));
    Key(Qt::Key_Left);
    EXPECT_EQ(player->Position(), starts[0]);
    Key(Qt::Key_Home);
    EXPECT_EQ(player->Position(), 0);
    EXPECT_TRUE(preview->labTime->text().startsWith("0:00 / "));

    // What shows is the movie's own picture at that frame, at the movie's shape.
    TMovieFrames movie(album.get(), wizard->SelectedTemplet(), WizardMovieChoice(*wizard), player->Seed());
    ASSERT_TRUE(movie.Open());
    TMovieFrames::Picture expected;
    movie.SeekTo(starts[1] + 20);
    ASSERT_TRUE(movie.Next(&expected));
    preview->sldPosition->setValue(static_cast<int>(starts[1] + 20)); // as a drag of the handle ends
    EXPECT_EQ(player->Position(), starts[1] + 20);
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->imgView->Picture() == expected.image; }, 5000));
    const QRect shown = preview->imgView->PictureRect();
    EXPECT_NEAR(double(shown.width()) / shown.height(), player->DisplayAspect(), 0.02);

    // A click on the slider's groove jumps to where it was clicked, as in a media player:
    // near the end, and back near the start, not ten seconds at a time.
    QSlider* slider = preview->sldPosition;
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 3, slider->height() / 2));
    EXPECT_GT(player->Position(), frames * 9 / 10);
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(3, slider->height() / 2));
    EXPECT_LT(player->Position(), frames / 10);

    // F11 and a double-click toggle full screen; Esc in full screen only leaves it.
    Key(Qt::Key_F11);
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->isFullScreen(); }, 2000));
    QTest::mouseDClick(preview->imgView, Qt::LeftButton, {}, preview->imgView->rect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->isFullScreen(); }, 2000));
    Key(Qt::Key_F11);
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->isFullScreen(); }, 2000));
    Key(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !preview->isFullScreen(); }, 2000));
    EXPECT_TRUE(preview->isVisible()) << "Esc in full screen leaves full screen, the preview stays";

    // Space plays again: the clock runs.
    Key(Qt::Key_Space);
    EXPECT_TRUE(player->Playing());
    const long long from = player->Position();
    EXPECT_TRUE(QTest::qWaitFor([&] { return player->Position() > from + 3; }, 2000));
    // A jump while playing shows the frame it went to before going on.
    Key(Qt::Key_Home);
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->ShownFrame() == 0; }, 5000));
    Key(Qt::Key_Right);
    EXPECT_TRUE(QTest::qWaitFor([&] { return preview->ShownFrame() == starts[0]; }, 5000));

    // Esc closes the window, stops the composition and frees the player.
    QPointer<TfrmPreview> alive(preview);
    Key(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 2000));
}

TEST_F(PreviewTest, TheExportAfterAPreviewUsesItsSeed) {
    TfrmPreview* preview = OpenFromWizard();
    ASSERT_NE(preview, nullptr);
    const std::uint32_t seed = preview->Player->Seed();
    ASSERT_EQ(TfrmPreview::SeedFor(album.get(), wizard->SelectedTemplet()), seed);
    TPreviewPlayer* player = preview->Player;
    QPointer<TfrmPreview> alive(preview);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(player->Composing()) << "Esc stops the composing thread";
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 2000));

    const QString file = dir.File("Output/film.mpg");
    wizard->AskMpegFile = [file](const QString&, const QString&) { return file; };
    ASSERT_EQ(wizard->CurrentPanel(), wizard->palSetp4);
    Click(wizard->btnSetp4Next);
    EnquireScript script{AnswerClose};
    Click(wizard->btnExport);
    ASSERT_EQ(script.asked.size(), 1);
    EXPECT_TRUE(script.asked[0].message.startsWith("The album: Summer has been exported to"));
    EXPECT_EQ(wizard->LastMovieSeed(), seed);
}

// The main window's preview follows the last export that was started: a wizard whose
// export was refused before it made anything leaves the preview's format as it was.
TEST_F(PreviewTest, AnExportRefusedBeforeItStartsLeavesThePreviewsFormat) {
    const MovieChoice before = TfrmPreview::LastChoice();
    ToSummary(&TfrmExport::rdbDVD, &TfrmExport::rdbPAL, &TfrmExport::rdbDVDWide, nullptr, nullptr);
    ASSERT_TRUE(QFile::remove(dir.File("a.jpg"))) << "a photo gone: the check refuses the export";
    EnquireScript script{AnswerClose};
    Click(wizard->btnExport);
    ASSERT_FALSE(script.asked.isEmpty());
    const MovieChoice after = TfrmPreview::LastChoice();
    EXPECT_EQ(after.preset, before.preset);
    EXPECT_EQ(after.tvStandard, before.tvStandard);
    EXPECT_EQ(after.aspectRatio, before.aspectRatio);
    EXPECT_EQ(after.computerSize, before.computerSize);
}

TEST_F(PreviewTest, ATemplateThatCannotLoadGivesItsMessageInsteadOfAWindow) {
    TTemplet broken(dir.Path());
    broken.LibraryPath = dir.File("act_missing.so");
    EnquireScript script{AnswerClose};
    QString failure;
    TfrmPreview* preview = TfrmPreview::Play(ExportRequest::Of(album.get(), &broken), nullptr);
    QPointer<TfrmPreview> alive(preview);
    QObject::connect(preview, &TfrmPreview::Failed, [&](const QString& why) { failure = why; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 10000));
    EXPECT_FALSE(failure.isEmpty());
    ASSERT_EQ(script.asked.size(), 1);
    EXPECT_TRUE(script.asked[0].message.startsWith("The slideshow cannot be played: "));
}

// F5 and the toolbar button play the selected album once it has photos.
TEST_F(MainWindowTest, PlaySlideshowPlaysTheSelectedAlbum) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(PICTAVO_UI_TEMPLETS "act_plain.so"), dir.File("Templet/act_plain.so")));
    EXPECT_EQ(main->mnuPlaySlideshow->text(), "Play Slideshow");
    EXPECT_EQ(main->mnuPlaySlideshow->shortcut(), QKeySequence(Qt::Key_F5));
    NewAlbum("Trip");
    main->AlbumList->SelectAlbum(0);
    EXPECT_FALSE(main->btnPlaySlideshow->isEnabled()) << "the album has no photos";
    QTest::keyClick(main.get(), Qt::Key_F5);
    EXPECT_EQ(main->findChild<TfrmPreview*>(), nullptr);

    main->AlbumList->Buttons[0]->Deselect();
    Album(0)->AddPhoto(Picture("A", QSize(320, 240)));
    Album(0)->AddPhoto(Picture("B", QSize(240, 320)));
    main->AlbumList->SelectAlbum(0);
    EXPECT_TRUE(main->btnPlaySlideshow->isEnabled());
    // F5 twice in a row, before the first preview shows, opens one preview.
    QTest::keyClick(main.get(), Qt::Key_F5);
    QTest::keyClick(main.get(), Qt::Key_F5);
    TfrmPreview* preview = main->findChild<TfrmPreview*>();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->isVisible() && preview->ShownFrame() >= 0; }, 10000));
    EXPECT_EQ(main->findChildren<TfrmPreview*>().size(), 1);
    EXPECT_EQ(preview->windowTitle(), "Preview - Trip");
    EXPECT_EQ(preview->Player->Course().photoStarts.size(), 2u);
    QPointer<TfrmPreview> alive(preview);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 2000));

    // The toolbar button does the same.
    QTest::mouseClick(main->btnPlaySlideshow, Qt::LeftButton);
    preview = main->findChild<TfrmPreview*>();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->isVisible(); }, 10000));
    preview->close();
}

} // namespace
