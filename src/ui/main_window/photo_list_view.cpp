/*
 * Shows the thumbnails as one horizontal row, drawn by TPhotoListDelegate. It accepts dropped
 * picture files from outside and emits them as FilesDropped. A left-button press is held back
 * until release and then replayed at the press point, with the keys held at press time, so moving
 * with the button down sweeps no selection. SelectedRows and CurrentRow give plain row numbers to
 * the controller.
 */
#include "ui/main_window/photo_list_view.h"
#include "ui/main_window/photo_list_delegate.h"
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <algorithm>

namespace {
// The dropped files that are pictures the program can read, judged by their extension
// (the album checks nothing more when a photo is added).
QStringList LocalFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    // The supported formats are read once. The suffix is lowercased and compared as bytes, so
    // "photo.JPG" matches "jpg" when the reader lists it. Remote URLs and anything that is not an
    // existing file are skipped.
    static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        if (info.isFile() && formats.contains(info.suffix().toLower().toLatin1()))
            files.append(info.absoluteFilePath());
    }
    return files;
}
} // namespace

TPhotoListView::TPhotoListView(QWidget* parent) : QListView(parent) {
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(false);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // With a ThumbSide of 100, the cell is 100+2*(4+6)=120 wide and 100+12+2*(1+1)=116 high.
    setGridSize(TPhotoListDelegate::CellSize());
    setSpacing(0);
    setMouseTracking(true);
    // Files come in from outside; thumbnails are not dragged about within the strip.
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::DropOnly);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setItemDelegate(new TPhotoListDelegate(this));
}

// selectedIndexes comes in selection order; sorting makes first() the lowest row. The list is
// empty when there is no selection model.
QList<int> TPhotoListView::SelectedRows() const {
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

int TPhotoListView::CurrentRow() const {
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void TPhotoListView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QListView::mousePressEvent(event);
        return;
    }
    // The press is accepted without reaching QListView, so the selection does not change until
    // release.
    pressPending_ = true;
    pressedAt_ = event->position();
    pressedWith_ = event->modifiers();
    event->accept();
}

void TPhotoListView::mouseMoveEvent(QMouseEvent* event) {
    // A pressed button moving over the strip sweeps no selection: the press may yet
    // become a drag.
    if (pressPending_ && (event->buttons() & Qt::LeftButton)) {
        event->accept();
        return;
    }
    QListView::mouseMoveEvent(event);
}

void TPhotoListView::mouseReleaseEvent(QMouseEvent* event) {
    // Releases with no held press, such as right-button ones, go straight to QListView.
    if (!pressPending_ || event->button() != Qt::LeftButton) {
        QListView::mouseReleaseEvent(event);
        return;
    }
    pressPending_ = false;
    // The press takes effect now, where it was made, with the keys held then.
    QMouseEvent press(QEvent::MouseButtonPress, pressedAt_, viewport()->mapToGlobal(pressedAt_),
                      Qt::LeftButton, Qt::LeftButton, pressedWith_);
    QListView::mousePressEvent(&press);
    QListView::mouseReleaseEvent(event);
}

void TPhotoListView::dragEnterEvent(QDragEnterEvent* event) {
    if (!LocalFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TPhotoListView::dragMoveEvent(QDragMoveEvent* event) {
    // Any URLs are accepted while moving; dropEvent filters them again and ignores a drop that
    // keeps no file.
    if (event->mimeData() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TPhotoListView::dropEvent(QDropEvent* event) {
    const QStringList files = LocalFiles(event->mimeData());
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit FilesDropped(files);
}
