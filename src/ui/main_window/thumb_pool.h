#pragma once
// Decodes pictures for the screen on a few worker threads and keeps the results in a
// small cache, so the user-interface thread never waits on a picture file. Every
// picture goes through the shared picture reader: upright, and for JPEGs decoded at a
// reduced size by the DCT when only a small picture is wanted.
#include <QCache>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>

// What the reader found out about a picture file.
struct PictureFacts {
    bool ok = false;
    QSize size;    // the picture's own size, upright
    int depth = 0; // bits per pixel: 8 grey, 24 colour, 32 colour with transparency
    QString error; // why it could not be read
};

class ThumbPool : public QObject {
    Q_OBJECT
public:
    // fit: the picture is scaled to fit within the size asked for (thumbnails);
    // cover: it is decoded at the smallest size that still covers it (previews).
    enum class Scale { Fit, Cover };

    explicit ThumbPool(int threads, QObject* parent = nullptr);
    ~ThumbPool() override;

    // True with the picture and facts when a decoded picture of this file at this size
    // is in the cache. An empty size stands for the picture at its own size.
    bool Find(const QString& file, QSize size, QImage* image, PictureFacts* facts = nullptr);
    // Queues the decoding unless it is cached or already on its way; Ready follows.
    // Requests are served newest first, so what the user looks at now comes first.
    void Request(const QString& file, QSize size, Scale scale);
    // Drops every cached picture of the file (its content changed); requests under way
    // for it are delivered as if made after the change.
    void Forget(const QString& file);
    // Drops the requests that have not started yet.
    void CancelPending();
    // Waits until nothing is decoding (for tests and the benchmark).
    void WaitIdle();

    int ThreadCount() const { return pool_.maxThreadCount(); }

signals:
    void Ready(const QString& file, QSize size, const QImage& image, const PictureFacts& facts);

private:
    struct Entry {
        QImage image;
        PictureFacts facts;
    };
    static QString Key(const QString& file, QSize size);
    void Deliver(const QString& file, QSize size, int generation, const QImage& image,
                 const PictureFacts& facts);

    QThreadPool pool_;
    QCache<QString, Entry> cache_;
    QHash<QString, int> inFlight_;   // key -> generation asked for
    QHash<QString, int> generation_; // bumped by Forget
    int priority_ = 0;
};
