#pragma once
// The thumbnails of the shown album, one row per photo in album order. A row whose
// picture has vanished or cannot be read stays in its place with a placeholder, so
// row k always stands for photo k. Pictures are asked for only when a row is drawn.
#include "ui/thumb_pool.h"
#include <QAbstractListModel>
#include <QImage>
#include <QList>

class TPhotoListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class State { Loading, Shown, Missing, Broken };
    enum Role { StateRole = Qt::UserRole + 1, ThumbRole, FileRole };
    // The picture area of a thumbnail, in logical pixels.
    static constexpr int ThumbSide = 100;

    TPhotoListModel(ThumbPool* pool, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Appends a thumbnail for the file; answers its row.
    int Append(const QString& file, const QString& caption);
    void Remove(int row);
    void Move(int from, int to);
    // Loads the row's picture again (its file changed or the photo names another file).
    void Reload(int row, const QString& file, const QString& caption);
    void Clear();

    QString File(int row) const;
    State StateOf(int row) const;
    // The facts of the row's picture once it has been read (ok false before).
    PictureFacts Facts(int row) const;
    // Device pixels of the decoded thumbnails; follows the screen's scale.
    void SetScale(qreal scale);

signals:
    // A row's picture arrived (or was found unreadable).
    void RowLoaded(int row);

private:
    struct Row {
        QString file;
        QString caption;
        State state = State::Loading;
        QImage thumb;
        PictureFacts facts;
    };
    QSize DecodeSize() const;
    void Want(int row) const;
    void PictureReady(const QString& file, QSize size, const QImage& image, const PictureFacts& facts);
    void Fill(Row& row, const QImage& image, const PictureFacts& facts);

    ThumbPool* pool_;
    QList<Row> rows_;
    qreal scale_ = 1.0;
};
