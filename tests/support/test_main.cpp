// Test entry: starts a Qt application so that pictures, fonts, threads and (in the
// user-interface tests) widgets work, on the offscreen platform unless one is set.
#include <gtest/gtest.h>
#ifdef PICTAVO_TEST_WIDGETS
#include <QApplication>
#include <QCursor>
#include <QScreen>
using TestApplication = QApplication;

namespace {
// Each test starts with the pointer in the screen's far corner. The platform starts it near
// the top left, over whatever a window shows there (a maximised main window's New button,
// whose hint then replaces the status line), and such a hover would reach a test early or
// late depending on when the window system reports it.
class ParkPointer : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            QCursor::setPos(screen, screen->geometry().bottomRight());
    }
};
} // namespace
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
#ifdef PICTAVO_TEST_WIDGETS
    ::testing::UnitTest::GetInstance()->listeners().Append(new ParkPointer);
#endif
    return RUN_ALL_TESTS();
}
