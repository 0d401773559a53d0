// The album column on its own: button layout and looks, selection, scrolling.
#include "app/constants.h"
#include "fatal_recorder.h"
#include "model/album.h"
#include "model/work_list.h"
#include "ui/main_window/album_btn.h"
#include "ui/main_window/album_icons.h"
#include "ui/main_window/album_list.h"
#include "ui/widgets/artwork.h"
#include <QComboBox>
#include <QFontMetrics>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
// Builds one list in a 166 by 287 panel and records each select and deselect callback as text in
// events, so tests can check both button geometry and the order of notifications.
class AlbumColumn : public ::testing::Test {
protected:
    void SetUp() override {
        SetSystemConstants();
        panel.resize(166, 287);
        list =
            std::make_unique<TAlbumList>(&panel, AlbumBackImages(1.0), AlbumIconImages(1.0), &combo, &menu);
        list->OnAlbumSelected = [this](TAlbum*, int i) { events.append(QString("select %1").arg(i)); };
        list->OnAlbumDeselected = [this](TAlbum*, int i) { events.append(QString("deselect %1").arg(i)); };
    }
    void Add(int count) {
        for (int i = 0; i < count; ++i) {
            // The third argument cycles through 0 to 4; each new album is handed to the list by
            // raw pointer while the work list keeps ownership.
            const int index = work.AddAlbum(QString("Album %1").arg(i), "me", i % 5, "d");
            list->AddButton(work.Albums[index].get());
        }
    }
    QList<int> Tops() const {
        QList<int> tops;
        for (TAlbumBtn* b : list->Buttons)
            tops.append(b->y());
        return tops;
    }

    QWidget panel;
    QComboBox combo;
    QMenu menu;
    TWorkList work;
    // Declared after panel, combo, menu and work, so it is destroyed before the objects it was
    // given pointers to.
    std::unique_ptr<TAlbumList> list;
    QStringList events;
};

// Five 100-pixel buttons make a 500-pixel column that overflows the 287-pixel panel by 213, which
// is two whole buttons plus 13. The bottom position is therefore -213. Scrolling down from the top
// first takes the 13-pixel remainder, so the whole steps that follow end exactly there, while
// scrolling back from the bottom first returns the 13 to reach button edges again.
TEST_F(AlbumColumn, FiveAlbumsInA287PixelPanelScrollByPartThenWholeSteps) {
    Add(5);
    EXPECT_EQ(Tops(), QList<int>({0, 100, 200, 300, 400}));
    list->ScrollBottom();
    EXPECT_EQ(Tops(), QList<int>({-213, -113, -13, 87, 187}));
    list->ScrollNext(); // the last button is fully visible
    EXPECT_EQ(Tops(), QList<int>({-213, -113, -13, 87, 187}));
    list->ScrollBack();
    EXPECT_EQ(Tops(), QList<int>({-200, -100, 0, 100, 200}));
    list->ScrollBack();
    EXPECT_EQ(Tops(), QList<int>({-100, 0, 100, 200, 300}));
    list->ScrollTop();
    list->ScrollNext();
    EXPECT_EQ(Tops(), QList<int>({-13, 87, 187, 287, 387})) << "the partial step aligns the bottom";
    list->ScrollBack();
    EXPECT_EQ(Tops(), QList<int>({0, 100, 200, 300, 400}));
    list->ScrollBack(); // the first is at the top already
    EXPECT_EQ(Tops(), QList<int>({0, 100, 200, 300, 400}));
}

TEST_F(AlbumColumn, ScrollToSelectedBringsTheButtonIntoView) {
    Add(5);
    list->SelectAlbum(4);
    list->ScrollToSelected();
    EXPECT_GE(list->Buttons[4]->y(), 0);
    EXPECT_LE(list->Buttons[4]->y() + 100, 287);
    list->SelectAlbum(0);
    list->ScrollToSelected();
    EXPECT_EQ(list->Buttons[0]->y(), 0);
    // A panel lower than one button cannot show it whole; the scroll still ends.
    panel.resize(166, 60);
    list->SelectAlbum(3);
    list->ScrollToSelected();
    EXPECT_LE(list->Buttons[3]->y(), 0);
}

