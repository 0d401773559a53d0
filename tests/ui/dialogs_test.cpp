#include "../platform/encoder_fixture.h"
#include "model/album.h"
#include "temp_dir.h"
#include "ui/main_window/album_icons.h"
#include "ui/widgets/enquire_script.h"
#include "ui/ports/event_pacer.h"
#include "ui/dialogs/frm_album.h"
#include "ui/dialogs/frm_dir_select.h"
#include "ui/widgets/frm_enquire.h"
#include "ui/dialogs/frm_options.h"
#include "ui/dialogs/frm_photo_property.h"
#include "ui/main_window/frm_rate1.h"
#include "ui/widgets/icon_btn.h"
#include "ui/widgets/icon_list.h"
#include "widget_helpers.h"
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {
// ---- Folder dialog -------------------------------------------------------------------

struct TypedCase {
    const char* name;
    QString typed;      // relative to the test folder; "" types nothing
    QList<int> answers; // answers to the questions asked
    QStringList asked;  // messages, with %1 for the typed text
    bool accepted;
    QString folder;    // expected Folder, relative to the test folder
    QString mustExist; // a folder that must exist afterwards ("" for none)
    QString mustNotExist;
};

void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << c.name;
}

class TypedFolder : public ::testing::TestWithParam<TypedCase> {};

// OK on a typed path: an existing folder is taken (with one "/" added if it lacks one),
// a missing one is created with every missing level on Yes and left alone otherwise.
// Enter in the path field does the same as a click on OK, and does it once.
TEST_P(TypedFolder, OkTakesCreatesOrRefuses) {
    const TypedCase c = GetParam();
    for (const bool enter : {false, true}) {
        SCOPED_TRACE(enter ? "Enter in the path field" : "click on OK");
        TestDir dir;
        QDir().mkpath(dir.File("have/inner"));
        QFile(dir.File("plain.txt")).open(QIODevice::WriteOnly);
        const QString typed = c.typed.isEmpty() ? QString() : dir.Path() + c.typed;
        TfrmDirSelect dialog;
        EnquireScript script;
        for (int answer : c.answers)
            script.Queue(answer);
        bool openAfterOk = false;
        WhenShown(&dialog, [&] {
            TypeInto(dialog.edtPath, typed);
            if (enter)
                PressKey(Qt::Key_Return);
            else
                ClickAt(dialog.btnOK);
            openAfterOk = dialog.isVisible();
            if (openAfterOk) {
                EXPECT_EQ(dialog.edtPath->text(), typed) << "a refused path stays as typed";
                QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
            }
        });
        Watchdog(&dialog);
        const bool accepted = dialog.Execute();

        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(openAfterOk, !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(dialog.Folder, dir.Path() + c.folder);
        }
        QStringList asked;
        for (const auto& q : script.asked)
            asked << q.message;
        QStringList expected;
        for (const QString& m : c.asked)
            expected << QString(m).replace("%1", typed).replace("%F", dir.File("plain.txt"));
        EXPECT_EQ(asked, expected);
        if (!c.mustExist.isEmpty()) {
            EXPECT_TRUE(QFileInfo(dir.File(c.mustExist)).isDir());
        }
        if (!c.mustNotExist.isEmpty()) {
            EXPECT_FALSE(QFileInfo(dir.File(c.mustNotExist)).exists());
        }
    }
}

const QString kCreate = QStringLiteral("The folder: %1 does not existed. Do you want create it now?");

