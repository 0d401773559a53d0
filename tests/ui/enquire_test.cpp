/*
 * Tests the confirmation dialog TfrmEnquire by driving its modal Enquire call from callbacks that
 * act while the dialog is up: clicking, tabbing, closing, or opening a second question. They check
 * each button set's row layout and answer, the window's look, tab order and Escape handling, how
 * long messages grow the dialog, how icons switch, and that each showing resets layout, captions
 * and answer. EnquireScript answers questions without showing anything and records every question
 * with its answer. Most tests need a dialog that is really shown, because they measure geometry,
 * focus and keyboard handling.
 */
#include "app/fatal_error.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/enquire_script.h"
#include "ui/widgets/fatal_error_dialog.h"
#include "ui/widgets/frm_enquire.h"
#include "ui/widgets/image_button.h"
#include "widget_helpers.h"
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// One button as the test sees it: its object name and its horizontal place and size in dialog
// coordinates.
struct Placed {
    QString name;
    int left;
    int width;
};

// Returns the visible buttons sorted by x, so the list reads left to right whatever order
// findChildren returns them in.
QList<Placed> VisibleButtons(TfrmEnquire& dialog) {
    QList<Placed> out;
    for (TImageButton* button : dialog.findChildren<TImageButton*>())
        if (button->isVisible())
            out.append({button->objectName(), button->x(), button->width()});
    std::sort(out.begin(), out.end(), [](const Placed& a, const Placed& b) { return a.left < b.left; });
    return out;
}

// One row of the parameterised table: the set number passed to Enquire, the expected buttons, and
// the answer code of the button the test presses.
struct SetCase {
    int set;
    QList<Placed> row; // left to right
    int press;         // answer code of the button the test presses
};

// Lets gtest print a failing parameter as its set number instead of the raw bytes of the struct.
void PrintTo(const SetCase& c, std::ostream* os) {
    *os << "set " << c.set;
}

class EnquireSets : public ::testing::TestWithParam<SetCase> {};

// Every set is shown as one centred row with its own gaps; pressing a button answers its
// code. The lefts follow from the widths (79, 90 for the "all" buttons), the gaps (small
// 10, large 18) and the dialog's width of 562.
TEST_P(EnquireSets, ShowsItsRowCentredAndAnswersThePressedButton) {
    // The callback below runs while Enquire waits, so everything it records describes the dialog
    // as shown. After Enquire returns, the same dialog is checked again once hidden.
    const SetCase c = GetParam();
    TfrmEnquire dialog;
    QList<Placed> seen;
    QList<int> tops;
    WhenShown(&dialog, [&] {
        seen = VisibleButtons(dialog);
        // Tops come from ShownButtons, not the sorted list. The test pairs them by index only to
        // check that each one is 270, so their order does not matter.
        for (TImageButton* button : dialog.ShownButtons())
            tops.append(button->y());
        QTest::mouseClick(dialog.ButtonFor(c.press), Qt::LeftButton);
    });
    Watchdog(&dialog);
    // Enquire returns only after the click inside the callback answers it. Its result must be the
    // pressed button's code.
    const int answer = dialog.Enquire(QStringLiteral("Question?"), c.set, 1);

    EXPECT_EQ(answer, c.press);
    ASSERT_EQ(seen.size(), c.row.size());
    for (int i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].name, c.row[i].name) << "position " << i;
        EXPECT_EQ(seen[i].left, c.row[i].left) << c.row[i].name.toStdString();
        EXPECT_EQ(seen[i].width, c.row[i].width) << c.row[i].name.toStdString();
        EXPECT_EQ(tops.value(i), 270);
    }
    // Enquire has returned and the dialog is hidden, so no button may still count as visible.
    EXPECT_TRUE(VisibleButtons(dialog).isEmpty()) << "hiding resets the row";
}