TEST_F(AlbumColumn, OneSelectedButtonAtATime) {
    Add(3);
    QTest::mouseClick(list->Buttons[1], Qt::LeftButton);
    QTest::mouseClick(list->Buttons[2], Qt::LeftButton);
    // A click on the selected button raises no event, and the combo box follows the selected
    // index.
    QTest::mouseClick(list->Buttons[2], Qt::LeftButton); // already selected: nothing
    EXPECT_EQ(events, QStringList({"select 1", "deselect 1", "select 2"}));
    EXPECT_EQ(list->SelectedCount(), 1);
    EXPECT_EQ(list->SelectedAlbum(), work.Albums[2].get());
    EXPECT_EQ(combo.currentIndex(), 2);
}

TEST_F(AlbumColumn, ButtonsShowTheNameFittedAndTheHint) {
    const QString longName = QString(40, QLatin1Char('W'));
    work.AddAlbum(longName, "Ann", 1, "d");
    work.AddAlbum("Pier", "Bo", 0, "d");
    list->AddButton(work.Albums[0].get());
    list->AddButton(work.Albums[1].get());
    const QFontMetrics metrics(TAlbumBtn::NameFont());
    const QString fitted = list->Buttons[0]->DrawnName();
    EXPECT_TRUE(fitted.endsWith("..."));
    EXPECT_LE(metrics.horizontalAdvance(fitted), 130);
    // Adding back one more W must exceed 130 pixels, showing the name was cut by no more than
    // needed.
    EXPECT_GT(metrics.horizontalAdvance(fitted.chopped(3) + "W..."), 130) << "no more cut than needed";
    EXPECT_EQ(list->Buttons[1]->DrawnName(), "Pier");
    EXPECT_EQ(list->Buttons[1]->toolTip(), "Name: Pier\nCreated by Bo.\n(0 photos in album)");

    // The three pictures differ: normal, hot, pressed.
    const QImage normal = list->Buttons[1]->Picture(0).toImage();
    EXPECT_NE(normal, list->Buttons[1]->Picture(1).toImage());
    EXPECT_NE(normal, list->Buttons[1]->Picture(2).toImage());
    // Once selected, the normal picture is expected to match the pressed one.
    list->SelectAlbum(1);
    EXPECT_EQ(list->Buttons[1]->Picture(0).toImage(), list->Buttons[1]->Picture(2).toImage())
        << "selected looks pressed";

    work.Albums[1]->SetName("Harbour");
    list->RefreshAlbum(1);
    EXPECT_EQ(combo.itemText(1), "Harbour");
    EXPECT_TRUE(list->Buttons[1]->toolTip().startsWith("Name: Harbour\n"));
}

TEST_F(AlbumColumn, MissingPartsAreReportedNotDrawn) {
    FatalRecorder fatal;
    // With empty image lists and a null combo box, adding a button reports one fatal message and
    // creates no button.
    TAlbumList bare(&panel, {}, {}, nullptr, &menu);
    work.AddAlbum("x", "y", 0, "z");
    bare.AddButton(work.Albums[0].get());
    EXPECT_EQ(fatal.Messages(), QStringList({"Send an nil to object.(AlbumList)"}));
    EXPECT_TRUE(bare.Buttons.isEmpty());

    TAlbumBtn button(&panel);
    button.DrawNew();
    EXPECT_EQ(fatal.Messages().last(), "Send an nil to object.(AlbumBtn)");
}

TEST_F(AlbumColumn, RemovingAButtonClosesTheGap) {
    Add(4);
    list->SelectAlbum(1);
    // Removing the selected button shifts those below it up by one button height, drops its combo
    // item and leaves nothing selected.
    list->RemoveButton(1);
    EXPECT_EQ(Tops(), QList<int>({0, 100, 200}));
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(1), "Album 2");
    EXPECT_EQ(list->SelectedCount(), 0);
}
} // namespace
