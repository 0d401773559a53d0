#include "app/options.h"
#include "model/work_list.h"
#include "ui/main_window/album_list.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/frm_enquire.h"
#include "ui/main_window/frm_main.h"
#include "ui/main_window/frm_rate1.h"
#include "ui/widgets/image_button.h"
#include "ui/main_window/status_bar.h"
#include "ui/main_window/thumb_pool.h"
#include <QCloseEvent>
#include <QWheelEvent>

// ---------------------------------------------------------------------------------------
// Mouse, keyboard and closing

QRect TfrmMain::AlbumWheelArea() const {
    const QPoint topLeft = palListTopBar->mapToGlobal(QPoint(0, 0));
    const QPoint bottomRight =
        palListBottomBar->mapToGlobal(QPoint(palListBottomBar->width() - 1, palListBottomBar->height() - 1));
    return QRect(topLeft, bottomRight);
}

bool TfrmMain::FormMouseWheel(const QPoint& globalPos, int delta) {
    if (!AlbumList || !AlbumWheelArea().contains(globalPos))
        return false;
    constexpr int kNotch = 120;
    if ((delta > 0 && wheelRest_ < 0) || (delta < 0 && wheelRest_ > 0))
        wheelRest_ = 0; // turned the other way: start a new notch
    wheelRest_ += delta;
    for (; wheelRest_ >= kNotch; wheelRest_ -= kNotch)
        AlbumList->ScrollBack();
    for (; wheelRest_ <= -kNotch; wheelRest_ += kNotch)
        AlbumList->ScrollNext();
    return true;
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (FormMouseWheel(wheel->globalPosition().toPoint(), wheel->angleDelta().y())) {
            wheel->accept();
            return true;
        }
        return false;
    }
    // The status bar explains the first step to a new user (this filter sees every
    // object's events, the New button's among them).
    if (watched == btnNewAlbum && StatusBar) {
        if (event->type() == QEvent::Enter)
            StatusBar->ShowNote(QStringLiteral("Create a new album."));
        else if (event->type() == QEvent::Leave)
            StatusBar->RestoreNote();
    }
    return QMainWindow::eventFilter(watched, event);
}

bool TfrmMain::FormCloseQuery() {
    if (!WorkList || !WorkList->IsModified())
        return true;
    // Enter keeps the work: throwing it away takes a deliberate Yes.
    return ShowEnquire(QStringLiteral("Do you want abort the modification?"), 2, EnquireIconQuestion,
                       AnswerNo) == AnswerYes;
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (frmRate1 && frmRate1->Running()) {
        event->ignore(); // a loop of photo commands is under way
        return;
    }
    if (FormCloseQuery()) {
        // Saved or discarded: nothing is left to recover.
        DropRecoveryCopies();
        Pictures->CancelPending();
        TOptions::SaveWindowGeometry(saveGeometry());
        event->accept();
    } else {
        event->ignore();
    }
}
