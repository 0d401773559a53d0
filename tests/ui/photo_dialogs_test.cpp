#include "model/jpeg_file.h"
#include "picture_fixtures.h"
#include "platform/picture/picture_reader.h"
#include "temp_dir.h"
#include "ui/widgets/enquire_script.h"
#include "ui/widgets/frm_enquire.h"
#include "ui/dialogs/frm_photo.h"
#include "ui/dialogs/frm_photo_adjust.h"
#include "ui/dialogs/frm_photo_property.h"
#include "ui/dialogs/picture_adjust.h"
#include "ui/dialogs/picture_view.h"
#include "ui/main_window/program_dialogs.h"
#include "ui/main_window/thumbnail_model.h"
#include "widget_helpers.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {
QByteArray ReadAll(const QString& file) {
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void WriteAll(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// A JPEG of four quadrants with an EXIF block naming the camera.
QByteArray CameraJpeg(int width, int height) {
    const QByteArray plain = fixtures::Encode(fixtures::Quadrants(width, height), "jpeg", 95);
    return plain.left(2) + fixtures::ExifSegment(1, "TestCam") + plain.mid(2);
}

bool Near(QRgb a, QColor b, int tolerance = 40) {
    return std::abs(qRed(a) - b.red()) <= tolerance && std::abs(qGreen(a) - b.green()) <= tolerance &&
           std::abs(qBlue(a) - b.blue()) <= tolerance;
}

// Runs the adjust dialog on a file, doing the work once it is shown.
bool RunAdjust(TfrmPhotoAdjust& dialog, const QString& file, std::function<void()> work) {
    if (!dialog.LoadPicture(file))
        return false;
    WhenShown(&dialog, std::move(work));
    Watchdog(&dialog);
    return dialog.Execute();
}

// ---- Adjust dialog -------------------------------------------------------------------

// Rotate Left with both sliders at 0 then Apply writes the picture turned a quarter
// counter-clockwise, in its own format, keeping a JPEG's camera metadata.
TEST(AdjustDialog, RotateLeftThenApplySavesTheTurnedPicture) {
    struct Case {
        const char* file;
        QByteArray bytes;
    };
    const Case cases[] = {{"camera.jpg", CameraJpeg(64, 48)},
                          {"drawing.png", fixtures::Encode(fixtures::Quadrants(64, 48), "png")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TestDir dir;
        const QString file = dir.File(c.file);
        WriteAll(file, c.bytes);
        TfrmPhotoAdjust dialog;
        EnquireScript quiet;
        const bool accepted = RunAdjust(dialog, file, [&] {
            QTest::mouseClick(dialog.btnRL, Qt::LeftButton);
            QTest::mouseClick(dialog.btnApply, Qt::LeftButton);
        });
        EXPECT_TRUE(accepted);
        EXPECT_TRUE(quiet.asked.isEmpty());

        const QByteArray saved = ReadAll(file);
        const PictureInfo info = ReadPictureInfoFromData(saved);
        EXPECT_EQ(info.format, QFileInfo(file).suffix() == "png" ? "png" : "jpeg");
        const QImage picture = ReadPicture(file);
        ASSERT_EQ(picture.size(), QSize(48, 64));
        // Counter-clockwise: the top-right green comes to the top left, red goes down.
        EXPECT_TRUE(Near(picture.pixel(10, 10), Qt::green));
        EXPECT_TRUE(Near(picture.pixel(10, 54), Qt::red));
        EXPECT_TRUE(Near(picture.pixel(38, 10), Qt::white));
        EXPECT_TRUE(Near(picture.pixel(38, 54), Qt::blue));
        if (QByteArray(c.file).endsWith(".jpg")) {
            EXPECT_TRUE(saved.contains("TestCam")) << "the camera's EXIF block is kept";
        }
    }
}

// The sliders change only the display until Apply, which writes the adjusted picture;
// Cancel and Reload write nothing.
TEST(AdjustDialog, SlidersPreviewOnlyUntilApply) {
    TestDir dir;
    const QString file = dir.File("grey.png");
    QImage grey(40, 30, QImage::Format_RGB32);
    grey.fill(QColor(100, 100, 100));
    WriteAll(file, fixtures::Encode(grey, "png"));
    const QByteArray original = ReadAll(file);

    TfrmPhotoAdjust dialog;
    QRgb shown = 0, data = 0;
    EXPECT_FALSE(RunAdjust(dialog, file, [&] {
        dialog.tckBrightness->setValue(50);
        shown = dialog.imgPreview->DisplayedPicture().pixel(5, 5);
        data = dialog.Picture().pixel(5, 5);
        QTest::mouseClick(dialog.btnRR, Qt::LeftButton);
        QTest::mouseClick(dialog.btnReload, Qt::LeftButton); // drops the turn and the slider
        EXPECT_EQ(dialog.tckBrightness->value(), 0);
        EXPECT_EQ(dialog.Picture().size(), QSize(40, 30));
        QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    }));
    EXPECT_EQ(qRed(shown), 150);
    EXPECT_EQ(qRed(data), 100);
    EXPECT_EQ(ReadAll(file), original);

    EXPECT_TRUE(RunAdjust(dialog, file, [&] {
        dialog.tckBrightness->setValue(50);
        dialog.tckConstrast->setValue(0);
        QTest::mouseClick(dialog.btnApply, Qt::LeftButton);
    }));
    EXPECT_EQ(qRed(ReadPicture(file).pixel(5, 5)), 150);
}

// A file that cannot be read is reported and never written over.
TEST(AdjustDialog, BrokenFileIsReportedAndLeftAlone) {
    TestDir dir;
    const QString file = dir.File("broken.jpg");
    const QByteArray broken("\xFF\xD8\xFF\xE0 not really a picture");
    WriteAll(file, broken);
    TfrmPhotoAdjust dialog;
    EnquireScript script({AnswerClose, AnswerClose});
    EXPECT_FALSE(dialog.LoadPicture(file));
    ASSERT_EQ(script.asked.size(), 1);
    EXPECT_TRUE(script.asked[0].message.startsWith("The file: " + file + " can not be read as a picture."));
    dialog.btnRLClick();
    dialog.btnApplyClick();
    EXPECT_FALSE(dialog.Accepted);
    EXPECT_EQ(ReadAll(file), broken);
}

// A picture that reads but cannot be written back in its file's format keeps the dialog
// open with a message, and the file as it was.
TEST(AdjustDialog, UnwritableFormatIsReportedAndTheFileKept) {
    TestDir dir;
    const QString file = dir.File("drawing.unknownformat");
    const QByteArray original = fixtures::Encode(fixtures::Quadrants(32, 24), "png");
    WriteAll(file, original);
    TfrmPhotoAdjust dialog;
    EnquireScript script({AnswerClose});
    bool openAfterApply = false;
    EXPECT_FALSE(RunAdjust(dialog, file, [&] {
        QTest::mouseClick(dialog.btnRL, Qt::LeftButton);
        QTest::mouseClick(dialog.btnApply, Qt::LeftButton);
        openAfterApply = dialog.isVisible();
        QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    }));
    EXPECT_TRUE(openAfterApply);
    ASSERT_EQ(script.asked.size(), 1);
    EXPECT_EQ(script.asked[0].message,
              "The file: " + file + " can not be saved. The picture file is unchanged.");
    EXPECT_EQ(ReadAll(file), original);
}

// ---- Red eyes ------------------------------------------------------------------------

// A face-like picture: skin, two red pupils, a red sweater and a red dot pattern field.
QImage PortraitWithRedEyes() {
    QImage picture(200, 160, QImage::Format_RGB32);
    picture.fill(QColor(225, 180, 150));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 30, 35));
    p.drawEllipse(QPoint(70, 50), 4, 4);
    p.drawEllipse(QPoint(130, 50), 4, 4);
    p.fillRect(0, 120, 200, 40, QColor(200, 20, 30)); // the sweater: large, not an eye
    p.fillRect(170, 10, 8, 8, QColor(220, 20, 20));   // a badge: small but square
    return picture;
}

TEST(RedEyes, WholePictureFindsOnlyThePupils) {
    const QImage picture = PortraitWithRedEyes();
    const QList<QRect> eyes = FindRedEyes(picture);
    ASSERT_EQ(eyes.size(), 2);
    for (const QRect& eye : eyes) {
        EXPECT_LE(eye.width(), 10);
        EXPECT_TRUE(eye.contains(QPoint(70, 50)) || eye.contains(QPoint(130, 50)));
    }

    TestDir dir;
    const QString file = dir.File("portrait.png");
    WriteAll(file, fixtures::Encode(picture, "png"));
    TfrmPhotoAdjust dialog;
    EnquireScript quiet;
    EXPECT_TRUE(RunAdjust(dialog, file, [&] {
        QTest::mouseClick(dialog.btnRE, Qt::LeftButton);
        QTest::mouseClick(dialog.btnApply, Qt::LeftButton);
    }));
    const QImage saved = ReadPicture(file);
    EXPECT_LT(qRed(saved.pixel(70, 50)), 60) << "the pupil is no longer red";
    EXPECT_LT(qRed(saved.pixel(130, 50)), 60);
    EXPECT_EQ(saved.pixel(100, 140), picture.pixel(100, 140)) << "the sweater keeps its red";
    EXPECT_EQ(saved.pixel(174, 14), picture.pixel(174, 14)) << "the badge keeps its red";
    EXPECT_EQ(saved.pixel(10, 10), picture.pixel(10, 10));
}

TEST(RedEyes, DraggedAreaLimitsTheRemoval) {
    QImage picture = PortraitWithRedEyes();
    TPictureView view;
    view.resize(250, 250);
    view.SetPicture(picture);
    view.show();
    // Drag over the left eye only (the picture is shown at its own size, centred).
    const QPoint origin((250 - 200) / 2, (250 - 160) / 2);
    QTest::mousePress(&view, Qt::LeftButton, {}, origin + QPoint(60, 40));
    QTest::mouseMove(&view, origin + QPoint(80, 60));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, origin + QPoint(80, 60));
    const QRect area = view.Selection();
    EXPECT_TRUE(area.contains(QPoint(70, 50)));
    EXPECT_FALSE(area.contains(QPoint(130, 50)));
    EXPECT_GT(RemoveRedEyes(picture, area), 0);
    EXPECT_LT(qRed(picture.pixel(70, 50)), 60);
    EXPECT_GT(qRed(picture.pixel(130, 50)), 200);
    view.hide();
}

