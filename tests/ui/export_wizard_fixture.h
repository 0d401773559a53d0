#pragma once
#include <QApplication>
// A wizard on a small album of generated photos, with options naming a temp and an
// output folder of the test and the fixture templates, and scripted dialogs.
#include "app/options.h"
#include "model/album.h"
#include "scripted_dialogs.h"
#include "temp_dir.h"
#include "ui/export_wizard/frm_export.h"
#include <QAbstractButton>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

#ifndef PICTAVO_UI_TEMPLETS
#error "the fixture template folder is set by the build"
#endif

namespace wizardfx {
// A press near the left end, where a radio button's circle and caption are.
inline void Press(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

inline QString WritePhoto(const QString& path, QColor colour) {
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setBrush(Qt::white);
    p.drawEllipse(QPoint(100, 80), 40, 30);
    p.end();
    EXPECT_TRUE(image.save(path));
    return path;
}

// Counts how often a widget was shown.
class ShowCounter : public QObject {
public:
    int shown = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show)
            ++shown;
        return false;
    }
};

class ExportWizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        TOptions::SetStoreFile(dir.File("Pictavo.conf"));
        for (const char* name : {"Temp", "Output"})
            QDir().mkpath(dir.File(name));
        options.TempletPath = QStringLiteral(PICTAVO_UI_TEMPLETS);
        options.TempPath = dir.File("Temp/");
        options.OutputPath = dir.File("Output/");
        album = std::make_unique<TAlbum>(QStringLiteral("Summer"), QStringLiteral("Ann"), 0, 0);
        album->Description = QStringLiteral("Two weeks by the sea");
        album->Date = 45500;
        album->AddPhoto(WritePhoto(dir.File("a.jpg"), QColor(200, 120, 40)));
        album->AddPhoto(WritePhoto(dir.File("b.png"), QColor(40, 120, 200)));
        wizard = std::make_unique<TfrmExport>(&dialogs, &options);
        Open();
    }
    void TearDown() override { wizard->hide(); }

    // What the main window does before each showing.
    void Open() {
        wizard->Album = album.get();
        wizard->OutputFolder = options.OutputPath;
        wizard->TempletFolder = options.TempletPath;
        wizard->TempFolder = options.TempPath;
        wizard->FormShow();
        wizard->show();
    }
    void Click(QAbstractButton* button) {
        ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString();
        ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
        Press(button);
    }
    // From page 0 to the template page by the disc or the file route.
    void ToTemplates(QRadioButton* type) {
        Click(wizard->btnStep0Next);
        Click(wizard->btnStep1Next);
        Click(type);
        Click(wizard->btnSetp2Next);
        Click(type == wizard->rdbMPEG ? wizard->btnMpegFileNext : wizard->btnStep3DVDNext);
    }
    // Opens the wizard and walks it to the summary: a disc type with its TV standard and
    // shape, or (fileKind set) the file route with its kind and sub-choice.
    using Choice = QRadioButton* TfrmExport::*;
    void ToSummary(Choice type, Choice tv, Choice aspect, Choice fileKind, Choice fileSub) {
        Open();
        Click(wizard->btnStep0Next);
        Click(wizard->btnStep1Next);
        Click(wizard.get()->*type);
        Click(wizard->btnSetp2Next);
        if (fileKind) {
            Click(wizard.get()->*fileKind);
            Click(wizard.get()->*fileSub);
            Click(wizard->btnMpegFileNext);
        } else {
            Click(wizard.get()->*tv);
            Click(wizard.get()->*aspect);
            Click(wizard->btnStep3DVDNext);
        }
        Click(wizard->btnSetp4Next);
    }

    TestDir dir;
    TOptions options;
    ScriptedDialogs dialogs;
    std::unique_ptr<TAlbum> album;
    std::unique_ptr<TfrmExport> wizard;
};

// The widget that has the keyboard in window, as a key press would reach it.
inline QWidget* Focused(QWidget* window) {
    if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() == window)
        return focus;
    return window->focusWidget() ? window->focusWidget() : window;
}

// Presses a button of the window as a keyboard user does: Tab until it has the focus,
// then Space. False when Tab never reaches it.
inline bool PressByKeys(QWidget* window, QAbstractButton* button) {
    for (int i = 0; i < 40 && Focused(window) != button; ++i)
        QTest::keyClick(Focused(window), Qt::Key_Tab);
    if (Focused(window) != button)
        return false;
    QTest::keyClick(button, Qt::Key_Space);
    return true;
}

// To the summary of a VCD-sized movie file.
inline void ChooseVcdFile(TfrmExport& w, const QString& file) {
    Press(w.btnStep0Next);
    Press(w.btnStep1Next);
    Press(w.rdbMPEG);
    Press(w.btnSetp2Next);
    Press(w.rdbMpegDiskVCD);
    w.AskMpegFile = [file](const QString&, const QString&) { return file; };
    Press(w.btnMpegFile);
    Press(w.btnMpegFileNext);
    Press(w.btnSetp4Next);
}

// To the summary of a disc of the given type with the preselected settings.
inline void ChooseDisc(TfrmExport& w, QRadioButton* type) {
    Press(w.btnStep0Next);
    Press(w.btnStep1Next);
    Press(type);
    Press(w.btnSetp2Next);
    Press(w.btnStep3DVDNext);
    Press(w.btnSetp4Next);
}

} // namespace wizardfx
