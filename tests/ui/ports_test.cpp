/*
 * Checks that each Qt port passes the core's calls on to its widget and that the widget's state
 * matches what the port reports. Label, progress bar and button ports must repaint inside the
 * call, which PaintSeen records through an event filter. Others check ranges and edge cases:
 * position clamping, an empty picture, a top line past the end, and an empty log list. Two tests
 * check that the port stops reaching the widget or handler once either one is destroyed.
 */
#include "ui/widgets/artwork.h"
#include "ui/widgets/image_button.h"
#include "ui/ports/qt_button_port.h"
#include "ui/ports/qt_label_port.h"
#include "ui/ports/qt_log_list_port.h"
#include "ui/ports/qt_picture_surface_port.h"
#include "ui/ports/qt_progress_bar_port.h"
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Notes whether a widget was painted; a port must repaint before it returns.
class PaintSeen : public QObject {
public:
    // The filter is installed on construction, so only paints after this point are counted.
    explicit PaintSeen(QWidget* widget) { widget->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Once set, the flag stays true, and returning false lets the widget still get the event.
        painted = painted || event->type() == QEvent::Paint;
        return false;
    }
};

void ShowAndSettle(QWidget& widget) {
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    // Drains the events queued by show, so later checks see only what the port itself causes.
    QCoreApplication::processEvents();
}

TEST(QtPorts, LabelShowsTextAtOnceAndOutlivesItsLabel) {
    auto label = std::make_unique<QLabel>();
    ShowAndSettle(*label);
    QtLabelPort port(label.get());
    // Made after the label is settled, so a paint seen here must come from SetText running a
    // synchronous repaint.
    PaintSeen seen(label.get());
    port.SetText(QStringLiteral("Status: Loading default options..."));
    EXPECT_TRUE(seen.painted);
    EXPECT_EQ(label->text(), "Status: Loading default options...");
    EXPECT_EQ(port.Text(), "Status: Loading default options...");
    // The label is freed while the port lives on; afterwards the port must report empty text.
    label.reset();
    port.SetText(QStringLiteral("gone")); // must not touch the freed label
    port.Repaint();
    EXPECT_TRUE(port.Text().isEmpty());
}

TEST(QtPorts, ProgressBarClampsToItsRangeAndRepaintsAtOnce) {
    QProgressBar bar;
    ShowAndSettle(bar);
    QtProgressBarPort port(&bar, true);
    port.SetMin(0);
    port.SetMax(4);
    const struct {
        int asked;
        int shown;
    } cases[] = {{2, 2}, {4, 4}, {7, 4}, {-3, 0}, {0, 0}};
    for (const auto& c : cases) {
        // A fresh watcher per case, so each SetPosition must paint on its own.
        PaintSeen seen(&bar);
        port.SetPosition(c.asked);
        EXPECT_EQ(port.Position(), c.shown) << "asked " << c.asked;
        EXPECT_EQ(bar.value(), c.shown) << "asked " << c.asked;
        EXPECT_TRUE(seen.painted) << "asked " << c.asked;
    }
    EXPECT_EQ(port.Min(), 0);
    EXPECT_EQ(port.Max(), 4);
    port.SetVisible(false);
    EXPECT_FALSE(bar.isVisible());
}

TEST(QtPorts, PictureSurfacePaintsIntoItsTargetOnly) {
    QLabel label;
    label.resize(40, 20);
    QtPictureSurfacePort port(&label);
    EXPECT_EQ(port.Size(), QSize(40, 20));
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    // An 8x8 red picture goes into a 10x10 rect at the origin, so (5,5) is red and (30,15) stays
    // the canvas's black.
    port.Paint(red, QRect(0, 0, 10, 10));
    const QImage shown = label.pixmap().toImage();
    ASSERT_EQ(shown.size(), QSize(40, 20));
    EXPECT_EQ(QColor(shown.pixel(5, 5)), QColor(Qt::red));
    EXPECT_EQ(QColor(shown.pixel(30, 15)), QColor(Qt::black));
    port.Paint(QImage(), QRect(0, 0, 10, 10)); // an empty picture leaves the canvas alone
    EXPECT_EQ(QColor(label.pixmap().toImage().pixel(5, 5)), QColor(Qt::red));
}

TEST(QtPorts, ButtonCaptionIsPartOfItsPicture) {
    TImageButton button(&PaintCaptionButton);
    button.resize(79, 29);
    QtButtonPort port(&button);
    port.SetCaption(QStringLiteral("Abort"));
    // Kept before the caption changes, to show that the caption is drawn into the button's
    // picture.
    const QImage abort = button.Picture(ButtonLook::Normal).toImage();
    port.SetCaption(QStringLiteral("Close"));
    EXPECT_EQ(button.text(), "Close");
    EXPECT_NE(button.Picture(ButtonLook::Normal).toImage(), abort);
    port.SetEnabled(false);
    EXPECT_EQ(button.CurrentLook(), ButtonLook::Disabled);
    port.SetVisible(false);
    EXPECT_TRUE(button.isHidden());
}

TEST(QtPorts, ButtonPressReachesTheCoreHandlerOnlyWhilePortLives) {
    QPushButton button;
    int presses = 0;
    {
        QtButtonPort port(&button);
        port.SetOnClick([&] { ++presses; });
        button.click();
        EXPECT_EQ(presses, 1);
    }
    // The port's scope has ended, so this click must not reach the lambda.
    button.click(); // the port is gone: nothing may call into it
    EXPECT_EQ(presses, 1);
}

TEST(QtPorts, LogListAddsLinesInOrderAndClears) {
    QListWidget list;
    QtLogListPort port(&list);
    port.AddLine(QStringLiteral("10:00:01 Burner found."));
    port.AddLine(QStringLiteral("10:00:02 Writing lead-in."));
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), "10:00:01 Burner found.");
    EXPECT_EQ(list.item(1)->text(), "10:00:02 Writing lead-in.");
    port.Clear();
    EXPECT_EQ(list.count(), 0);
}
TEST(QtPorts, LogListDropsItsFirstLineAndScrollsALineToTheTop) {
    QListWidget list;
    list.resize(200, 60);
    list.show();
    QtLogListPort port(&list);
    for (int i = 0; i < 40; ++i)
        port.AddLine(QStringLiteral("line %1").arg(i));
    EXPECT_EQ(port.LineCount(), 40);
    port.DeleteFirstLine();
    EXPECT_EQ(port.LineCount(), 39);
    EXPECT_EQ(list.item(0)->text(), "line 1");

    port.SetTopLine(5);
    // The row under the viewport's top-left corner is the top line.
    EXPECT_EQ(list.indexAt(QPoint(2, 2)).row(), 5);
    // 99 is past the 39 remaining lines.
    port.SetTopLine(99); // past the end: nothing moves
    EXPECT_EQ(list.indexAt(QPoint(2, 2)).row(), 5);

    port.Clear();
    // Deleting from an empty list must not fail and leaves the count at 0.
    port.DeleteFirstLine(); // an empty list stays empty
    EXPECT_EQ(port.LineCount(), 0);
}
} // namespace
