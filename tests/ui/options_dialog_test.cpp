#include "app/constants.h"
#include "app/options.h"
#include "temp_dir.h"
#include "ui/widgets/enquire_script.h"
#include "ui/dialogs/frm_dir_select.h"
#include "ui/widgets/frm_enquire.h"
#include "ui/dialogs/frm_options.h"
#include "widget_helpers.h"
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
// Five existing folders in the options, five existing default folders elsewhere, and a
// settings file of the test's own.
class OptionsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetSystemConstants();
        TOptions::SetStoreFile(dir.File("Pictavo.conf"));
        for (const char* name : {"album", "templet", "output", "function", "temp"})
            QDir().mkpath(dir.File(QStringLiteral("own/") + name));
        for (const char* name : {"Album", "Templet", "Output", "Function", "Temp"})
            QDir().mkpath(dir.File(QStringLiteral("defaults/") + name));
        DefaultAlbumPath = dir.File("defaults/Album/");
        DefaultTempletPath = dir.File("defaults/Templet/");
        DefaultOutputPath = dir.File("defaults/Output/");
        DefaultFunctionPath = dir.File("defaults/Function/");
        DefaultTempPath = dir.File("defaults/Temp/");
        options.SetAlbumPath(dir.File("own/album"));
        options.SetTempletPath(dir.File("own/templet"));
        options.SetOutputPath(dir.File("own/output"));
        options.SetFunctionPath(dir.File("own/function"));
        options.SetTempPath(dir.File("own/temp"));
        options.Save();
        dialog.Options = &options;
    }
    void TearDown() override {
        TOptions::SetStoreFile(QString());
        SetSystemConstants();
    }

    QLineEdit* Field(int row) {
        QLineEdit* fields[] = {dialog.edtAlbum, dialog.edtTemplet, dialog.edtOutput, dialog.edtFunction,
                               dialog.edtTemp};
        return fields[row];
    }
    QString StoredFile() {
        QFile file(TOptions::StoreFile());
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }

    TestDir dir;
    TOptions options;
    TfrmOptions dialog;
};

const char* const kPrefixes[] = {
    "The Album Path: ", "The Templet Path: ", "The Output Path: ", "The Function Path: ", "The Temp Path: "};

// Saving with a missing folder names the first one in row order, stores nothing and
// keeps the dialog open with the focus on that field; fixing it lets Save store all five.
TEST_F(OptionsDialogTest, SaveNamesTheFirstMissingFieldAndStoresNothing) {
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        const QString before = StoredFile();
        const QString missing = dir.File(QStringLiteral("gone%1").arg(row));
        bool stillOpen = false;
        QString focused;
        EnquireScript script({AnswerClose, AnswerClose});
        WhenShown(&dialog, [&] {
            TypeInto(Field(row), missing);
            if (row < 4) // a later missing folder is not the one named
                TypeInto(Field(4), dir.File("gone-later"));
            QTest::mouseClick(dialog.btnSave, Qt::LeftButton);
            stillOpen = dialog.isVisible();
            focused = dialog.focusWidget() ? dialog.focusWidget()->objectName() : QString();
            dialog.FormShow(); // back to the stored folders
            QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
        });
        Watchdog(&dialog);
        dialog.Execute();

        ASSERT_GE(script.asked.size(), 1);
        EXPECT_EQ(script.asked[0].message,
                  QString::fromLatin1(kPrefixes[row]) + missing + " does not existed.");
        EXPECT_EQ(script.asked[0].buttonSet, 1);
        EXPECT_EQ(script.asked[0].icon, 0);
        EXPECT_EQ(script.asked.size(), 1) << "the close after Cancel asks nothing";
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(focused, Field(row)->objectName());
        EXPECT_EQ(StoredFile(), before);
    }

    const QString newAlbum = dir.File("own/newalbum");
    QDir().mkpath(newAlbum);
    EnquireScript quiet;
    WhenShown(&dialog, [&] {
        TypeInto(dialog.edtAlbum, newAlbum);
        QTest::mouseClick(dialog.btnSave, Qt::LeftButton);
    });
    Watchdog(&dialog);
    dialog.Execute();
    EXPECT_TRUE(quiet.asked.isEmpty());
    EXPECT_EQ(options.AlbumPath, newAlbum + "/");
    TOptions reloaded;
    reloaded.Load();
    EXPECT_EQ(reloaded.AlbumPath, newAlbum + "/");
}

