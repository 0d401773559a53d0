/*
 * A list model whose rows follow album order, each holding a file, a caption, a load state, a
 * thumbnail and the picture's facts. Append takes a thumbnail the pool already holds at the
 * current decode size; otherwise the row stays Loading. Reading a Loading row's StateRole asks the
 * pool for its picture, so only drawn rows get decoded. The pool's Ready signal arrives at
 * PictureReady, which fills every Loading row with that file. SetScale and Reload put rows back to
 * Loading and keep their old thumbnails on screen, so the next draw asks for the new picture.
 */
#include "ui/photo_list_model.h"
#include <QFileInfo>

TPhotoListModel::TPhotoListModel(ThumbPool* pool, QObject* parent) : QAbstractListModel(parent), pool_(pool) {
    connect(pool_, &ThumbPool::Ready, this, &TPhotoListModel::PictureReady);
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
    // Truncated to whole device pixels, so scale 1.5 gives 150 x 150 and 1.25 gives 125 x 125.
    const int side = int(ThumbSide * scale_);
    return QSize(side, side);
}

void TPhotoListModel::SetScale(qreal scale) {
    // An unchanged or non-positive scale leaves every row as it is.
    if (qFuzzyCompare(scale, scale_) || scale <= 0)
        return;
    scale_ = scale;
    // Only Shown rows are asked for again. Missing and Broken rows keep their state, and the old
    // thumbnails stay until the new size arrives.
    for (Row& row : rows_)
        if (row.state == State::Shown)
            row.state = State::Loading;
    if (!rows_.isEmpty())
        emit dataChanged(index(0), index(int(rows_.size()) - 1));
}

void TPhotoListModel::Want(int row) const {
    // This runs on every draw of a Loading row, so the same file can be asked for several times
    // before it arrives.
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
    // A failed read clears the thumbnail. The row is called Broken if the file still exists and
    // Missing if it does not.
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
    beginInsertRows(QModelIndex(), at, at);
    Row row;
    row.file = file;
    row.caption = caption;
    QImage image;
    PictureFacts facts;
    // If the pool holds no picture at the current size, the row keeps its default Loading state
    // and is asked for when first drawn.
    if (pool_->Find(file, DecodeSize(), &image, &facts))
        Fill(row, image, facts);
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
    // Both the old and the new path are forgotten, so neither one's cached decode is reused and
    // the next draw decodes again.
    pool_->Forget(rows_[row].file);
    pool_->Forget(file);
    Row& r = rows_[row];
    r.file = file;
    r.caption = caption;
    r.state = State::Loading;
    r.facts = PictureFacts();
    // The old picture stays on screen until the new one arrives.
    emit dataChanged(index(row), index(row));
}

void TPhotoListModel::Clear() {
    if (rows_.isEmpty())
        return;
    beginResetModel();
    rows_.clear();
    endResetModel();
}

QString TPhotoListModel::File(int row) const {
    // Rows out of range answer an empty path; in StateOf they count as Missing and in Facts they
    // give default facts.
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
    // Arrivals at another size are ignored, for example requests made before a scale change; the
    // rows stay Loading and ask again.
    if (size != DecodeSize())
        return;
    // Every row is checked because one file can stand in several rows, and each Loading row with
    // that file is filled and reported.
    for (int i = 0; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        if (row.file != file || row.state != State::Loading)
            continue;
        Fill(row, image, facts);
        emit dataChanged(index(i), index(i));
        emit RowLoaded(i);
    }
}
