#pragma once
// The main window started on folders of its own, for the main window tests.
#include "app/constants.h"
#include "app/options.h"
#include "app/paths.h"
#include "app/program_files.h"
#include "fatal_recorder.h"
#include "model/album.h"
#include "model/album_recovery.h"
#include "model/work_list.h"
#include "picture_fixtures.h"
#include "scripted_dialogs.h"
#include "temp_dir.h"
#include "ui/main_window/album_btn.h"
#include "ui/main_window/album_list.h"
#include "ui/widgets/enquire_script.h"
#include "ui/widgets/frm_enquire.h"
#include "ui/main_window/frm_main.h"
#include "ui/dialogs/frm_options.h"
#include "ui/main_window/frm_rate1.h"
#include "ui/widgets/image_button.h"
#include "ui/main_window/photo_list.h"
#include "ui/main_window/photo_list_model.h"
#include "ui/main_window/photo_list_view.h"
#include "ui/main_window/picture_preview.h"
#include "widget_helpers.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>

// Options whose five folders are folders of the test's own, stored in the test's
// settings file.
inline void StoreOwnFolders(const TestDir& dir) {
    TOptions::SetStoreFile(dir.File("Pictavo.conf"));
    // Recovery copies stay with the test too: none of another test is ever offered.
    TAlbumRecovery::SetFolder(dir.File("Recovery"));
    TOptions options;
    for (const char* name : {"Templet", "Album", "Temp", "Output", "Function"})
        QDir().mkpath(dir.File(name));
    options.SetTempletPath(dir.File("Templet"));
    options.SetAlbumPath(dir.File("Album"));
    options.SetTempPath(dir.File("Temp"));
    options.SetOutputPath(dir.File("Output"));
    options.SetFunctionPath(dir.File("Function"));
    options.Save();
}

// A program folder layout of its own, a settings store naming it, and a main window
// started on it (without the splash) whose dialogs answer from a script.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        StoreOwnFolders(dir);

        main = std::make_unique<TfrmMain>();
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        main->Dialogs = std::move(scripted);
        main->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->StartedUp(); }, 10000));
    }
    void TearDown() override {
        main.reset();
        TOptions::SetStoreFile(QString());
    }

    // A small picture file named after its letter.
    QString Picture(const QString& name, QSize size = QSize(64, 48)) {
        const QString path = dir.File(name + ".jpg");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(fixtures::Encode(fixtures::Quadrants(size.width(), size.height()), "jpeg"));
        return path;
    }
    QStringList Pictures(const QStringList& names) {
        QStringList paths;
        for (const QString& n : names)
            paths.append(Picture(n));
        return paths;
    }
    // New album through the toolbar with the dialog's answers.
    int NewAlbum(const QString& name, const QString& creator = "me", int cls = 0) {
        dialogs->albumAnswers.push_back(TAlbumFields{name, creator, "about " + name, cls, false, {}});
        // A click that leaves the pointer where it was: over the New button the status
        // bar would show its note.
        main->btnNewAlbum->click();
        return main->WorkList->AlbumCount() - 1;
    }
    TAlbum* Album(int i) { return main->WorkList->Albums[i].get(); }
    QStringList PhotoNames(TAlbum* album) {
        QStringList names;
        for (const auto& p : album->Photos)
            names.append(QFileInfo(p->FileName).baseName());
        return names;
    }
    QStringList ThumbNames() {
        QStringList names;
        TPhotoListModel* model = main->PhotoList->Model();
        for (int i = 0; i < model->rowCount(); ++i)
            names.append(QFileInfo(model->File(i)).baseName());
        return names;
    }
    void SelectThumbs(std::initializer_list<int> rows) {
        main->lstPhotos->clearSelection();
        for (int row : rows)
            main->lstPhotos->selectionModel()->select(main->PhotoList->Model()->index(row),
                                                      QItemSelectionModel::Select);
    }

    TestDir dir;
    std::unique_ptr<TfrmMain> main;
    ScriptedDialogs* dialogs = nullptr;
};