// ---- Photo browser -------------------------------------------------------------------

// A folder: two pictures, one broken picture, a text file and a subfolder named like a
// picture. Only the picture files are listed (the broken one with a placeholder).
TEST(PhotoBrowser, ListsThePicturesOfTheFolderAndLoadsThemOffTheUiThread) {
    TestDir dir;
    WriteAll(dir.File("b.jpg"), CameraJpeg(64, 48));
    WriteAll(dir.File("a.png"), fixtures::Encode(fixtures::Quadrants(30, 20), "png"));
    WriteAll(dir.File("c.txt"), "text");
    QDir().mkpath(dir.File("sub.jpg"));
    WriteAll(dir.File("sub.jpg/inner.png"), fixtures::Encode(fixtures::Quadrants(8, 8), "png"));

    TfrmPhoto dialog;
    dialog.SelectFolder(dir.Path());
    EXPECT_EQ(dialog.CurrentFolder(), dir.Path());
    EXPECT_EQ(dialog.ListedFiles(), QStringList({dir.File("a.png"), dir.File("b.jpg")}));

    TThumbnailModel* thumbs = dialog.Thumbnails();
    for (int row = 0; row < thumbs->rowCount(); ++row)
        thumbs->data(thumbs->index(row), Qt::DecorationRole); // as the view asks while painting
    thumbs->WaitForLoads();
    EXPECT_EQ(thumbs->LoadedCount(), 2);
    const QImage thumb = thumbs->data(thumbs->index(1), Qt::DecorationRole).value<QImage>();
    EXPECT_LE(std::max(thumb.width(), thumb.height()), int(96 * dialog.devicePixelRatioF()));
    EXPECT_EQ(thumbs->data(thumbs->index(0), Qt::DisplayRole).toString(), "a.png");

    WriteAll(dir.File("b.jpg"), "broken now");
    dialog.SelectFolder(dir.File("sub.jpg"));
    dialog.SelectFolder(dir.Path());
    for (int row = 0; row < thumbs->rowCount(); ++row)
        thumbs->data(thumbs->index(row), Qt::DecorationRole);
    thumbs->WaitForLoads();
    EXPECT_EQ(thumbs->rowCount(), 2) << "a broken picture keeps its place";
    EXPECT_EQ(thumbs->LoadedCount(), 1);
}

