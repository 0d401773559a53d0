#include "platform/picture/picture_reader.h"
#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QCoreApplication>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

namespace {
bool SwapsSides(QImageIOHandler::Transformations t) {
    return t & QImageIOHandler::TransformationRotate90;
}

PictureInfo Info(QImageReader& reader) {
    PictureInfo info;
    reader.setAutoTransform(true);
    if (!reader.canRead()) {
        info.error = reader.errorString();
        return info;
    }
    QSize size = reader.size();
    if (!size.isValid()) {
        info.error = QStringLiteral("unknown picture size");
        return info;
    }
    info.transformation = reader.transformation();
    if (SwapsSides(info.transformation))
        size.transpose();
    info.ok = true;
    info.size = size;
    info.format = reader.format();
    return info;
}

QImage Read(QImageReader& reader, QSize coverHint, QString* error) {
    reader.setAutoTransform(true);
    if (coverHint.isValid() && !coverHint.isEmpty()) {
        QSize stored = reader.size(); // before orientation
        if (stored.isValid() && !stored.isEmpty()) {
            QSize hint = coverHint;
            if (SwapsSides(reader.transformation()))
                hint.transpose();
            const double scale =
                std::max(double(hint.width()) / stored.width(), double(hint.height()) / stored.height());
            if (scale < 1.0) {
                const int w = std::max(1, int(std::ceil(stored.width() * scale)));
                const int h = std::max(1, int(std::ceil(stored.height() * scale)));
                reader.setScaledSize(QSize(w, h));
            }
        }
    }
    QImage image = reader.read();
    if (image.isNull() && error)
        *error = reader.errorString();
    return image;
}
} // namespace

PictureInfo ReadPictureInfo(const QString& fileName) {
    QImageReader reader(fileName);
    return Info(reader);
}

PictureInfo ReadPictureInfoFromData(const QByteArray& data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return Info(reader);
}

namespace {
struct Decoded {
    QImage image;
    QString error;
};

// What identifies one reading: the file as it is now, and the hint.
struct ReadKey {
    QString file;
    QSize hint;
    qint64 size = -1;
    QDateTime modified;
    bool operator==(const ReadKey&) const = default;
};

ReadKey KeyOf(const QString& fileName, QSize coverHint) {
    const QFileInfo info(fileName);
    return {fileName, coverHint, info.size(), info.lastModified()};
}

Decoded Decode(const QString& fileName, QSize coverHint) {
    Decoded d;
    QImageReader reader(fileName);
    d.image = Read(reader, coverHint, &d.error);
    return d;
}

// The one picture read ahead, and the worker that reads it. The worker is the reader's
// own, so that a slow decoding never waits behind other work of the program. A decoding
// still under way when the application object goes (an export stopped by Ctrl-C) is
// waited for then: it scales with Qt's shared pool, which is gone by the time the worker
// would be destroyed at exit.
struct Ahead {
    std::mutex mutex;
    ReadKey key;
    std::shared_future<Decoded> result;
};

Ahead& TheAhead() {
    static Ahead ahead;
    return ahead;
}

// One thread that runs the decodings handed to it one after another, and ends after a
// few seconds without work. Its hand-overs are the standard library's own, so that a
// thread checker sees every one of them.
class AheadWorker {
public:
    ~AheadWorker() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }
    void Start(std::function<void()> job) {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        if (!running_) {
            // A thread that ended for want of work has returned, or is about to.
            if (thread_.joinable())
                thread_.join();
            running_ = true;
            thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_one();
    }
    void WaitForDone() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return jobs_.empty() && !busy_; });
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait_for(lock, std::chrono::seconds(5), [&] { return quit_ || !jobs_.empty(); });
            if (jobs_.empty()) {
                running_ = false;
                return;
            }
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
            lock.unlock();
            job();
            lock.lock();
            busy_ = false;
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    std::thread thread_;
    bool running_ = false;
    bool busy_ = false;
    bool quit_ = false;
};

AheadWorker& TheWorker() {
    static AheadWorker worker;
    static const bool once = [] {
        qAddPostRoutine([] { TheWorker().WaitForDone(); });
        return true;
    }();
    (void)once;
    return worker;
}
} // namespace

void ReadPictureAhead(const QString& fileName, QSize coverHint) {
    ReadKey key = KeyOf(fileName, coverHint);
    Ahead& ahead = TheAhead();
    {
        std::lock_guard<std::mutex> lock(ahead.mutex);
        if (ahead.result.valid() && ahead.key == key)
            return;
    }
    auto task = std::make_shared<std::packaged_task<Decoded()>>(
        [fileName, coverHint] { return Decode(fileName, coverHint); });
    std::shared_future<Decoded> result = task->get_future().share();
    {
        std::lock_guard<std::mutex> lock(ahead.mutex);
        ahead.key = std::move(key);
        ahead.result = result;
    }
    TheWorker().Start([task] { (*task)(); });
}

void ForgetPictureAhead() {
    Ahead& ahead = TheAhead();
    std::lock_guard<std::mutex> lock(ahead.mutex);
    ahead.result = {};
    ahead.key = {};
}

QImage ReadPicture(const QString& fileName, QSize coverHint, QString* error) {
    Ahead& ahead = TheAhead();
    std::shared_future<Decoded> result;
    {
        std::lock_guard<std::mutex> lock(ahead.mutex);
        if (ahead.result.valid() && ahead.key.file == fileName && ahead.key.hint == coverHint) {
            if (ahead.key == KeyOf(fileName, coverHint))
                result = ahead.result;
            ahead.result = {};
            ahead.key = {};
        }
    }
    if (result.valid()) {
        const Decoded& d = result.get();
        if (d.image.isNull() && error)
            *error = d.error;
        return d.image;
    }
    QImageReader reader(fileName);
    return Read(reader, coverHint, error);
}

QImage ReadPictureFromData(const QByteArray& data, QSize coverHint, QString* error) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return Read(reader, coverHint, error);
}
