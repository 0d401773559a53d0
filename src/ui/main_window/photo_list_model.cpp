/*
 * Holds one row per thumbnail, with its file, caption, state, decoded image and facts, and gets
 * pictures from the ThumbPool lazily. A row starts out Loading. When data() is asked for the
 * StateRole of a Loading row, it requests a decode at DecodeSize. PictureReady then fills every
 * Loading row with that file, as long as the answer matches the current size. A QFileSystemWatcher
 * on each row's folder feeds FolderChanged. FolderChanged collects folders until a 50 ms
 * single-shot timer fires, and CheckFiles then moves rows between Missing and Loading.
 */
#include "ui/main_window/photo_list_model.h"
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>
#include <utility>

namespace {
QString FolderOf(const QString& file) {
    return QFileInfo(file).absolutePath();
}
} // namespace

TPhotoListModel::TPhotoListModel(ThumbPool* pool, QObject* parent)
    : QAbstractListModel(parent), pool_(pool), watcher_(new QFileSystemWatcher(this)),
      settle_(new QTimer(this)) {
    connect(pool_, &ThumbPool::Ready, this, &TPhotoListModel::PictureReady);
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &TPhotoListModel::FolderChanged);
    settle_->setSingleShot(true);
    settle_->setInterval(50);
    // Each report restarts the timer, so it fires 50 ms after the last report. std::exchange
    // empties changed_ first, so reports made during the check wait for the next round.
    connect(settle_, &QTimer::timeout, this, [this] {
        const QSet<QString> folders = std::exchange(changed_, {});
        for (const QString& folder : folders)
            CheckFiles(folder);
    });
}

void TPhotoListModel::Watch(const QString& file) {
    const QString folder = FolderOf(file);
    // Each folder is watched once; watched_ remembers the folders added, and a folder that does
    // not exist is not watched.
    if (watched_.contains(folder) || !QFileInfo(folder).isDir())
        return;
    // A folder that cannot be watched (the system's limit reached) is still looked at
    // whenever the window comes back to the front.
    if (watcher_->addPath(folder))
        watched_.insert(folder);
}

void TPhotoListModel::FolderChanged(const QString& folder) {
    changed_.insert(folder);
    if (!QFileInfo(folder).isDir())
        watched_.remove(folder); // the watch went with the folder
    settle_->start();
}

QStringList TPhotoListModel::WatchedFolders() const {
    return watcher_->directories();
}

// An empty folder means every row. Only rows whose file presence disagrees with their state
// change: a Shown or Loading row whose file is gone becomes Missing, and a Missing row whose file
// is back becomes Loading and is decoded on its next paint. A Broken row whose file still exists
// stays Broken.
void TPhotoListModel::CheckFiles(const QString& folder) {
    for (int i = 0; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        if (!folder.isEmpty() && FolderOf(row.file) != folder)
            continue;
        const bool there = QFileInfo::exists(row.file);
        if (there == (row.state != State::Missing))
            continue;
        // Whatever was decoded of the file is stale now, in the strip and the preview.
        pool_->Forget(row.file);
        row.thumb = QImage();
        row.facts = PictureFacts();
        row.state = there ? State::Loading : State::Missing;
        if (there)
            Watch(row.file); // its folder may be new
        emit dataChanged(index(i), index(i));
        emit RowFileChanged(i);
    }
}

int TPhotoListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

Qt::ItemFlags TPhotoListModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QSize TPhotoListModel::DecodeSize() const {
    // For example, a scale of 1.5 gives int(150), so 150x150 device pixels.
    const int side = int(ThumbSide * scale_);
    return QSize(side, side);
}

void TPhotoListModel::SetScale(qreal scale) {
    // A scale of zero or less is ignored. Only Shown rows go back to Loading, keeping their old
    // thumbnail until the new size arrives; Missing and Broken rows keep their placeholders.
    if (qFuzzyCompare(scale, scale_) || scale <= 0)
        return;
    scale_ = scale;
    for (Row& row : rows_)
        if (row.state == State::Shown)
            row.state = State::Loading;
    if (!rows_.isEmpty())
        emit dataChanged(index(0), index(int(rows_.size()) - 1));
}

void TPhotoListModel::Want(int row) const {
    pool_->Request(rows_[row].file, DecodeSize(), ThumbPool::Scale::Fit);
}