// A stored folder that vanished while the program ran keeps the dialog from closing,
// whichever way the user tries; the message names the stored path, not the field.
TEST_F(OptionsDialogTest, CloseCheckRefusesWhileAStoredFolderIsMissing) {
    const QString storedTemp = options.TempPath;
    QDir(storedTemp).removeRecursively();
    QDir(options.OutputPath).removeRecursively(); // two missing: the output row comes first

    EnquireScript script({AnswerClose, AnswerClose, AnswerClose});
    QList<bool> openAfter;
    QString fieldAfterCancel;
    WhenShown(&dialog, [&] {
        TypeInto(dialog.edtOutput, QStringLiteral("typed but not saved"));
        QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
        openAfter << dialog.isVisible();
        fieldAfterCancel = dialog.edtOutput->text();
        dialog.close(); // the title bar
        openAfter << dialog.isVisible();
        QDir().mkpath(options.OutputPath);
        PressKey(Qt::Key_Escape);
        openAfter << dialog.isVisible();
        // Saving a valid temp folder (and the recreated output one) lets it close.
        TypeInto(dialog.edtOutput, options.OutputPath);
        TypeInto(dialog.edtTemp, dir.File("own/temp2"));
        QDir().mkpath(dir.File("own/temp2"));
        QTest::mouseClick(dialog.btnSave, Qt::LeftButton);
    });
    Watchdog(&dialog);
    dialog.Execute();

    EXPECT_EQ(openAfter, QList<bool>({true, true, true}));
    EXPECT_EQ(fieldAfterCancel, options.OutputPath);
    ASSERT_EQ(script.asked.size(), 3);
    const QString outputMessage =
        "The Output Path: " + options.OutputPath + " does not existed. You must set a existed folder.";
    EXPECT_EQ(script.asked[0].message, outputMessage);
    EXPECT_EQ(script.asked[1].message, outputMessage);
    EXPECT_EQ(script.asked[2].message,
              "The Temp Path: " + storedTemp + " does not existed. You must set a existed folder.");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(options.TempPath, dir.File("own/temp2/"));
}

// Set to Default changes the options at once; Cancel keeps them and the close writes them.
TEST_F(OptionsDialogTest, SetToDefaultThenCancelKeepsAndWritesTheDefaults) {
    options.SetRotateMode(2);
    options.Save();
    EnquireScript quiet;
    QString shownAlbum;
    WhenShown(&dialog, [&] {
        QTest::mouseClick(dialog.btnDefault, Qt::LeftButton);
        shownAlbum = dialog.edtAlbum->text();
        QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    });
    Watchdog(&dialog);
    dialog.Execute();

    EXPECT_TRUE(quiet.asked.isEmpty());
    EXPECT_EQ(shownAlbum, DefaultAlbumPath);
    TOptions reloaded;
    reloaded.Load();
    EXPECT_EQ(reloaded.AlbumPath, DefaultAlbumPath);
    EXPECT_EQ(reloaded.TempPath, DefaultTempPath);
    EXPECT_EQ(reloaded.FunctionPath, DefaultFunctionPath);
    EXPECT_EQ(reloaded.RotateMode, TOptions::RotateModeFromText(DefaultRotateMode));
}

// A browse button opens the folder dialog on the field's folder; its choice fills the field.
TEST_F(OptionsDialogTest, BrowseFillsTheFieldFromTheFolderDialog) {
    TfrmDirSelect picker;
    dialog.frmDirSelect = &picker;
    const QString chosen = dir.File("own/picked");
    QString title, info, startText;
    WhenShown(&picker, [&] {
        title = picker.windowTitle();
        info = picker.labInfo->text();
        startText = picker.edtPath->text();
        QDir().mkpath(chosen);
        TypeInto(picker.edtPath, chosen);
        QTest::mouseClick(picker.btnOK, Qt::LeftButton);
    });
    EnquireScript quiet;
    WhenShown(&dialog, [&] {
        QTest::mouseClick(dialog.btnFunction, Qt::LeftButton);
        QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    });
    Watchdog(&dialog);
    dialog.Execute();

    EXPECT_EQ(title, "Options Setting");
    EXPECT_EQ(info, "Select a folder for function path.");
    EXPECT_EQ(startText, options.FunctionPath);
    EXPECT_EQ(dialog.edtFunction->text(), chosen + "/");
}
} // namespace