// However far the user scrolls, only the thumbnails in view and a few more stay decoded.
TEST(PhotoBrowser, ThumbnailsOutOfViewAreDropped) {
    TestDir dir;
    QStringList files;
    for (int i = 0; i < 40; ++i) {
        files << dir.File(QStringLiteral("p%1.png").arg(i, 2, 10, QLatin1Char('0')));
        WriteAll(files.last(), fixtures::Encode(fixtures::Quadrants(16, 12), "png"));
    }
    TThumbnailModel thumbs;
    thumbs.SetVisibleCount(4);
    thumbs.SetFiles(files);
    for (int row = 0; row < thumbs.rowCount(); ++row) { // a scroll from top to bottom
        thumbs.data(thumbs.index(row), Qt::DecorationRole);
        thumbs.WaitForLoads();
    }
    EXPECT_EQ(thumbs.LoadedCount(), 4 + TThumbnailModel::KeepOutOfView);
    // The last rows asked for are the ones kept; an early one is decoded again on demand.
    EXPECT_TRUE(thumbs.data(thumbs.index(39), TThumbnailModel::LoadedRole).toBool());
    EXPECT_FALSE(thumbs.data(thumbs.index(0), TThumbnailModel::LoadedRole).toBool());
    thumbs.data(thumbs.index(0), Qt::DecorationRole);
    thumbs.WaitForLoads();
    EXPECT_TRUE(thumbs.data(thumbs.index(0), TThumbnailModel::LoadedRole).toBool());
}