// Each left is the row's total width centred in 562, rounded down, with gaps placed pair by pair.
// For set 3, 79*3 + 10 + 18 = 265, and (562 - 265) / 2 = 148; then 148 + 79 + 10 = 237 and 237 +
// 79 + 18 = 334. For set 5, 3*79 + 2*90 + 10 + 18 + 10 + 18 = 473, giving (562 - 473) / 2 = 44.
INSTANTIATE_TEST_SUITE_P(
    AllSets, EnquireSets,
    ::testing::Values(
        SetCase{0, {{"btnOK", 241, 79}}, AnswerOK}, SetCase{1, {{"btnClose", 241, 79}}, AnswerClose},
        SetCase{2, {{"btnYes", 193, 79}, {"btnNo", 290, 79}}, AnswerNo},
        SetCase{3, {{"btnYes", 148, 79}, {"btnNo", 237, 79}, {"btnCancel", 334, 79}}, AnswerCancel},
        SetCase{4,
                {{"btnYes", 93, 79}, {"btnYesAll", 182, 90}, {"btnNo", 290, 79}, {"btnNoAll", 379, 90}},
                AnswerYesAll},
        SetCase{5,
                {{"btnYes", 44, 79},
                 {"btnYesAll", 133, 90},
                 {"btnNo", 241, 79},
                 {"btnNoAll", 330, 90},
                 {"btnCancel", 438, 79}},
                AnswerNoAll},
        SetCase{6, {{"btnRetry", 193, 79}, {"btnIgnore", 290, 79}}, AnswerRetry},
        SetCase{7, {{"btnRetry", 148, 79}, {"btnIgnore", 237, 79}, {"btnAbort", 334, 79}}, AnswerAbort},
        SetCase{
            8, {{"btnRetry", 143, 79}, {"btnIgnore", 240, 79}, {"btnIgnoreAll", 329, 90}}, AnswerIgnoreAll},
        SetCase{
            9,
            {{"btnRetry", 94, 79}, {"btnIgnore", 191, 79}, {"btnIgnoreAll", 280, 90}, {"btnAbort", 388, 79}},
            AnswerIgnore}),
    [](const auto& info) { return "Set" + std::to_string(info.param.set); });

// Checks the default window before any question: its title, its fixed 562 by 323 size, and a title
// bar with only a close button that stays above other windows.
TEST(Enquire, WindowIsTheConfirmationDialogOfItsSize) {
    TfrmEnquire dialog;
    EXPECT_EQ(dialog.windowTitle(), "Confirmation");
    EXPECT_EQ(dialog.size(), QSize(562, 323));
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

// Answers a set-9 question first through the script, so that set 5 is shown over a dialog whose
// previous buttons differed. The expected list ends with btnYes because the sixth focus read comes
// after five Tabs have wrapped round.
TEST(Enquire, TabMovesLeftToRightThroughTheShownButtons) {
    TfrmEnquire dialog;
    {
        // A previous question with other buttons must not leave its order behind.
        EnquireScript script{AnswerRetry};
        EXPECT_EQ(dialog.Enquire(QStringLiteral("First"), 9, 1), AnswerRetry);
    }
    QStringList order;
    WhenShown(&dialog, [&] {
        // Keyboard focus exists only in an active window, so activation is awaited before
        // focusWidget is read.
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        for (int i = 0; i < 6; ++i) {
            QWidget* focus = QApplication::focusWidget();
            order << (focus ? focus->objectName() : QStringLiteral("(none)"));
            PressKey(Qt::Key_Tab);
        }
        // The loop left the keyboard on Yes to all; one more step reaches No, and Enter
        // presses the button that has the keyboard.
        PressKey(Qt::Key_Tab);
        PressKey(Qt::Key_Return);
    });
    Watchdog(&dialog);
    EXPECT_EQ(dialog.Enquire(QStringLiteral("Second"), 5, 1), AnswerNo);
    EXPECT_EQ(order, QStringList({"btnYes", "btnYesAll", "btnNo", "btnNoAll", "btnCancel", "btnYes"}));
}

// Escape is pressed first; the visibility read right after it shows whether the dialog stayed open
// before close() ends it.
TEST(Enquire, TitleBarCloseAnswersZeroAndEscapeDoesNotClose) {
    TfrmEnquire dialog;
    bool stayedAfterEscape = false;
    WhenShown(&dialog, [&] {
        PressKey(Qt::Key_Escape);
        stayedAfterEscape = dialog.isVisible();
        dialog.close(); // what the title bar's close button does
    });
    Watchdog(&dialog);
    EXPECT_EQ(dialog.Enquire(QStringLiteral("Delete it?"), 2, 1), AnswerNone);
    EXPECT_TRUE(stayedAfterEscape);
    // The public Answer field must agree with the return value, so neither may keep a code from an
    // earlier question.
    EXPECT_EQ(dialog.Answer, AnswerNone);
}

// LeftOffset moves the whole set-2 row right by 12 pixels: Yes at 193 + 12 = 205 and No at 290 +
// 12 = 302. Being back at 0 after hiding shows that the offset lasts for one showing.
TEST(Enquire, LeftOffsetShiftsTheRowForOneShowing) {
    TfrmEnquire dialog;
    dialog.LeftOffset = 12;
    int yes = -1, no = -1;
    WhenShown(&dialog, [&] {
        yes = dialog.btnYes->x();
        no = dialog.btnNo->x();
        dialog.close();
    });
    Watchdog(&dialog);
    dialog.Enquire(QStringLiteral("Shifted?"), 2, 1);
    EXPECT_EQ(yes, 193 + 12);
    EXPECT_EQ(no, 290 + 12);
    EXPECT_EQ(dialog.LeftOffset, 0) << "hiding resets the layout";
}

// A report raised while a question is open gets its own dialog; the open question keeps
// its text and buttons and still gets its own answer.
TEST(Enquire, QuestionWhileAnotherIsOpenDoesNotOverwriteIt) {
    TfrmEnquire dialog;
    QString textDuringInner;
    QStringList buttonsAfterInner;
    int inner = -1;
    WhenShown(&dialog, [&] {
        // A 10 ms timer parented to the dialog looks through the top-level windows for a second
        // visible TfrmEnquire. It stops itself on the first match, so the inner dialog is closed
        // only once.
        auto* other = new QTimer(&dialog);
        other->setInterval(10);
        QObject::connect(other, &QTimer::timeout, [&, other] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* second = qobject_cast<TfrmEnquire*>(w);
                if (second && second != &dialog && second->isVisible()) {
                    other->stop();
                    textDuringInner = dialog.labInf->text();
                    QTest::mouseClick(second->btnClose, Qt::LeftButton);
                }
            }
        });
        other->start();
        // ShowEnquire blocks here until the timer clicks the inner dialog's Close. The lines after
        // it therefore run once the inner question has been answered, with the outer one still
        // open.
        inner = ShowEnquire(QStringLiteral("Inner report"), 1, 0);
        for (const Placed& p : VisibleButtons(dialog))
            buttonsAfterInner << p.name;
        QTest::mouseClick(dialog.btnYes, Qt::LeftButton);
    });
    Watchdog(&dialog);
    EXPECT_EQ(dialog.Enquire(QStringLiteral("Outer question"), 2, 1), AnswerYes);
    EXPECT_EQ(inner, AnswerClose);
    EXPECT_EQ(textDuringInner, "Outer question");
    EXPECT_EQ(buttonsAfterInner, QStringList({"btnYes", "btnNo"}));
}

