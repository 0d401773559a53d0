// The desktop program: creates the windows in their start-up order and runs the
// message loop until the main window closes.
#include "app/constants.h"
#include "app/heap_tuning.h"
#include "app/runtime_folder.h"
#include "burn/burn_devices.h"
#include "movie/mpeg_creater.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/fatal_error_dialog.h"
#include "ui/widgets/frm_enquire.h"
#include "ui/main_window/frm_init.h"
#include "ui/main_window/frm_main.h"
#include <QApplication>

int main(int argc, char** argv) {
    KeepFrameBlocksOnHeap();
    UsePrivateRuntimeFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProductName);
    QApplication::setApplicationVersion(ProductVersion);
    QApplication::setOrganizationName(MakerName);
    // The desktop entry's name: Wayland desktops match the windows to the entry and its icon
    // by it (X11 desktops by the window class, the entry's StartupWMClass).
    QGuiApplication::setDesktopFileName(QStringLiteral(PICTAVO_APP_ID));

    TfrmMain frmMain;
    TfrmEnquire frmEnquire;
    TfrmInit frmInit;
    frmMain.frmInit = &frmInit;
    // Every argument Qt leaves is an album file to open (a file manager passes the files
    // a user opens with the program); the program has no options of its own.
    frmMain.StartAlbumFiles = QApplication::arguments().mid(1);

    InstallFatalErrorDialog();
    // The movie's only question is whether to abort: Enter keeps the export going.
    SetMovieEnquireHandler([](const QString& message, int buttonSet, int icon) {
        return ShowEnquire(message, buttonSet, icon, AnswerNo);
    });
    // Once, before any window shows: a wrong burning library is reported, not refused.
    CheckBurnLibraryVersion([](const QString& text) { ShowEnquire(text, 1, EnquireIconError); });
    frmMain.show();
    const int result = app.exec();
    RemoveFatalErrorDialog();
    return result;
}
