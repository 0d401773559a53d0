/*
 * Tests the start-up splash, which stays up and refuses to close until its worker has loaded the
 * options, paints each loading step as it goes, and then shows the welcome text and accepts Close.
 * Each test points the options store at a file in a fresh test folder, schedules its actions for
 * the moment the splash is shown, and runs the splash modally under a watchdog. The second test
 * routes the store's path through a plain file so loading stops inside the fatal report. It swaps
 * in a report handler that tries to close the splash from there.
 */
#include "app/constants.h"
#include "app/fatal_error.h"
#include "app/init_thread.h"
#include "app/options.h"
#include "temp_dir.h"
#include "ui/main_window/frm_init.h"
#include "ui/widgets/image_button.h"
#include "widget_helpers.h"
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// Watches a label's paints: the texts it showed, in order, and whether a button was
// enabled at any of them.
class PaintWatch : public QObject {
public:
    PaintWatch(QLabel* label, QAbstractButton* button) : label_(label), button_(button) {
        // Installed on the label, so eventFilter sees the label's events before the label handles
        // them.
        label->installEventFilter(this);
    }
    QStringList texts;
    bool buttonEverEnabled = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // Only a change of text is recorded, so repeated paints of one line add a single
            // entry; the first paint records whatever the label shows then, which the test expects
            // to be empty.
            if (texts.isEmpty() || texts.last() != label_->text())
                texts << label_->text();
            // Paints of the final maker-and-address line are left out, since Close is expected to
            // be enabled by then; one paint of an earlier line with the button enabled sets the
            // flag for good.
            if (label_->text() != MakerName + "  " + HomePageAddress)
                buttonEverEnabled = buttonEverEnabled || button_->isEnabled();
        }
        // Returning false lets the label paint as usual; the filter only observes.
        return false;
    }

private:
    QLabel* label_;
    QAbstractButton* button_;
};

// Points the options store at a file for one test.
class StoreFile {
public:
    explicit StoreFile(const QString& path) { TOptions::SetStoreFile(path); }
    // Resets the store to an empty path so later tests do not read or write this test's file.
    ~StoreFile() { TOptions::SetStoreFile(QString()); }
};

TEST(Splash, ClosesOnlyAfterTheWorkerAndThenWelcomes) {
    TestDir dir;
    // Declared after dir, so it is destroyed first and the store is reset before the folder goes.
    StoreFile store(dir.File("Pictavo.conf"));
    TOptions options;
    QMainWindow main;
    main.show();
    TfrmInit splash;
    splash.Options = &options;
    splash.MainWindow = &main;
    EXPECT_EQ(splash.size(), QSize(480, 238));
    EXPECT_TRUE(splash.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);

    bool maximisedOnShow = false;
    PaintWatch watch(splash.labContent, splash.btnClose);
    QString welcomeTitle, welcomeContent;
    // Runs once the modal splash is shown; the inner lambda returns false until the worker is
    // done, then records the welcome texts and clicks Close.
    WhenShown(&splash, [&] {
        maximisedOnShow = main.isMaximized();
        Until([&] {
            if (!splash.WorkDone())
                return false;
            welcomeTitle = splash.labTitle->text();
            welcomeContent = splash.labContent->text();
            QTest::mouseClick(splash.btnClose, Qt::LeftButton);
            return true;
        });
    });
    Watchdog(&splash);
    splash.exec();

    // The main window is expected to be maximised by the time the splash appears.
    EXPECT_TRUE(maximisedOnShow);
    // Every detail line was painted at once, in order, with Close still disabled.
    EXPECT_EQ(watch.texts, QStringList({"", "Loading default templet path.", "Loading default album path.",
                                        "Loading default temp path.", "Loading default Output path.",
                                        "Loading default function path.", "Loading user setting.",
                                        MakerName + "  " + HomePageAddress}));
    EXPECT_FALSE(watch.buttonEverEnabled);
    EXPECT_TRUE(splash.Worker()->isFinished());
    EXPECT_EQ(welcomeTitle, "Welcome to use Zendra Pictavo 4.0");
    EXPECT_EQ(welcomeContent, MakerName + "  " + HomePageAddress);
    // The click at the end of the worker's run has closed the splash.
    EXPECT_FALSE(splash.isVisible());
    // The worker loaded the options before the splash could be closed.
    EXPECT_EQ(options.AlbumPath, DefaultAlbumPath);
    EXPECT_EQ(options.RotateMode, 1);
}

// A store that cannot be opened stops the worker in the middle of loading, inside the
// fatal report; at that moment the splash must still refuse to close.
TEST(Splash, StaysOpenWhileTheWorkerWaitsOnAReport) {
    TestDir dir;
    QFile blocker(dir.File("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The path runs through "blocker", a plain file, so the store cannot be opened there.
    StoreFile store(dir.File("blocker/Pictavo.conf"));
    TOptions options;
    TfrmInit splash;
    splash.Options = &options;

    struct Seen {
        // Starts true so that, if the handler never ran, the check below fails along with the
        // report count.
        bool closeEnabled = true;
        bool visibleAfterEscapeAndClose = false;
        QString title;
    } seen;
    int reports = 0;
    // Runs while the worker waits on the report; it records Close's state and the title, then
    // tries Escape and close(), and the splash must still be visible after both.
    FatalErrorHandler previous = SetFatalErrorHandler([&](const QString&) {
        ++reports;
        seen.closeEnabled = splash.btnClose->isEnabled();
        seen.title = splash.labTitle->text();
        PressKey(Qt::Key_Escape);
        splash.close();
        seen.visibleAfterEscapeAndClose = splash.isVisible();
    });
    WhenShown(&splash, [&] {
        Until([&] {
            if (!splash.WorkDone())
                return false;
            splash.btnClose->click();
            return true;
        });
    });
    Watchdog(&splash);
    splash.exec();
    // Restores the earlier handler so later tests get the usual report.
    SetFatalErrorHandler(previous);

    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(seen.closeEnabled);
    EXPECT_EQ(seen.title, "Status: Loading default options...");
    EXPECT_TRUE(seen.visibleAfterEscapeAndClose);
    // Once the report returns, the worker still finishes and the welcome title replaces the
    // loading status.
    EXPECT_TRUE(splash.WorkDone());
    EXPECT_EQ(splash.labTitle->text(), "Welcome to use Zendra Pictavo 4.0");
}
} // namespace