// Answers No to all on set 5 and then closes a set-2 showing. The second answer must be AnswerNone
// rather than the stale AnswerNoAll, and only Yes and No may be visible.
TEST(Enquire, SecondQuestionShowsOnlyItsOwnButtonsAndItsOwnAnswer) {
    TfrmEnquire dialog;
    WhenShown(&dialog, [&] { QTest::mouseClick(dialog.btnNoAll, Qt::LeftButton); });
    Watchdog(&dialog);
    ASSERT_EQ(dialog.Enquire(QStringLiteral("Add it again?"), 5, 1), AnswerNoAll);

    QStringList second;
    WhenShown(&dialog, [&] {
        for (const Placed& p : VisibleButtons(dialog))
            second << p.name;
        dialog.close();
    });
    Watchdog(&dialog);
    EXPECT_EQ(dialog.Enquire(QStringLiteral("Overwrite?"), 2, 1), AnswerNone) << "not the first answer";
    EXPECT_EQ(second, QStringList({"btnYes", "btnNo"}));
}

TEST(Enquire, ShortMessageIsCentredOnTheIconLongOneMakesTheDialogTaller) {
    TfrmEnquire dialog;
    EnquireScript script;
    const QRect icon = dialog.panIconError->geometry();
    // The label's vertical placement is measured against this icon panel: top 112, height 90.
    ASSERT_EQ(icon, QRect(64, 112, 100, 90));

    dialog.Enquire(QStringLiteral("The album has been saved."), 0, 2);
    const QRect shortLabel = dialog.labInf->geometry();
    EXPECT_EQ(shortLabel.width(), 300);
    EXPECT_GT(shortLabel.height(), 0);
    EXPECT_LT(shortLabel.height(), 90);
    EXPECT_EQ(shortLabel.height(), dialog.labInf->heightForWidth(300));
    // A label shorter than the icon is centred on it. A 30-pixel label, for example, gets a top of
    // 112 + (90 - 30) / 2 = 142.
    EXPECT_EQ(shortLabel.top(), 112 + (90 - shortLabel.height()) / 2);
    EXPECT_TRUE(dialog.labInf->toolTip().isEmpty());

    // A long message (a list of files) makes the dialog taller so all of it shows, with
    // the buttons below it; one longer than the screen is cut and kept in the tooltip.
    QStringList lines;
    for (int i = 0; i < 14; ++i)
        lines << QString("/home/user/Pictures/Trip/DSC_%1.jpg").arg(1000 + i);
    const QString fourteen = lines.join('\n');
    dialog.Enquire(fourteen, 1, 0);
    const int needed = dialog.labInf->heightForWidth(300);
    EXPECT_GT(needed, 90);
    // Once the text needs more than 90 pixels, the label starts at the icon's top and takes its
    // full height for width 300.
    EXPECT_EQ(dialog.labInf->geometry(), QRect(dialog.labInf->x(), 112, 300, needed));
    EXPECT_EQ(dialog.labInf->text(), fourteen);
    EXPECT_TRUE(dialog.labInf->toolTip().isEmpty()) << "nothing is cut";
    EXPECT_GT(dialog.height(), 323);
    EXPECT_LT(dialog.labInf->geometry().bottom(), dialog.btnClose->y());
    EXPECT_LE(dialog.btnClose->geometry().bottom(), dialog.height());

    QStringList many;
    for (int i = 0; i < 400; ++i)
        many << QString("line %1").arg(i);
    dialog.Enquire(many.join('\n'), 1, 0);
    // Four hundred lines would outgrow the screen, so the label is shorter than its text needs and
    // the tooltip carries the whole message.
    EXPECT_LT(dialog.labInf->height(), dialog.labInf->heightForWidth(300));
    EXPECT_EQ(dialog.labInf->toolTip(), many.join('\n')) << "the cut text stays readable";
    EXPECT_LT(dialog.labInf->geometry().bottom(), dialog.btnClose->y());

    dialog.Enquire(QStringLiteral("Short again."), 1, 0);
    // A short message after long ones gives back the default 562 by 323 size, so any growth lasts
    // for one question only.
    EXPECT_EQ(dialog.size(), QSize(562, 323));

    // Markup in a message is shown as written, not interpreted.
    dialog.Enquire(QStringLiteral("<b>/home/a<b>.jpg</b>"), 0, 2);
    // Plain text format keeps the tags from being read as bold markup.
    EXPECT_EQ(dialog.labInf->textFormat(), Qt::PlainText);
}

