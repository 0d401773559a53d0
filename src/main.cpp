// The desktop program: creates the windows in their start-up order and runs the
// message loop until the main window closes.
#include "app/constants.h"
#include "movie/mpeg_creater.h"
#include "ui/fatal_error_dialog.h"
#include "ui/frm_enquire.h"
#include "ui/frm_init.h"
#include "ui/frm_main.h"
#include <QApplication>
#include <malloc.h>

int main(int argc, char** argv) {
    // Movie frames are a few MB each and made anew all the time; keep such blocks in the
    // heap instead of mapping and unmapping them per frame.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProductName);
    QApplication::setApplicationVersion(ProductVersion);
    QApplication::setOrganizationName(MakerName);

    TfrmMain frmMain;
    TfrmEnquire frmEnquire;
    TfrmInit frmInit;
    frmMain.frmInit = &frmInit;

    InstallFatalErrorDialog();
    SetMovieEnquireHandler(ShowEnquire);
    frmMain.show();
    const int result = app.exec();
    RemoveFatalErrorDialog();
    return result;
}
