#include "ui/main_window/picture_preview.h"
#include "ui/main_window/thumb_pool.h"
#include <QFileInfo>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>

TPicturePreview::TPicturePreview(ThumbPool* pool, QScrollArea* area, QWidget* parent)
    : QWidget(parent), pool_(pool), area_(area) {
    // paintEvent fills the whole rectangle first, so Qt need not erase the background beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Every Ready of the pool comes here; Arrived filters the answers by file and size.
    connect(pool_, &ThumbPool::Ready, this, &TPicturePreview::Arrived);
}

QSize TPicturePreview::WantedSize() const {
    if (!fit_)
        return QSize(); // the picture at its own size
    // The 16 pixels taken off match the 8-pixel margin that paintEvent keeps on each side.
    const QSize view = (area_ ? area_->viewport()->size() : size()) - QSize(16, 16);
    // Decoding in steps of 64 pixels keeps a window being resized from asking for a
    // new picture at every pixel.
    const qreal dpr = devicePixelRatioF();
    // For a viewport of 800x600 at ratio 1.5: view is 784x584, 784*1.5 = 1176 rounds up to 1216,
    // and 584*1.5 = 876 rounds up to 896.
    const int w = ((int(view.width() * dpr) + 63) / 64) * 64;
    const int h = ((int(view.height() * dpr) + 63) / 64) * 64;
    // At least 64 each way, so a viewport smaller than the margins still asks for a usable size.
    return QSize(qMax(64, w), qMax(64, h));
}

void TPicturePreview::ShowFile(const QString& file, const QImage& standIn) {
    file_ = file;
    problem_.clear();
    complete_ = false;
    picture_ = standIn;
    // On a cache hit Ask completes the job at once through Arrived, so complete_ may already be
    // true for the Relayout below.
    Ask();
    Relayout();
    update();
}

void TPicturePreview::Clear() {
    file_.clear();
    picture_ = QImage();
    problem_.clear();
    complete_ = false;
    Relayout();
    update();
}

void TPicturePreview::SetFit(bool fit) {
    if (fit == fit_)
        return;
    fit_ = fit;
    if (!file_.isEmpty()) {
        complete_ = false;
        Ask();
    }
    Relayout();
    update();
}

void TPicturePreview::Ask() {
    if (file_.isEmpty())
        return;
    const QSize wanted = WantedSize();
    QImage image;
    PictureFacts facts;
    if (pool_->Find(file_, wanted, &image, &facts)) {
        Arrived(file_, wanted, image, facts);
        return;
    }
    pool_->Request(file_, wanted, ThumbPool::Scale::Cover);
}

void TPicturePreview::Arrived(const QString& file, QSize size, const QImage& image,
                              const PictureFacts& facts) {
    // An answer for a file shown earlier, or for a size from before a resize or a fit change, is
    // dropped.
    if (file != file_ || size != WantedSize())
        return;
    if (!facts.ok) {
        picture_ = QImage();
        // A missing file and an unreadable one get different texts; the check is made when the
        // answer arrives.
        problem_ = QFileInfo::exists(file) ? QStringLiteral("The picture cannot be read:\n") + facts.error
                                           : QStringLiteral("The picture file is missing:\n") + file;
    } else {
        picture_ = image;
        problem_.clear();
    }
    // Set for failures too, so Relayout and resizeEvent treat the attempt as finished.
    complete_ = true;
    Relayout();
    update();
}

void TPicturePreview::Relayout() {
    if (!area_)
        return;
    // While fitted, empty or still waiting, the widget simply follows the viewport's size.
    if (fit_ || picture_.isNull() || !complete_) {
        area_->setWidgetResizable(true);
        return;
    }
    area_->setWidgetResizable(false);
    // Device pixels over the ratio give logical pixels, e.g. 3000x2000 at ratio 2 gives 1500x1000.
    const QSize own = (QSizeF(picture_.size()) / devicePixelRatioF()).toSize();
    // Never smaller than the viewport, so the background fills it and a small picture is centred
    // by paintEvent.
    resize(own.expandedTo(area_->viewport()->size()));
}

void TPicturePreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (fit_ && !file_.isEmpty() && complete_) {
        // Ask for a sharper picture once the size has settled.
        const QSize wanted = WantedSize();
        // The lambda keeps the size of this resize; if the size has changed by the time it fires,
        // it does nothing, so a burst of resizes leaves only the last one asking. The timer is
        // bound to this widget.
        QTimer::singleShot(120, this, [this, wanted] {
            if (fit_ && !file_.isEmpty() && wanted == WantedSize()) {
                QImage image;
                // A cached picture is shown at once; otherwise the answer reaches Arrived, whose
                // size check it passes.
                if (!pool_->Find(file_, wanted, &image))
                    pool_->Request(file_, wanted, ThumbPool::Scale::Cover);
                else
                    picture_ = image, update();
            }
        });
    }
}

void TPicturePreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(244, 247, 251));
    if (file_.isEmpty())
        return; // plain background
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    if (picture_.isNull()) {
        p.setPen(QColor(28, 52, 82));
        p.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap,
                   problem_.isEmpty() ? QStringLiteral("Loading...") : problem_);
        return;
    }
    const qreal dpr = devicePixelRatioF();
    QSizeF shown = QSizeF(picture_.size()) / dpr;
    const QRectF room = QRectF(rect()).adjusted(8, 8, -8, -8);
    if (fit_) {
        // Fitted as large as the area allows, stand-ins included.
        shown.scale(room.size(), Qt::KeepAspectRatio);
    }
    QRectF target(QPointF(0, 0), shown);
    target.moveCenter(room.center());
    // When the picture is larger than the widget, centring would put its left or top edge below
    // zero; pinning it there lets the scroll area reach its start.
    if (!fit_) {
        if (target.left() < 0)
            target.moveLeft(0);
        if (target.top() < 0)
            target.moveTop(0);
    }
    // The picture lies on the page with a soft shadow.
    for (int r = 4; r >= 1; --r) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 40, 70, 14));
        p.drawRoundedRect(target.translated(2, 3).adjusted(-r, -r, r, r), r, r);
    }
    p.drawImage(target, picture_);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the 1-pixel frame exactly on the picture's border pixels.
    p.drawRect(target.adjusted(0.5, 0.5, -0.5, -0.5));
}

void TPicturePreview::mouseDoubleClickEvent(QMouseEvent* event) {
    QWidget::mouseDoubleClickEvent(event);
    emit DoubleClicked();
}