QVariant TPhotoListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size())
        return QVariant();
    const Row& row = rows_[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        return row.caption;
    case Qt::ToolTipRole:
        return row.file;
    case FileRole:
        return row.file;
    case StateRole:
        // Drawing a row is what asks for its picture, so only what is seen is decoded.
        if (row.state == State::Loading)
            Want(index.row());
        return int(row.state);
    case ThumbRole:
        return row.thumb;
    default:
        return QVariant();
    }
}

void TPhotoListModel::Fill(Row& row, const QImage& image, const PictureFacts& facts) {
    row.facts = facts;
    // When the decode fails, the row becomes Broken if the file exists and Missing if it does not.
    if (facts.ok) {
        row.thumb = image;
        row.state = State::Shown;
    } else {
        row.thumb = QImage();
        row.state = QFileInfo::exists(row.file) ? State::Broken : State::Missing;
    }
}

int TPhotoListModel::Append(const QString& file, const QString& caption) {
    const int at = int(rows_.size());
    // beginInsertRows must come before the append and endInsertRows after it. A file the pool
    // already holds at the current size is shown at once; otherwise the row stays Loading.
    beginInsertRows(QModelIndex(), at, at);
    Row row;
    row.file = file;
    row.caption = caption;
    QImage image;
    PictureFacts facts;
    if (!QFileInfo::exists(file))
        row.state = State::Missing; // whatever a cache may still hold of it
    else if (pool_->Find(file, DecodeSize(), &image, &facts))
        Fill(row, image, facts);
    // Done even for a missing file, so a file whose folder still exists is noticed when it comes
    // back.
    Watch(file);
    rows_.append(row);
    endInsertRows();
    return at;
}

void TPhotoListModel::Remove(int row) {
    if (row < 0 || row >= rows_.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    rows_.removeAt(row);
    endRemoveRows();
}

void TPhotoListModel::Move(int from, int to) {
    if (from < 0 || to < 0 || from >= rows_.size() || to >= rows_.size() || from == to)
        return;
    // Qt names the destination as the row before which the item lands.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    rows_.move(from, to);
    endMoveRows();
}

void TPhotoListModel::Reload(int row, const QString& file, const QString& caption) {
    if (row < 0 || row >= rows_.size())
        return;
    // Both the old and the new file are forgotten in the pool, so no earlier decode of either is
    // reused.
    pool_->Forget(rows_[row].file);
    pool_->Forget(file);
    Row& r = rows_[row];
    r.file = file;
    r.caption = caption;
    r.state = State::Loading;
    r.facts = PictureFacts();
    Watch(file);
    // The old picture stays on screen until the new one arrives.
    emit dataChanged(index(row), index(row));
}

void TPhotoListModel::Clear() {
    // Clearing changed_ as well means a settle timer that fires afterwards finds nothing to check.
    if (!watched_.isEmpty()) {
        watcher_->removePaths(watcher_->directories());
        watched_.clear();
    }
    changed_.clear();
    if (rows_.isEmpty())
        return;
    beginResetModel();
    rows_.clear();
    endResetModel();
}

// Rows out of range answer an empty file, Missing, or facts with ok false.
QString TPhotoListModel::File(int row) const {
    return row >= 0 && row < rows_.size() ? rows_[row].file : QString();
}

TPhotoListModel::State TPhotoListModel::StateOf(int row) const {
    return row >= 0 && row < rows_.size() ? rows_[row].state : State::Missing;
}

PictureFacts TPhotoListModel::Facts(int row) const {
    return row >= 0 && row < rows_.size() ? rows_[row].facts : PictureFacts();
}

void TPhotoListModel::PictureReady(const QString& file, QSize size, const QImage& image,
                                   const PictureFacts& facts) {
    // An answer decoded for another size, such as one from before a scale change, is dropped;
    // those rows stay Loading and ask again when drawn. Every Loading row with this file is
    // filled, so a file that appears twice gets both rows filled.
    if (size != DecodeSize())
        return;
    for (int i = 0; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        if (row.file != file || row.state != State::Loading)
            continue;
        Fill(row, image, facts);
        emit dataChanged(index(i), index(i));
        emit RowLoaded(i);
    }
}