TEST(Enquire, IconsShowOneAtATimeAndAnUnknownIconKeepsThePrevious) {
    TfrmEnquire dialog;
    EnquireScript script;
    auto shown = [&] {
        QStringList names;
        for (QLabel* panel : {dialog.panIconError, dialog.panIconQues, dialog.panIconInf})
            if (!panel->isHidden())
                names << panel->objectName();
        return names;
    };
    // Icon code 7 is unknown and keeps the previous Information panel. Code -1 comes after 0 and
    // so keeps Error, which shows that an unknown code changes neither the panel nor IconKind.
    const struct {
        int icon;
        QString expected;
        int kind;
    } cases[] = {{1, "panIconQues", 1},
                 {2, "panIconInf", 2},
                 {7, "panIconInf", 2},
                 {0, "panIconError", 0},
                 {-1, "panIconError", 0}};
    for (const auto& c : cases) {
        dialog.Enquire(QStringLiteral("m"), 0, c.icon);
        EXPECT_EQ(shown(), QStringList{c.expected}) << "icon " << c.icon;
        EXPECT_EQ(dialog.IconKind, c.kind) << "icon " << c.icon;
    }
}

TEST(Enquire, ScriptAnswersWithoutShowingAndOnlyThroughShownButtons) {
    TfrmEnquire dialog;
    // The expectations match one queued answer per question. The Yes given to set 1 and the OK
    // given to set 12 are used up but answer nothing, and the fifth question finds the queue
    // empty.
    EnquireScript script{AnswerYes, AnswerYes, AnswerOK, AnswerOK};
    EXPECT_EQ(ShowEnquire("Delete this album?", 2, 1), AnswerYes);
    EXPECT_EQ(ShowEnquire("Error text", 1, 0), AnswerNone) << "Yes is not in set 1";
    EXPECT_EQ(ShowEnquire("Saved.", 0, 2), AnswerOK);
    EXPECT_EQ(ShowEnquire("No buttons", 12, 2), AnswerNone) << "an unknown set shows no button";
    EXPECT_EQ(ShowEnquire("Queue is empty", 2, 1), AnswerNone);
    EXPECT_FALSE(dialog.isVisible());

    ASSERT_EQ(script.asked.size(), 5);
    EXPECT_EQ(script.asked[0].message, "Delete this album?");
    EXPECT_EQ(script.asked[0].buttonSet, 2);
    EXPECT_EQ(script.asked[0].icon, 1);
    EXPECT_EQ(script.asked[1].answer, AnswerNone);
    EXPECT_EQ(script.asked[2].answer, AnswerOK);
    EXPECT_EQ(script.asked[3].buttonSet, 12);
}