// Every thumbnail in view gets its picture while the window keeps running (the list keeps
// at least what it shows).
TEST(PhotoBrowser, EveryThumbnailInViewArrives) {
    TestDir dir;
    for (int i = 0; i < 40; ++i)
        WriteAll(dir.File(QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0'))), CameraJpeg(64, 48));
    TfrmPhoto dialog;
    dialog.resize(900, 640);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.SelectFolder(dir.Path());
    TThumbnailModel* thumbs = dialog.Thumbnails();
    auto inView = [&] {
        QList<int> rows;
        for (int row = 0; row < thumbs->rowCount(); ++row)
            if (dialog.lstPhoto->visualRect(thumbs->index(row))
                    .intersects(dialog.lstPhoto->viewport()->rect()))
                rows << row;
        return rows;
    };
    auto allShown = [&] {
        for (int row : inView())
            if (!thumbs->data(thumbs->index(row), TThumbnailModel::LoadedRole).toBool())
                return false;
        return true;
    };
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            dialog.lstPhoto->viewport()->repaint();
            return allShown();
        },
        10000));
    EXPECT_GE(inView().size(), 10);
    dialog.hide();
}

// Back returns through the visited folders in reverse order without recording the moves
// back; Up goes to the parent and is off at the top of the tree.
TEST(PhotoBrowser, BackAndUpWalkTheHistory) {
    TestDir dir;
    for (const char* name : {"one", "two", "three"})
        QDir().mkpath(dir.File(name));
    TfrmPhoto dialog;
    const QString start = dialog.CurrentFolder();
    dialog.SelectFolder(dir.File("one"));
    dialog.SelectFolder(dir.File("two"));
    dialog.SelectFolder(dir.File("three"));
    EXPECT_TRUE(dialog.btnBack->isEnabled());

    QStringList visited;
    while (dialog.btnBack->isEnabled()) {
        QTest::mouseClick(dialog.btnBack, Qt::LeftButton);
        visited << dialog.CurrentFolder();
    }
    EXPECT_EQ(visited, QStringList({dir.File("two/"), dir.File("one/"), start}));
    EXPECT_TRUE(dialog.History.isEmpty());

    dialog.SelectFolder(dir.File("one"));
    QTest::mouseClick(dialog.btnUp, Qt::LeftButton);
    EXPECT_EQ(dialog.CurrentFolder(), dir.Path());
    EXPECT_EQ(dialog.History.last(), dir.File("one")) << "going up is recorded";
    dialog.SelectFolder("/");
    EXPECT_FALSE(dialog.btnUp->isEnabled());
}