INSTANTIATE_TEST_SUITE_P(
    Dialogs, TypedFolder,
    ::testing::Values(
        TypedCase{"existing_with_slash", "have/inner/", {}, {}, true, "have/inner/", "", ""},
        TypedCase{"existing_without_slash", "have/inner", {}, {}, true, "have/inner/", "", ""},
        TypedCase{"missing_levels_yes", "new/a/b", {AnswerYes}, {kCreate}, true, "new/a/b/", "new/a/b", ""},
        TypedCase{"missing_no", "new/a", {AnswerNo}, {kCreate}, false, "", "", "new"},
        TypedCase{"missing_closed", "new/a", {AnswerNone}, {kCreate}, false, "", "", "new"},
        TypedCase{"empty", "", {AnswerClose}, {"The path must entered."}, false, "", "", ""},
        // A file given as the folder, or standing where a parent folder would be, is named
        // as a file; nothing is offered to create.
        TypedCase{"a_file",
                  "plain.txt",
                  {AnswerClose},
                  {"The path: %1 is a file, not a folder."},
                  false,
                  "",
                  "",
                  ""},
        TypedCase{"a_file_with_slash",
                  "plain.txt/",
                  {AnswerClose},
                  {"The path: %1 is a file, not a folder."},
                  false,
                  "",
                  "",
                  ""},
        TypedCase{"blocked_by_file",
                  "plain.txt/sub/deeper",
                  {AnswerClose},
                  {"The path: %1 can not be a folder: %F is a file."},
                  false,
                  "",
                  "",
                  "plain.txt/sub"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FolderDialog, TitleInfoAndStartingFolder) {
    TestDir dir;
    TfrmDirSelect dialog;
    dialog.SetTitle(QString());
    EXPECT_EQ(dialog.windowTitle(), "Please Select a Folder");
    dialog.SetTitle("Options Setting");
    EXPECT_EQ(dialog.windowTitle(), "Options Setting");
    dialog.SetInfo("Select a folder for album path.");
    EXPECT_EQ(dialog.labInfo->text(), "Select a folder for album path.");

    dialog.SetFolder(dir.Path());
    EXPECT_EQ(dialog.Folder, dir.Path());
    EXPECT_EQ(dialog.edtPath->text(), dir.Path());
    EXPECT_EQ(dialog.TreeFolder() + "/", dir.Path()) << "the tree selects an existing folder";
    dialog.SetFolder(dir.File("missing"));
    EXPECT_EQ(dialog.Folder, "");
    EXPECT_EQ(dialog.edtPath->text(), dir.File("missing"));
}

// ---- Album dialog --------------------------------------------------------------------

struct AlbumCase {
    const char* name;
    QString albumName, creator, description;
    QString message; // "" when the album is accepted
};

void PrintTo(const AlbumCase& c, std::ostream* os) {
    *os << c.name;
}

class AlbumValidation : public ::testing::TestWithParam<AlbumCase> {};

// Only the first empty field is reported, and the dialog stays open with what was typed.
TEST_P(AlbumValidation, ReportsOnlyTheFirstEmptyField) {
    const AlbumCase c = GetParam();
    TfrmAlbum dialog;
    dialog.PropertyMode = false;
    EnquireScript script({AnswerClose});
    bool openAfter = false;
    WhenShown(&dialog, [&] {
        TypeInto(dialog.edtName, c.albumName);
        TypeInto(dialog.edtCreator, c.creator);
        TypeInto(dialog.memDescription, c.description);
        QTest::mouseClick(dialog.btnCreate, Qt::LeftButton);
        openAfter = dialog.isVisible();
        if (openAfter) {
            EXPECT_EQ(dialog.GetAlbumName(), c.albumName);
            QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
        }
    });
    Watchdog(&dialog);
    const bool accepted = dialog.Execute();

    EXPECT_EQ(accepted, c.message.isEmpty());
    EXPECT_EQ(openAfter, !c.message.isEmpty());
    if (c.message.isEmpty()) {
        EXPECT_TRUE(script.asked.isEmpty());
        EXPECT_EQ(dialog.GetAlbumName(), c.albumName);
        EXPECT_EQ(dialog.GetCreator(), c.creator);
        EXPECT_EQ(dialog.GetDescription(), c.description);
    } else {
        ASSERT_EQ(script.asked.size(), 1);
        EXPECT_EQ(script.asked[0].message, c.message);
        EXPECT_EQ(script.asked[0].buttonSet, 1);
        EXPECT_EQ(script.asked[0].icon, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, AlbumValidation,
    ::testing::Values(AlbumCase{"all_empty", "", "", "", "Album name must entered."},
                      AlbumCase{"no_creator_no_description", "Trip", "", "", "Creator must entered."},
                      AlbumCase{"no_description", "Trip", "Ann", "", "Description must entered."},
                      AlbumCase{"no_name_only", "", "Ann", "Sea", "Album name must entered."},
                      AlbumCase{"complete", "Trip", "Ann", "Sea\nand sand", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Property mode shows the album's values and icon, hides the check box and says Apply;
// create mode then starts empty on icon 0 with the box ticked.
TEST(AlbumDialog, PropertyAndCreateModes) {
    TAlbum album(QStringLiteral("Summer"), QStringLiteral("Bea"), 3, 0);
    album.SetDescription(QStringLiteral("Lake days"));
    TfrmAlbum dialog;
    dialog.PropertyMode = true;
    dialog.Album = &album;
    struct Seen {
        QString title, name, creator, description, button;
        bool boxVisible = true, boxEnabled = true;
        int icon = -1;
    } property, create;
    auto look = [&dialog](Seen& seen) {
        dialog.repaint(); // the chooser is built on the first paint
        seen = {dialog.windowTitle(),
                dialog.edtName->text(),
                dialog.edtCreator->text(),
                dialog.memDescription->toPlainText(),
                dialog.btnCreate->text(),
                dialog.chkAddPhotoNow->isVisible(),
                dialog.chkAddPhotoNow->isEnabled(),
                dialog.GetIconIndex()};
    };
    WhenShown(&dialog, [&] {
        look(property);
        QTest::mouseClick(dialog.btnCreate, Qt::LeftButton);
    });
    Watchdog(&dialog);
    EXPECT_TRUE(dialog.Execute());
    EXPECT_FALSE(dialog.GetAddPhotoNow());

    dialog.PropertyMode = false;
    WhenShown(&dialog, [&] {
        look(create);
        QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    });
    Watchdog(&dialog);
    EXPECT_FALSE(dialog.Execute());

    EXPECT_EQ(property.title, "Property of Album");
    EXPECT_EQ(property.name, "Summer");
    EXPECT_EQ(property.creator, "Bea");
    EXPECT_EQ(property.description, "Lake days");
    EXPECT_EQ(property.button, "Apply");
    EXPECT_FALSE(property.boxVisible);
    EXPECT_FALSE(property.boxEnabled);
    EXPECT_EQ(property.icon, 3);

    EXPECT_EQ(create.title, "Create New Album");
    EXPECT_EQ(create.name, "");
    EXPECT_EQ(create.description, "");
    EXPECT_EQ(create.button, "Create");
    EXPECT_TRUE(create.boxVisible);
    EXPECT_TRUE(dialog.GetAddPhotoNow());
    EXPECT_EQ(create.icon, 0);
}

// The music list: files are added with their length, in order; a file that does not
// decode is refused with a message naming it; Up, Down and Remove act on the selected
// line; the album's list is shown in property mode and the dialog hands the new one back.
// Lengths are read on a worker: each step waits until they are known.
TEST(AlbumDialog, MusicListAddsRefusesMovesAndRemoves) {
    TestDir dir;
    const QString a = dir.File("a song.wav"), b = dir.File(QString::fromUtf8("b ü.wav")),
                  broken = dir.File("broken.mp3");
    WriteToneWav(a, 1.5);
    WriteToneWav(b, 62.4, 880, 8000);
    QFile garbage(broken);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a sound");
    garbage.close();

    TAlbum album(QStringLiteral("Summer"), QStringLiteral("Bea"), 0, 0);
    album.SetDescription(QStringLiteral("Lake days"));
    album.SetMusicFiles({a});
    TfrmAlbum dialog;
    dialog.PropertyMode = true;
    dialog.Album = &album;
    QString folderAsked;
    dialog.AskMusicFiles = [&](const QString& folder) {
        folderAsked = folder;
        return QStringList{b, broken};
    };
    EnquireScript script({AnswerClose});
    QStringList lines, afterUp;
    bool upAtTop = true, downAtBottom = true;
    const auto texts = [&] {
        QStringList out;
        for (int i = 0; i < dialog.lstMusic->count(); ++i)
            out.append(dialog.lstMusic->item(i)->text());
        return out;
    };
    const auto lengthsKnown = [&] { return QTest::qWaitFor([&] { return !dialog.ReadingMusic(); }, 10000); };
    WhenShown(&dialog, [&] {
        EXPECT_TRUE(lengthsKnown());
        lines = texts();
        QTest::mouseClick(dialog.btnMusicAdd, Qt::LeftButton);
        EXPECT_TRUE(lengthsKnown());
        lines += texts();
        // The new last line is selected: up it goes, to the top.
        QTest::mouseClick(dialog.btnMusicUp, Qt::LeftButton);
        afterUp = texts();
        upAtTop = dialog.btnMusicUp->isEnabled();
        QListWidget* list = dialog.lstMusic;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        downAtBottom = dialog.btnMusicDown->isEnabled();
        QTest::mouseClick(dialog.btnMusicRemove, Qt::LeftButton);
        QTest::mouseClick(dialog.btnCreate, Qt::LeftButton);
    });
    Watchdog(&dialog);
    EXPECT_TRUE(dialog.Execute());

    EXPECT_EQ(lines, QStringList({"a song.wav (0:02)", "a song.wav (0:02)", QString::fromUtf8("b ü.wav (1:02)")}));
    EXPECT_EQ(folderAsked, QDir(dir.Path()).absolutePath());
    ASSERT_EQ(script.asked.size(), 1);
    EXPECT_TRUE(script.asked[0].message.startsWith("The music file \"" + broken + "\" cannot be played"))
        << script.asked[0].message.toStdString();
    EXPECT_EQ(script.asked[0].icon, 0);
    EXPECT_EQ(afterUp, QStringList({QString::fromUtf8("b ü.wav (1:02)"), "a song.wav (0:02)"}));
    EXPECT_FALSE(upAtTop);
    EXPECT_FALSE(downAtBottom);
    EXPECT_EQ(dialog.GetMusicFiles(), QStringList({b}));
    EXPECT_EQ(album.MusicFiles, QStringList({a})) << "the dialog only hands the list back";
}

// A music file that takes its time to read (a pipe whose writer waits for the test) holds
// nothing up: it is listed at once and shows what its read found when that ends (the
// lengths of ordinary files are checked above). A dialog gone before the read ends is
// left alone.
TEST(AlbumDialog, MusicLengthIsReadWithoutHoldingTheWindow) {
    TestDir dir;
    const QString tone = dir.File("tone.wav");
    WriteToneWav(tone, 1.5, 440, 8000); // small enough to fit a pipe's buffer whole
    QFile toneFile(tone);
    ASSERT_TRUE(toneFile.open(QIODevice::ReadOnly));
    const QByteArray sound = toneFile.readAll();

    // A pipe that gives the sound once released, or after 5 s at the latest, so that a
    // read made on the window's thread ends too (and is caught by the order of events).
    struct SlowFile {
        QString path;
        std::atomic<bool> release{false}, unreleased{false}, written{false};
        std::thread writer;
        SlowFile(const QString& at, const QByteArray& bytes) : path(at) {
            if (mkfifo(QFile::encodeName(path).constData(), 0600) != 0)
                return;
            writer = std::thread([this, bytes] {
                for (int i = 0; i < 500 && !release; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                unreleased = !release;
                QFile pipe(path);
                if (pipe.open(QIODevice::WriteOnly))
                    pipe.write(bytes);
                pipe.close();
                written = true;
            });
        }
        ~SlowFile() {
            release = true;
            if (writer.joinable())
                writer.join();
        }
    };
    SlowFile slow(dir.File("slow.wav"), sound);
    ASSERT_TRUE(slow.writer.joinable());

    TfrmAlbum dialog;
    dialog.AskMusicFiles = [&](const QString&) { return QStringList{slow.path}; };
    bool readFirst = true;
    QString pending, known;
    WhenShown(&dialog, [&] {
        QTest::mouseClick(dialog.btnMusicAdd, Qt::LeftButton);
        readFirst = slow.unreleased; // the pipe gives nothing before it is released
        pending = dialog.lstMusic->count() == 1 ? dialog.lstMusic->item(0)->text() : QString();
        slow.release = true;
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.ReadingMusic(); }, 10000));
        known = dialog.lstMusic->count() == 1 ? dialog.lstMusic->item(0)->text() : QString();
        QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    });
    Watchdog(&dialog, 20000);
    dialog.Execute();
    EXPECT_FALSE(readFirst) << "the click waited for the file to be read";
    EXPECT_EQ(pending, QString::fromUtf8("slow.wav (\u2026)"));
    // Read to its end, the pipe plays; it cannot tell its length, which a pipe never can.
    EXPECT_EQ(known, "slow.wav (?)");
    EXPECT_EQ(dialog.GetMusicFiles(), QStringList({slow.path}));

    // The dialog goes while its read waits; the read's end finds nothing to hand back to.
    SlowFile later(dir.File("later.wav"), sound);
    ASSERT_TRUE(later.writer.joinable());
    auto gone = std::make_unique<TfrmAlbum>();
    gone->AskMusicFiles = [&](const QString&) { return QStringList{later.path}; };
    gone->show();
    QTest::mouseClick(gone->btnMusicAdd, Qt::LeftButton);
    EXPECT_EQ(gone->lstMusic->count(), 1);
    gone.reset();
    later.release = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return later.written.load(); }, 10000));
    QTest::qWait(200); // the reader's hand-back, were it sent, would arrive now
}

// The chooser: one button per icon, a click selects exactly one, the scroll bar moves the
// column a whole button per step and the wheel works over the chooser only.
TEST(AlbumDialog, IconChooserSelectsScrollsAndTakesTheWheelOverItOnly) {
    TfrmAlbum dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.repaint();
    ASSERT_TRUE(dialog.IconList);
    TIconList& list = *dialog.IconList;
    ASSERT_EQ(list.Buttons.size(), AlbumIconCount);
    EXPECT_EQ(dialog.scbList->maximum(), AlbumIconCount - 1);

    QTest::mouseClick(list.Buttons[1], Qt::LeftButton);
    EXPECT_EQ(list.SelectedIcon(), 1);
    list.SelectIcon(3);
    EXPECT_EQ(list.SelectedIcon(), 3);
    int selected = 0;
    for (TIconBtn* b : list.Buttons)
        selected += b->Selected ? 1 : 0;
    EXPECT_EQ(selected, 1);
    QList<int> tops;
    for (TIconBtn* b : list.Buttons)
        tops << b->y();
    EXPECT_EQ(tops, QList<int>({-186, -124, -62, 0, 62}));
    // A selected button shows the selected background in both looks.
    EXPECT_EQ(list.Buttons[3]->NormalPicture().toImage(), list.Buttons[3]->HotPicture().toImage());
    EXPECT_NE(list.Buttons[2]->NormalPicture().toImage(), list.Buttons[2]->HotPicture().toImage());

    auto wheel = [](QWidget* over, int delta) {
        const QPointF local(over->width() / 2.0, over->height() / 2.0);
        QWheelEvent event(local, over->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &event);
        return event.isAccepted();
    };
    wheel(list.Buttons[3], -120); // down: one step on
    EXPECT_EQ(dialog.scbList->value(), 4);
    wheel(list.Buttons[4], -120); // already at the end
    EXPECT_EQ(dialog.scbList->value(), 4);
    wheel(dialog.scbList, 120);
    EXPECT_EQ(dialog.scbList->value(), 3);
    wheel(dialog.scbList, 60); // a touchpad's half notch: nothing yet
    EXPECT_EQ(dialog.scbList->value(), 3);
    wheel(dialog.scbList, 60);
    EXPECT_EQ(dialog.scbList->value(), 2);
    wheel(dialog.scbList, -120);
    EXPECT_EQ(dialog.scbList->value(), 3);
    EXPECT_TRUE(wheel(dialog.edtName, 120)) << "the wheel is taken everywhere in the dialog";
    EXPECT_EQ(dialog.scbList->value(), 3) << "but scrolls only over the chooser";
    dialog.hide();
}

// Every field label ends 10 pixels left of its field, on the field's line.
TEST(DialogLayout, LabelsEndTenPixelsLeftOfTheirFields) {
    TfrmOptions options;
    TfrmAlbum album;
    TfrmPhotoProperty property;
    const struct {
        QWidget* dialog;
        const char* label;
        const char* field;
    } rows[] = {
        {&options, "Album Direction:", "edtAlbum"},
        {&options, "Templet Direcition:", "edtTemplet"},
        {&options, "Output Direction:", "edtOutput"},
        {&options, "Function Direction:", "edtFunction"},
        {&options, "Temp Direction:", "edtTemp"},
        {&album, "Album Name:", "edtName"},
        {&album, "Creator:", "edtCreator"},
        {&album, "Description:", "memDescription"},
        {&property, "Name:", "edtName"},
        {&property, "Description:", "edtDes"},
        {&property, "File:", "edtFile"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        QLabel* label = nullptr;
        for (QLabel* candidate : row.dialog->findChildren<QLabel*>())
            if (candidate->text() == QString::fromLatin1(row.label))
                label = candidate;
        QWidget* field = row.dialog->findChild<QWidget*>(QString::fromLatin1(row.field));
        ASSERT_TRUE(label && field);
        EXPECT_EQ(label->x() + label->width() + 10, field->x());
        EXPECT_EQ(label->parentWidget(), field->parentWidget());
        EXPECT_LT(std::abs(label->y() - field->y()), field->height());
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
    }
}

// ---- Photo property, progress window --------------------------------------------------

TEST(PhotoPropertyDialog, ApplyNeedsAnExistingFileAndClearKeepsTheFile) {
    TestDir dir;
    const QString file = dir.File("a.jpg");
    QFile(file).open(QIODevice::WriteOnly); // its content is not examined
    TfrmPhotoProperty dialog;
    dialog.SetPhotoName("Name");
    dialog.SetPhotoDescription("Words");
    dialog.SetPhotoFile(dir.File("gone.jpg"));
    EnquireScript script({AnswerClose});
    bool openAfter = false;
    QString nameAfterClear, fileAfterClear;
    WhenShown(&dialog, [&] {
        QTest::mouseClick(dialog.btnApply, Qt::LeftButton);
        openAfter = dialog.isVisible();
        QTest::mouseClick(dialog.btnClear, Qt::LeftButton);
        nameAfterClear = dialog.GetPhotoName() + dialog.GetPhotoDescription();
        fileAfterClear = dialog.GetPhotoFile();
        dialog.SetPhotoFile(file);
        QTest::mouseClick(dialog.btnApply, Qt::LeftButton);
    });
    Watchdog(&dialog);
    EXPECT_TRUE(dialog.Execute());
    EXPECT_TRUE(openAfter);
    ASSERT_EQ(script.asked.size(), 1);
    EXPECT_EQ(script.asked[0].message, "The file: " + dir.File("gone.jpg") + " not a correct picture file.");
    EXPECT_EQ(nameAfterClear, "");
    EXPECT_EQ(fileAfterClear, dir.File("gone.jpg"));
    EXPECT_EQ(dialog.GetPhotoFile(), file);
}

TEST(ProgressWindow, PositionIsClampedToTheRange) {
    TfrmRate1 window;
    window.SetTitle("Adding Photos to Album");
    window.SetGroupCaption("Progress");
    window.SetLine1("first");
    window.SetLine2("second");
    window.SetMinimum(10);
    window.SetMaximum(20);
    const int cases[][2] = {{5, 10}, {10, 10}, {15, 15}, {20, 20}, {99, 20}};
    for (const auto& c : cases) {
        window.SetPosition(c[0]);
        EXPECT_EQ(window.pgb->value(), c[1]) << "SetPosition(" << c[0] << ")";
    }
    window.ResetPosition();
    EXPECT_EQ(window.pgb->value(), 10);
    EXPECT_EQ(window.windowTitle(), "Adding Photos to Album");
    EXPECT_EQ(window.grp->title(), "Progress");
    EXPECT_EQ(window.lab1->text() + window.lab2->text(), "firstsecond");
}

// A loop of one item has a range of one value: the bar is empty, then full, and never
// the busy indicator a bar with minimum = maximum shows. An empty loop's range (maximum
// below minimum) does the same instead of failing.
TEST(ProgressWindow, RangeOfOneValueShowsEmptyThenFull) {
    const struct { int minimum, maximum, position; } cases[] = {{0, 0, 0}, {5, 5, 5}, {0, -1, 1}, {0, 0, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " at " << c.position);
        TfrmRate1 window;
        window.SetMinimum(c.minimum);
        window.SetMaximum(c.maximum);
        window.ResetPosition();
        EXPECT_LT(window.pgb->minimum(), window.pgb->maximum()) << "not the busy indicator";
        EXPECT_EQ(window.pgb->value(), window.pgb->minimum());
        window.SetPosition(c.position);
        EXPECT_EQ(window.pgb->value(), window.pgb->maximum());
        window.SetPosition(c.minimum - 1);
        EXPECT_EQ(window.pgb->value(), window.pgb->minimum());
    }
}

// Long work lets events through at most once per interval, and at once when it starts.
TEST(ProgressWindow, EventsGetThroughAtABoundedRate) {
    TEventPacer pacer(50);
    const struct {
        qint64 now;
        bool due;
    } steps[] = {{1000, true}, {1001, false}, {1049, false}, {1050, true}, {1070, false}, {2000, true}};
    for (const auto& step : steps)
        EXPECT_EQ(pacer.Due(step.now), step.due) << "at " << step.now;
    pacer.Restart();
    EXPECT_TRUE(pacer.Due(2001));
}

// Begin puts the window on the screen and blocks its owner's input until Finish; while
// it runs, closing it is refused.
TEST(ProgressWindow, BeginShowsItOverItsOwnerUntilFinish) {
    QWidget owner;
    owner.resize(300, 200);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    auto* window = new TfrmRate1(&owner);
    window->Begin();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowHandle() && window->windowHandle()->isExposed());
    EXPECT_EQ(QApplication::activeModalWidget(), window);
    EXPECT_FALSE(window->close()) << "the window stays while the loop runs";
    EXPECT_TRUE(window->isVisible());
    window->Finish();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
} // namespace