// A question with buttons of its own captions: its row in the caller's order, each button
// wide enough for its caption, the first one pressed by Enter; the next question has the
// plain captions and widths again.
TEST(Enquire, ChoicesShowTheirOwnCaptionsForOneQuestion) {
    TfrmEnquire dialog;
    struct Shown {
        QString name, caption;
        int left, width;
    };
    QList<Shown> row;
    QString focused;
    // Records the shown row with its captions, then presses Enter on whichever button has focus.
    // The same recorder serves both questions, so it clears the row first.
    const auto record = [&] {
        row.clear();
        for (TImageButton* button : dialog.ShownButtons())
            row.append({button->objectName(), button->text(), button->x(), button->width()});
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        PressKey(Qt::Key_Return);
    };
    WhenShown(&dialog, record);
    Watchdog(&dialog);
    const QList<EnquireChoice> choices = {
        {AnswerYes, "Restore"}, {AnswerCancel, "Keep for Later"}, {AnswerNo, "Discard"}};
    EXPECT_EQ(dialog.Enquire("Restore them?", choices, EnquireIconQuestion), AnswerYes);
    ASSERT_EQ(row.size(), 3);
    EXPECT_EQ(focused, "btnYes");
    const QStringList names = {row[0].name, row[1].name, row[2].name};
    const QStringList captions = {row[0].caption, row[1].caption, row[2].caption};
    EXPECT_EQ(names, QStringList({"btnYes", "btnCancel", "btnNo"}));
    EXPECT_EQ(captions, QStringList({"Restore", "Keep for Later", "Discard"}));
    for (const Shown& b : row)
        EXPECT_GE(b.width, CaptionButtonWidth(b.caption)) << b.caption.toStdString();
    EXPECT_GT(row[1].width, 79) << "the long caption widens its button";
    // Custom captions use the large 18-pixel gap between every pair. Centring is allowed a 1-pixel
    // error because odd totals are rounded.
    EXPECT_EQ(row[1].left, row[0].left + row[0].width + 18);
    EXPECT_EQ(row[2].left, row[1].left + row[1].width + 18);
    EXPECT_NEAR((row[0].left + row[2].left + row[2].width) / 2.0, 562 / 2.0, 1) << "the row stays centred";

    WhenShown(&dialog, record);
    Watchdog(&dialog);
    // Enter on set 3 answers Yes, so the first button takes focus here too. No and Cancel must
    // have their plain captions and width 79 again.
    EXPECT_EQ(dialog.Enquire("Delete it?", 3, EnquireIconQuestion), AnswerYes);
    ASSERT_EQ(row.size(), 3);
    EXPECT_EQ(row[1].caption, "No");
    EXPECT_EQ(row[1].width, 79);
    EXPECT_EQ(row[2].caption, "Cancel");
    EXPECT_EQ(row[2].width, 79);

    // Scripted answers see the captions the question showed.
    EnquireScript script{AnswerNo};
    EXPECT_EQ(ShowEnquire("Restore them?", choices, EnquireIconQuestion), AnswerNo);
    ASSERT_EQ(script.asked.size(), 1);
    EXPECT_EQ(script.asked[0].captions, QStringList({"Restore", "Keep for Later", "Discard"}));
    // A question with custom choices is recorded under the special ChoiceSet number instead of a
    // numbered set.
    EXPECT_EQ(script.asked[0].buttonSet, TfrmEnquire::ChoiceSet);
}

TEST(Enquire, FatalErrorReportShowsTheFullTextWithCloseAndTheErrorIcon) {
    TfrmEnquire dialog;
    EnquireScript script{AnswerClose};
    // A fatal error is reported while the dialog is installed and the script answers it. The
    // single recorded question is then the report, with set 1 (Close) and the error icon.
    InstallFatalErrorDialog();
    ReportFatalError(QStringLiteral("Use a inexistent key for photo array.(Album)"));
    RemoveFatalErrorDialog();
    ASSERT_EQ(script.asked.size(), 1);
    EXPECT_EQ(script.asked[0].message, FatalErrorText("Use a inexistent key for photo array.(Album)"));
    EXPECT_EQ(script.asked[0].buttonSet, 1);
    EXPECT_EQ(script.asked[0].icon, EnquireIconError);
    EXPECT_EQ(script.asked[0].answer, AnswerClose);
}
} // namespace
