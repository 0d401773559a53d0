#pragma once
// The thumbnails of the shown album, one row per photo in album order. A row whose
// picture has vanished or cannot be read stays in its place with a placeholder, so
// row k always stands for photo k. Pictures are asked for only when a row is drawn.
// The rows' folders are watched, so a picture deleted behind the program's back shows
// as missing as soon as the file system tells.
#include "ui/main_window/thumb_pool.h"
#include <QAbstractListModel>
#include <QImage>
#include <QList>
#include <QSet>

class QFileSystemWatcher;
class QTimer;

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
    // Looks again whether the rows' picture files are there (only the rows of the folder
    // when one is given): a vanished file shows the placeholder at once, a file that came
    // back is read again.
    void CheckFiles(const QString& folder = QString());
    // The folders watched for vanished pictures.
    QStringList WatchedFolders() const;

signals:
    // A row's picture arrived (or was found unreadable).
    void RowLoaded(int row);
    // A row's file vanished, or came back.
    void RowFileChanged(int row);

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
    void Watch(const QString& file);
    void FolderChanged(const QString& folder);

    ThumbPool* pool_;
    QList<Row> rows_;
    qreal scale_ = 1.0;
    QFileSystemWatcher* watcher_;
    QSet<QString> watched_;
    // Folders reported changed, looked at together once the burst of reports is over
    // (deleting many files reports the folder many times).
    QSet<QString> changed_;
    QTimer* settle_;
};
