// Usage: pictavo-ui-shots <album file> <output folder>/
// Opens the album in the main window, selects its second photo, waits for the pictures
// and writes main-window.png (and main-window-100.png with the photo at 100 %); then
// opens the export wizard with the Export button, goes on to the page of export types
// and writes export-wizard.png. scripts/make-screenshots makes the software-centre
// screenshots with it.
#include "app/options.h"
#include "model/work_list.h"
#include "ui/main_window/album_list.h"
#include "ui/export_wizard/frm_export.h"
#include "ui/main_window/frm_main.h"
#include "ui/widgets/image_button.h"
#include "ui/main_window/photo_list.h"
#include "ui/main_window/photo_list_model.h"
#include "ui/main_window/photo_list_view.h"
#include "ui/main_window/picture_preview.h"
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

namespace {
void Settle(int ms, const std::function<bool()>& done = {}) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms && !(done && done())) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: pictavo-ui-shots <album file> <output folder>/\n");
        return 2;
    }
    const QString albumFile = QString::fromLocal8Bit(argv[1]);
    const QString out = QDir::cleanPath(QString::fromLocal8Bit(argv[2])) + QLatin1Char('/');
    QDir().mkpath(out);

    // A settings store of its own whose folders all exist, so no dialog interrupts.
    QTemporaryDir store;
    TOptions::SetStoreFile(store.filePath(QStringLiteral("Pictavo.conf")));
    {
        TOptions options;
        for (const char* name : {"Templet", "Album", "Temp", "Output", "Function"})
            QDir().mkpath(store.filePath(QString::fromLatin1(name)));
        options.SetTempletPath(store.filePath(QStringLiteral("Templet")));
        options.SetAlbumPath(QFileInfo(albumFile).absolutePath());
        options.SetTempPath(store.filePath(QStringLiteral("Temp")));
        options.SetOutputPath(store.filePath(QStringLiteral("Output")));
        options.SetFunctionPath(store.filePath(QStringLiteral("Function")));
        options.Save();
    }

    TfrmMain main;
    if (qApp->styleSheet().isEmpty()) {
        // Run from the build tree: the skin is in the staged program folder above the album.
        QFile skin(QFileInfo(albumFile).absolutePath() + QStringLiteral("/../Marovin.sui"));
        if (skin.open(QIODevice::ReadOnly))
            qApp->setStyleSheet(QString::fromUtf8(skin.readAll()));
    }
    main.resize(1000, 700);
    main.show();
    Settle(5000, [&] { return main.StartedUp(); });
    main.grab().save(out + QStringLiteral("main-window-empty.png"));

    main.OpenAlbumFile(albumFile);
    if (main.WorkList->AlbumCount() == 0) {
        std::fprintf(stderr, "the album could not be opened\n");
        return 1;
    }
    main.lstPhotos->setCurrentIndex(main.PhotoList->Model()->index(1));
    Settle(8000, [&] {
        TPhotoListModel* model = main.PhotoList->Model();
        for (int i = 0; i < model->rowCount(); ++i)
            if (model->StateOf(i) == TPhotoListModel::State::Loading)
                return false;
        return main.imgPhoto->Complete();
    });
    Settle(300);
    main.grab().save(out + QStringLiteral("main-window.png"));

    main.chkStretch->setChecked(false);
    Settle(4000, [&] { return main.imgPhoto->Complete(); });
    Settle(200);
    main.grab().save(out + QStringLiteral("main-window-100.png"));
    main.chkStretch->setChecked(true);

    // The export wizard, opened as a user does; it runs modally, so it is pictured and
    // closed from inside its own event loop.
    bool wizardShown = false;
    QTimer::singleShot(0, [&] {
        Settle(5000, [] { return qobject_cast<TfrmExport*>(QApplication::activeModalWidget()) != nullptr; });
        auto* wizard = qobject_cast<TfrmExport*>(QApplication::activeModalWidget());
        if (!wizard) {
            if (QWidget* other = QApplication::activeModalWidget())
                other->close(); // a message instead of the wizard: say so below
            return;
        }
        wizard->btnStep0Next->click();
        Settle(300);
        wizard->btnStep1Next->click();
        Settle(500);
        wizardShown = wizard->grab().save(out + QStringLiteral("export-wizard.png"));
        wizard->close();
    });
    main.btnExprot->click();
    if (!wizardShown) {
        std::fprintf(stderr, "the export wizard could not be pictured\n");
        return 1;
    }

    // The window at its smallest.
    main.resize(400, 300);
    Settle(500);
    main.grab().save(out + QStringLiteral("main-window-small.png"));
    main.WorkList->ClearModified();
    return 0;
}
