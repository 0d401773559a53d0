#include "ui/main_window/thumb_pool.h"
#include "platform/picture/picture_reader.h"
#include <QFileInfo>
#include <QPointer>
#include <climits>

namespace {
// Decoded pictures kept for the screen; thumbnails are small, previews large, so the
// cache is measured in bytes.
constexpr qsizetype kCacheBytes = 96 * 1024 * 1024;

int DepthOf(const QImage& image) {
    if (image.isGrayscale() && image.format() == QImage::Format_Grayscale8)
        return 8;
    return image.hasAlphaChannel() ? 32 : 24;
}

// Runs on a worker thread: nothing here touches a widget.
void Decode(const QString& file, QSize size, ThumbPool::Scale scale, QImage* image, PictureFacts* facts) {
    const PictureInfo info = ReadPictureInfo(file);
    if (!info.ok) {
        facts->error = info.error.isEmpty() ? QStringLiteral("not a picture") : info.error;
        return;
    }
    QString error;
    QImage picture = ReadPicture(file, size, &error);
    if (picture.isNull()) {
        facts->error = error.isEmpty() ? QStringLiteral("the picture could not be decoded") : error;
        return;
    }
    facts->ok = true;
    facts->size = info.size;
    facts->depth = DepthOf(picture);
    if (scale == ThumbPool::Scale::Fit && size.isValid() &&
        (picture.width() > size.width() || picture.height() > size.height()))
        picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    *image = std::move(picture);
}
} // namespace

ThumbPool::ThumbPool(int threads, QObject* parent) : QObject(parent) {
    pool_.setMaxThreadCount(qMax(1, threads));
    pool_.setExpiryTimeout(5000);
    cache_.setMaxCost(kCacheBytes);
}

ThumbPool::~ThumbPool() {
    pool_.clear();
    pool_.waitForDone();
}

QString ThumbPool::Key(const QString& file, QSize size) {
    return QString::number(size.width()) + QLatin1Char('x') + QString::number(size.height()) +
           QLatin1Char('|') + file;
}

bool ThumbPool::Find(const QString& file, QSize size, QImage* image, PictureFacts* facts) {
    const Entry* entry = cache_.object(Key(file, size));
    if (!entry)
        return false;
    if (image)
        *image = entry->image;
    if (facts)
        *facts = entry->facts;
    return true;
}

void ThumbPool::Request(const QString& file, QSize size, Scale scale) {
    const QString key = Key(file, size);
    if (cache_.contains(key) || inFlight_.contains(key))
        return;
    const int generation = generation_.value(file);
    inFlight_.insert(key, generation);
    QPointer<ThumbPool> self(this);
    // Later requests get a higher priority: the newest wish of the user comes first.
    priority_ = priority_ == INT_MAX ? 0 : priority_ + 1;
    pool_.start(
        [self, file, size, scale, generation] {
            QImage image;
            PictureFacts facts;
            Decode(file, size, scale, &image, &facts);
            // The pool waits for its workers before the object goes, so self is alive
            // here; the queued call is dropped if it has gone by the time it runs.
            QMetaObject::invokeMethod(
                self.data(),
                [self, file, size, generation, image, facts] {
                    if (self)
                        self->Deliver(file, size, generation, image, facts);
                },
                Qt::QueuedConnection);
        },
        priority_);
}

void ThumbPool::Deliver(const QString& file, QSize size, int generation, const QImage& image,
                        const PictureFacts& facts) {
    const QString key = Key(file, size);
    if (generation != generation_.value(file))
        return; // the file changed while it was decoded; a newer request stands
    inFlight_.remove(key);
    const qsizetype cost = qMax<qsizetype>(1, image.sizeInBytes());
    if (cost <= cache_.maxCost())
        cache_.insert(key, new Entry{image, facts}, cost);
    emit Ready(file, size, image, facts);
}

void ThumbPool::Forget(const QString& file) {
    generation_[file] += 1;
    const QString tail = QLatin1Char('|') + file;
    const QList<QString> keys = cache_.keys();
    for (const QString& key : keys)
        if (key.endsWith(tail))
            cache_.remove(key);
    // Requests under way will be dropped on arrival; let them be asked again.
    for (auto it = inFlight_.begin(); it != inFlight_.end();)
        it = it.key().endsWith(tail) ? inFlight_.erase(it) : std::next(it);
}

void ThumbPool::CancelPending() {
    pool_.clear();
    // What was cleared never arrives; what is running still does and is cached.
    inFlight_.clear();
}

void ThumbPool::WaitIdle() {
    pool_.waitForDone();
}
