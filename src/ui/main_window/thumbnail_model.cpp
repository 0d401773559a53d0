/*
 * List model of picture files for the thumbnail views. Reading a row's decoration stamps when it
 * was last used and queues decodes for that row and the next few on two worker threads. Results
 * come back on the model's thread to Arrived, which stores them, announces the change and evicts
 * the least recently used thumbnails beyond visible_ plus KeepOutOfView. A generation number
 * raised by SetFiles makes answers for an earlier list drop. A row goes from None to Loading to
 * Loaded or Failed, and eviction sends Loaded rows back to None.
 */
#include "ui/main_window/thumbnail_model.h"
#include "platform/picture/picture_reader.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QRunnable>

TThumbnailModel::TThumbnailModel(QObject* parent) : QAbstractListModel(parent) {
    pool_.setMaxThreadCount(2);
}

TThumbnailModel::~TThumbnailModel() {
    // Queued tasks are dropped and running ones finished before the members go, since every task
    // holds a plain pointer to this model.
    pool_.clear();
    pool_.waitForDone();
}

void TThumbnailModel::SetFiles(const QStringList& files) {
    pool_.clear(); // queued decodes of the old list are no longer wanted
    // Tasks already running still arrive; the raised generation makes Arrived drop them, as their
    // row numbers belong to the old list.
    ++generation_;
    beginResetModel();
    items_.clear();
    items_.reserve(files.size());
    for (const QString& file : files)
        items_.append({file, QFileInfo(file).fileName(), QImage(), Item::None, 0});
    endResetModel();
}

QStringList TThumbnailModel::Files() const {
    QStringList out;
    for (const Item& item : items_)
        out.append(item.file);
    return out;
}

QString TThumbnailModel::FileAt(int row) const {
    return row >= 0 && row < items_.size() ? items_[row].file : QString();
}

void TThumbnailModel::SetThumbnailSize(int size, qreal scale) {
    size_ = size;
    scale_ = scale;
    // Both placeholders were drawn at the old size, so they are cleared and redrawn on next use;
    // thumbnails already loaded keep their old size.
    waiting_ = broken_ = QImage();
}

int TThumbnailModel::LoadedCount() const {
    int count = 0;
    for (const Item& item : items_)
        count += item.state == Item::Loaded ? 1 : 0;
    return count;
}

void TThumbnailModel::WaitForLoads() {
    pool_.waitForDone();
    // Waiting for the pool is not enough: each result reaches the model through a queued call, so
    // the posted calls are run here before returning.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

int TThumbnailModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(items_.size());
}

QVariant TThumbnailModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= items_.size())
        return QVariant();
    const int row = index.row();
    const Item& item = items_[row];
    switch (role) {
    case Qt::DisplayRole:
        return item.caption;
    case Qt::ToolTipRole:
        return item.file;
    case FileRole:
        return item.file;
    case LoadedRole:
        return item.state == Item::Loaded;
    case Qt::DecorationRole:
        // Each decoration read stamps the row with a rising clock value; Evict keeps the rows with
        // the highest stamps.
        items_[row].used = ++clock_;
        // The row itself and the LoadAhead rows after it are requested, so scrolling forward finds
        // them decoded or under way.
        for (int ahead = 0; ahead <= LoadAhead; ++ahead)
            Request(row + ahead);
        if (item.state == Item::Loaded)
            return item.thumb;
        return Placeholder(item.state == Item::Failed);
    default:
        return QVariant();
    }
}

void TThumbnailModel::Request(int row) const {
    // Only unrequested rows start a decode, so repeated paints of a Loading row queue nothing.
    if (row < 0 || row >= items_.size() || items_[row].state != Item::None)
        return;
    items_[row].state = Item::Loading;
    items_[row].used = clock_; // wanted as much as the row that asked for it
    const QString file = items_[row].file;
    const quint64 generation = generation_;
    // Decoded at the cell's size in device pixels, e.g. size 96 at scale 2 gives 192x192.
    const QSize cover = QSize(size_, size_) * scale_;
    // The pool is drained before the list is destroyed, so the list outlives every task.
    auto* target = const_cast<TThumbnailModel*>(this);
    pool_.start(QRunnable::create([target, file, generation, row, cover] {
        QImage picture = ReadPicture(file, cover);
        // Scaled to fit the cover square, keeping its shape; a null result stays null and becomes
        // Failed.
        if (!picture.isNull())
            picture = picture.scaled(cover, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Handed over on the list's own thread.
        QMetaObject::invokeMethod(
            target, [target, generation, row, picture] { target->Arrived(generation, row, picture); },
            Qt::QueuedConnection);
    }));
}

void TThumbnailModel::Arrived(quint64 generation, int row, const QImage& thumb) {
    // An answer from before the last SetFiles, or for a row past the end of the list, is dropped.
    if (generation != generation_ || row >= items_.size())
        return;
    Item& item = items_[row];
    item.thumb = thumb;
    // The ratio makes the delegate draw it at logical size, e.g. 192 pixels at ratio 2 as 96.
    item.thumb.setDevicePixelRatio(scale_);
    item.state = thumb.isNull() ? Item::Failed : Item::Loaded;
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {Qt::DecorationRole, LoadedRole});
    // Each arrival may push the loaded count over the limit, so eviction runs after every one.
    Evict();
}

void TThumbnailModel::Evict() const {
    const int keep = visible_ + KeepOutOfView;
    QList<int> loaded;
    for (int row = 0; row < items_.size(); ++row)
        if (items_[row].state == Item::Loaded)
            loaded.append(row);
    // Nothing is evicted while the loaded count is at or below visible_ plus KeepOutOfView.
    if (loaded.size() <= keep)
        return;
    // Oldest use first, so the first loaded.size() - keep rows are freed; 50 loaded with keep 40
    // frees the 10 least recently painted.
    std::sort(loaded.begin(), loaded.end(), [this](int a, int b) { return items_[a].used < items_[b].used; });
    for (int i = 0; i < loaded.size() - keep; ++i) {
        Item& item = items_[loaded[i]];
        item.thumb = QImage();
        item.state = Item::None; // decoded again when it comes back into view
    }
}

QImage TThumbnailModel::Placeholder(bool failed) const {
    // Each kind is drawn once per thumbnail size and then returned from the cache.
    QImage& cached = failed ? broken_ : waiting_;
    if (!cached.isNull())
        return cached;
    cached = QImage(QSize(size_, size_) * scale_, QImage::Format_ARGB32_Premultiplied);
    cached.setDevicePixelRatio(scale_);
    cached.fill(Qt::transparent);
    QPainter painter(&cached);
    painter.setRenderHint(QPainter::Antialiasing);
    // The painter works in logical pixels because of the image's device ratio; for size 100 the
    // box spans 15 to 85 across and 22 to 78 down.
    const QRectF box(size_ * 0.15, size_ * 0.22, size_ * 0.7, size_ * 0.56);
    painter.setPen(QPen(QColor(0x7a, 0x9c, 0xc0), 1.5));
    painter.setBrush(failed ? QColor(0xf3, 0xe4, 0xe4) : QColor(0xe9, 0xef, 0xf6));
    painter.drawRoundedRect(box, 4, 4);
    if (failed) {
        painter.setPen(QPen(QColor(0xb0, 0x40, 0x40), 3, Qt::SolidLine, Qt::RoundCap));
        const QPointF c = box.center();
        // Each arm of the cross reaches 12 % of the size from the box's centre.
        const double r = size_ * 0.12;
        painter.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
        painter.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
    }
    return cached;
}