// Select All and Add give every listed file; single selection changes the caption and
// the button and allows one file.
TEST(PhotoBrowser, AddGivesTheSelectedFiles) {
    TestDir dir;
    WriteAll(dir.File("x.png"), fixtures::Encode(fixtures::Quadrants(8, 8), "png"));
    WriteAll(dir.File("y.png"), fixtures::Encode(fixtures::Quadrants(8, 8), "png"));
    TfrmPhoto dialog;
    dialog.AlbumName = "Summer";
    dialog.SetMultiSelect(true);
    EXPECT_EQ(dialog.windowTitle(), "Add Photo - Summer");
    EXPECT_EQ(dialog.btnAdd->text(), "Add");
    dialog.SelectFolder(dir.Path());
    WhenShown(&dialog, [&] {
        QTest::mouseClick(dialog.btnSelectAll, Qt::LeftButton);
        QTest::mouseClick(dialog.btnAdd, Qt::LeftButton);
    });
    Watchdog(&dialog);
    ASSERT_TRUE(dialog.Execute());
    QStringList files;
    for (int i = 0; i < dialog.FileCount(); ++i)
        files << dialog.FileAt(i);
    files.sort();
    EXPECT_EQ(files, QStringList({dir.File("x.png"), dir.File("y.png")}));

    dialog.SetMultiSelect(false);
    EXPECT_EQ(dialog.windowTitle(), "Select a Photo");
    EXPECT_EQ(dialog.btnAdd->text(), "OK");
    EXPECT_FALSE(dialog.btnSelectAll->isEnabled());
    WhenShown(&dialog, [&] {
        EXPECT_EQ(dialog.FileCount(), 0) << "showing empties the previous choice";
        dialog.lstPhoto->selectAll(); // refused in single selection
        dialog.lstPhoto->setCurrentIndex(dialog.Thumbnails()->index(1));
        QTest::mouseClick(dialog.btnAdd, Qt::LeftButton);
    });
    Watchdog(&dialog);
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileCount(), 1);
    EXPECT_EQ(dialog.FileAt(0), dir.File("y.png"));
}
} // namespace

