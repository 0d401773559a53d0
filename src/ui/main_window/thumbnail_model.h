#pragma once
#include <QAbstractListModel>
#include <QImage>
#include <QList>
#include <QThreadPool>
#include <memory>

// The thumbnails of a list of picture files. Pictures are decoded on a small thread
// pool through the shared picture reader, only when the view asks for them (plus a few
// ahead), and thumbnails far out of view are dropped again, so a folder of thousands of
// camera pictures costs neither a frozen window nor much memory.
class TThumbnailModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum { FileRole = Qt::UserRole + 1, LoadedRole };

    explicit TThumbnailModel(QObject* parent = nullptr);
    ~TThumbnailModel() override;

    // Replaces the list; pending decodes of the old list are dropped.
    void SetFiles(const QStringList& files);
    QStringList Files() const;
    QString FileAt(int row) const;

    // Thumbnails fit in this square (logical pixels).
    void SetThumbnailSize(int size, qreal scale);
    int ThumbnailSize() const { return size_; }
    // How many rows of the list show at a time; thumbnails beyond that many plus
    // KeepOutOfView are dropped, the longest unseen first.
    void SetVisibleCount(int count) { visible_ = count; }
    static constexpr int LoadAhead = 4;
    static constexpr int KeepOutOfView = 20;

    // How many thumbnails are decoded and held now.
    int LoadedCount() const;
    // Blocks until every decode asked for so far has finished and been taken in (tests
    // and screenshots only; the dialog never waits).
    void WaitForLoads();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct Item {
        QString file;
        QString caption;
        QImage thumb;
        enum { None, Loading, Loaded, Failed } state = None;
        quint64 used = 0;
    };
    void Request(int row) const;
    void Arrived(quint64 generation, int row, const QImage& thumb);
    void Evict() const;
    QImage Placeholder(bool failed) const;

    mutable QList<Item> items_;
    mutable quint64 clock_ = 0;
    quint64 generation_ = 0;
    int size_ = 96;
    qreal scale_ = 1.0;
    int visible_ = 24;
    mutable QThreadPool pool_;
    mutable QImage waiting_, broken_;
};
