/*
 * Runs the start-up worker thread to the end and checks what reaches the main thread. One test
 * checks that the status and detail labels arrive in order and that the options get loaded. The
 * other checks that a fatal error raised on the worker is shown once, on the main thread. Each
 * test points the options store at a file of its own and resets it to the default afterwards.
 */
#include "app/constants.h"
#include "app/fatal_error.h"
#include "app/init_thread.h"
#include "app/options.h"
#include "fatal_recorder.h"
#include "recording_ports.h"
#include "temp_dir.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Pumps the main thread's event loop while the worker runs, so queued label updates and error
// reports get delivered. The 10-second limit stops a hung worker from hanging the test, and wait()
// then joins the thread.
void RunToEnd(TInitThread& worker) {
    QElapsedTimer clock;
    clock.start();
    worker.start();
    while (!worker.isFinished() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    worker.wait();
}

TEST(InitThread, LabelsArriveOnTheMainThreadInOrder) {
    TestDir dir;
    TOptions::SetStoreFile(dir.File("Pictavo.conf"));
    TOptions options;
    RecordingLabel title, detail;
    TInitThread worker(&options, &title, &detail);
    RunToEnd(worker);
    // Restores the default store before checking, so later tests start from it.
    TOptions::SetStoreFile(QString());

    EXPECT_EQ(title.history,
              QStringList({"Status: Setting system constant...", "Status: Loading default options..."}));
    // Load on its own gives one empty detail (see the options test), so the other empty text comes
    // from the worker before Load.
    EXPECT_EQ(detail.history, QStringList({"", "", "Loading default templet path.", "Loading default album path.",
                                           "Loading default temp path.", "Loading default Output path.",
                                           "Loading default function path.", "Loading user setting."}));
    EXPECT_TRUE(title.onMainThread);
    EXPECT_TRUE(detail.onMainThread);
    EXPECT_FALSE(DefaultAlbumPath.isEmpty());
    EXPECT_EQ(options.AlbumPath, DefaultAlbumPath);
    EXPECT_FALSE(options.OnStatus); // no callback may point at the finished worker
}

TEST(InitThread, FatalReportOnTheWorkerIsShownByTheMainThread) {
    TestDir dir;
    // A plain file named blocker makes the folder blocker/ impossible to create, so opening the
    // store fails on the worker.
    QFile blocker(dir.File("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    TOptions::SetStoreFile(dir.File("blocker/Pictavo.conf"));

    QThread* main = QThread::currentThread();
    QStringList shown;
    bool onMain = false;
    // The handler records each text and whether it ran on the main thread; the previous handler is
    // put back after the run.
    FatalErrorHandler previous = SetFatalErrorHandler([&](const QString& text) {
        shown << text;
        onMain = QThread::currentThread() == main;
    });
    TOptions options;
    // Null labels: the worker must also run with no labels to update.
    TInitThread worker(&options, nullptr, nullptr);
    RunToEnd(worker);
    SetFatalErrorHandler(previous);
    TOptions::SetStoreFile(QString());

    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(onMain);
    // The detail reported by the options store follows a CRLF at the end of the message.
    EXPECT_TRUE(shown[0].endsWith("\r\nDetailed information: Can not open registry.(Options)"));
    EXPECT_TRUE(shown[0].startsWith("The application must be closed due error. Please visit our homepage for "
                                    "more information. " +
                                    HomePageAddress));
}
} // namespace