// Enter in the path box moves the tree to a typed folder that is not in the box's list
// (also "~" and a path relative to the folder shown); it never closes the dialog, and a
// typed name that is no folder leaves the tree where it was.
TEST(PhotoBrowser, EnterInThePathBoxGoesToTheTypedFolder) {
    TestDir dir;
    QDir().mkpath(dir.File("far/away"));
    QDir().mkpath(dir.File("near"));
    WriteAll(dir.File("far/away/p.png"), fixtures::Encode(fixtures::Quadrants(8, 8), "png"));
    TfrmPhoto dialog;
    dialog.SelectFolder(dir.File("near"));

    struct Step {
        QString typed;
        QString expected; // the folder shown afterwards
    };
    const QList<Step> steps = {
        {dir.File("far/away"), dir.File("far/away/")},
        {dir.File("no/such/folder"), dir.File("far/away/")},
        {"../../near", dir.File("near/")},
        {"~", QDir::homePath() + "/"},
    };
    QStringList shown, typedAfter;
    QList<bool> openAfter;
    QStringList listed;
    WhenShown(&dialog, [&] {
        for (const Step& step : steps) {
            TypeInto(dialog.cbbPath, step.typed);
            PressKey(Qt::Key_Return);
            openAfter << dialog.isVisible();
            if (!dialog.isVisible())
                break;
            shown << dialog.CurrentFolder();
            typedAfter << dialog.cbbPath->currentText();
            if (shown.size() == 1)
                listed = dialog.ListedFiles();
        }
        if (dialog.isVisible())
            ClickAt(dialog.btnCancel);
    });
    Watchdog(&dialog);
    EXPECT_FALSE(dialog.Execute());
    ASSERT_EQ(openAfter, QList<bool>({true, true, true, true})) << "Enter never closes the browser";
    for (int i = 0; i < steps.size(); ++i)
        EXPECT_EQ(shown[i].toStdString(), steps[i].expected.toStdString()) << steps[i].typed.toStdString();
    EXPECT_EQ(listed, QStringList({dir.File("far/away/p.png")}));
    EXPECT_EQ(typedAfter[1], dir.File("no/such/folder")) << "a refused path stays to be mended";
    EXPECT_EQ(dialog.History.mid(dialog.History.size() - 3),
              QStringList({dir.File("near"), dir.File("far/away"), dir.File("near")}))
        << "moves made by typing are recorded for Back";
    EXPECT_EQ(dialog.FileCount(), 0);
}

// The photo property dialog picks a new file with the program's one photo browser: it
// opens in the folder of the photo being edited, and Back leads to where the user left it
// while adding photos.
TEST(PhotoBrowser, PropertyDialogOpensTheSharedBrowserAtThePhotosFolder) {
    TestDir dir;
    QDir().mkpath(dir.File("first"));
    QDir().mkpath(dir.File("second"));
    WriteAll(dir.File("second/new.png"), fixtures::Encode(fixtures::Quadrants(8, 8), "png"));
    WriteAll(dir.File("old.png"), fixtures::Encode(fixtures::Quadrants(8, 8), "png"));
    QWidget owner;
    TProgramDialogs dialogs(&owner);
    TfrmPhoto* browser = dialogs.PhotoBrowser();

    // Adding photos: the user walks to "first", then "second", and cancels.
    WhenShown(browser, [&] {
        browser->SelectFolder(dir.File("first"));
        browser->SelectFolder(dir.File("second"));
        QTest::mouseClick(browser->btnCancel, Qt::LeftButton);
    });
    Watchdog(browser);
    EXPECT_FALSE(dialogs.ChoosePhotos("Trip").has_value());

    // The property dialog's file button opens that same browser in the photo's folder;
    // Back returns to "second", where the user picks the new file with a click.
    TfrmPhotoProperty* property = dialogs.PropertyDialog();
    QString openedIn, afterBack;
    QStringList listed;
    WhenShown(property, [&] {
        WhenShown(browser, [&] {
            openedIn = browser->CurrentFolder();
            listed = browser->ListedFiles();
            ClickAt(browser->btnBack);
            afterBack = browser->CurrentFolder();
            QCoreApplication::processEvents(); // the list lays out its new cells
            ClickAt(browser->lstPhoto->viewport(),
                    browser->lstPhoto->visualRect(browser->Thumbnails()->index(0)).center());
            ClickAt(browser->btnAdd);
        });
        Watchdog(browser);
        ClickAt(property->btnFileSelect);
        ClickAt(property->btnApply);
    });
    Watchdog(property);
    const auto strays = CloseStrayModals(); // a second browser would wait for a click
    const std::optional<TPhotoFields> fields = dialogs.EditPhoto({"Name", "Words", dir.File("old.png")});
    EXPECT_EQ(openedIn, dir.Path()) << "the folder of the photo being edited";
    EXPECT_EQ(listed, QStringList({dir.File("old.png")}));
    EXPECT_EQ(afterBack, dir.File("second/")) << "where the user left the browser";
    ASSERT_TRUE(fields.has_value());
    EXPECT_EQ(fields->file, dir.File("second/new.png"));
    EXPECT_EQ(fields->name, "Name");
    EXPECT_EQ(browser->windowTitle(), "Select a Photo") << "opened for one file";
}

// Thumbnails come up in their final cells with their names while they load: every cell
// has the same size before and after its picture arrives, and every name sits on the
// same line whatever the picture's shape (wide, tall, a panorama, a broken file).
TEST(PhotoBrowser, ThumbnailsKeepTheirCellsAndNamesWhileTheyLoad) {
    TestDir dir;
    const struct {
        const char* name;
        QSize size;
    } pictures[] = {{"a-wide.png", {64, 32}}, {"b-tall.png", {32, 64}}, {"c-panorama.png", {300, 20}}};
    for (const auto& picture : pictures) {
        QImage light(picture.size, QImage::Format_RGB32);
        light.fill(QColor(255, 230, 120)); // nothing dark: only names are
        WriteAll(dir.File(picture.name), fixtures::Encode(light, "png"));
    }
    WriteAll(dir.File("d-broken.png"), "not a picture");
    TfrmPhoto dialog;
    dialog.resize(900, 500);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.SelectFolder(dir.Path());
    TThumbnailModel* thumbs = dialog.Thumbnails();
    ASSERT_EQ(thumbs->rowCount(), 4);

    struct Look {
        QList<QRect> cells;
        // First and last dark row, from the cell's top. Every name here reaches down to
        // the same descender ("p", "g"); the first row depends on the letters.
        QList<std::pair<int, int>> nameRows;
    };
    const auto look = [&] {
        Look out;
        const QImage shot = dialog.lstPhoto->viewport()->grab().toImage();
        const qreal scale = shot.devicePixelRatio();
        for (int row = 0; row < thumbs->rowCount(); ++row) {
            const QRect cell = dialog.lstPhoto->visualRect(thumbs->index(row));
            out.cells << cell;
            int first = -1, last = -1;
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                for (int x = cell.left(); x <= cell.right(); ++x) {
                    const QColor c = shot.pixelColor(int(x * scale), int(y * scale));
                    if (std::max({c.red(), c.green(), c.blue()}) < 110) {
                        if (first < 0)
                            first = y - cell.top();
                        last = y - cell.top();
                        break;
                    }
                }
            out.nameRows << std::make_pair(first, last);
        }
        return out;
    };
    dialog.lstPhoto->doItemsLayout();
    const Look loading = look(); // painted before any decoded picture was taken in
    EXPECT_EQ(thumbs->LoadedCount(), 0);
    thumbs->WaitForLoads();
    const Look loaded = look();
    EXPECT_EQ(thumbs->LoadedCount(), 3);

    EXPECT_EQ(loading.cells, loaded.cells) << "cells do not move when pictures arrive";
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(loaded.cells[row].size(), loaded.cells[0].size());
        EXPECT_GE(loaded.cells[row].height(), 96) << "a full cell, not a strip";
        EXPECT_GE(loading.nameRows[row].first, 96) << "the name is there, below the picture, while loading";
        EXPECT_EQ(loading.nameRows[row].second, loading.nameRows[0].second);
        EXPECT_EQ(loaded.nameRows[row].second, loaded.nameRows[0].second)
            << "names on one line whatever the shape";
        EXPECT_EQ(loading.nameRows[row], loaded.nameRows[row]) << "and where they were while loading";
    }
    dialog.hide();
}
