#include "platform/mcl/mcl_encoder.h"
#include "platform/mcl/encode_queue.h"
#include "platform/mcl/encoder_preset.h"
#include "platform/mcl/mpeg_writer.h"
#include "platform/mcl/music_feed.h"
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QtDebug>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>

namespace {
// The music fades out over the last seconds of the movie. Sound is encoded this far
// behind the pictures, so that the fade can start before the video source says it ends.
constexpr double FadeSeconds = MusicFeed::FadeSeconds;
// A held picture stays at most this long, whatever rate it was given.
constexpr double MaxHoldSeconds = 3600.0;

// Movie frames a picture lasts when handed over with this hold rate (0 for none).
double HoldLength(double fps, double rate) {
    if (rate > 0.0 && std::isfinite(rate))
        return std::min(fps / rate, MaxHoldSeconds * fps);
    return 1.0;
}
} // namespace

struct MclEncoder {
    QString path;
    EncoderPreset format = *FindEncoderPreset(MclPresetVcd, MclTvNtsc);
    int aspectRatio = MclAspect4x3;
    QSize sourceSize{format.width, format.height};
    QSize outputSize{format.width, format.height};
    int depth = 24;

    MclVideoSourceFunc videoSource = nullptr;
    MclAudioSourceFunc audioSource = nullptr;
    MclAudioFunc audioFunc = nullptr;
    MclProgressFunc progress = nullptr;

    // State of a running conversion.
    bool converting = false;
    bool abortRequested = false;
    bool freeRequested = false;
    bool finished = false;
    double pendingRate = 0.0; // hold for the next picture, 0 for none
    QString namedMusic;
    QString lastError;
    QStringList messages;
};

struct MclSource {
    MclEncoder* encoder = nullptr;
    QImage picture;
    double rate = 0.0;
    bool handed = false;
};

namespace {

// The frame written to the file for the source format: disc formats keep their legal
// size, computer files take the pictures' size (even, as 4:2:0 needs).
QSize OutputSizeFor(const EncoderPreset& format, QSize source) {
    if (format.disc)
        return {format.width, format.height};
    return {(source.width() + 1) & ~1, (source.height() + 1) & ~1};
}

AVRational SampleAspect(const MclEncoder& e) {
    int shape = e.aspectRatio;
    if (e.format.disc) {
        // Discs have no square-pixel shape, and a Video CD is 4:3 only.
        if (shape == MclAspectComputer || e.format.number == MclPresetVcd)
            shape = MclAspect4x3;
    }
    return SampleAspectFor(shape, e.outputSize.width(), e.outputSize.height());
}

// Read rather than set and restored, so that no other thread ever sees a changed mask.
mode_t CurrentUmask() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:"))
                return static_cast<mode_t>(line.mid(6).trimmed().toUInt(nullptr, 8));
        }
    }
    return 022;
}

// The file is written under this name beside the target, then renamed over it.
class PartFile {
public:
    explicit PartFile(const QString& target) {
        const QFileInfo info(target);
        file_.setFileTemplate(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                              QStringLiteral(".XXXXXX.part"));
    }
    bool Create(const QString& target, QString* why) {
        if (!file_.open()) {
            *why = file_.errorString();
            return false;
        }
        file_.close();
        // Temporary files are private to their owner; the movie gets the rights of the
        // file it replaces, or those a new file would get.
        mode_t mode = 0;
        struct stat old {};
        if (::stat(QFile::encodeName(target).constData(), &old) == 0) {
            mode = old.st_mode & 07777;
        } else {
            mode = 0666 & ~CurrentUmask();
        }
        ::chmod(QFile::encodeName(Path()).constData(), mode);
        return true;
    }
    QString Path() const { return file_.fileName(); }
    bool MoveTo(const QString& target, QString* why) {
        if (std::rename(QFile::encodeName(Path()).constData(), QFile::encodeName(target).constData()) != 0) {
            *why = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        file_.setAutoRemove(false);
        return true;
    }

private:
    QTemporaryFile file_;
};

template <typename Call> void Guarded(MclEncoder* e, const char* what, Call call) {
    try {
        call();
    } catch (const std::exception& ex) {
        e->lastError =
            QStringLiteral("The %1 failed: %2").arg(QLatin1String(what), QString::fromUtf8(ex.what()));
        e->abortRequested = true;
    } catch (...) {
        e->lastError = QStringLiteral("The %1 failed.").arg(QLatin1String(what));
        e->abortRequested = true;
    }
}

class Conversion {
public:
    Conversion(MclEncoder* e, const QString& file)
        : e_(e), writer_(e->format, e->outputSize, SampleAspect(*e), file),
          music_(
              writer_.SampleRate(), [this] { return AskMusic(); },
              [this](const QString& note) {
                  e_->messages.append(note);
                  qWarning().noquote() << note;
              }),
          fps_(av_q2d(e->format.frameRate)), sampleRate_(writer_.SampleRate()),
          blockSize_(writer_.AudioBlockSize()), block_(static_cast<size_t>(blockSize_) * 2),
          queue_(writer_, e->outputSize) {
    }

    // Runs the frames; false when aborted or failed (the reason is in lastError).
    bool Run() {
        Report(MclProgressStart, 0);
        music_.Start();
        for (int frameNumber = 0; !e_->abortRequested; ++frameNumber) {
            MclSource source;
            source.encoder = e_;
            Guarded(e_, "video source", [&] { e_->videoSource(&source, frameNumber); });
            if (e_->abortRequested)
                break;
            if (source.handed) {
                // A null picture is shown as black.
                picture_ = source.picture;
                Hold(source.rate, frameNumber);
            } else if (!e_->finished) {
                // Before the first picture, black.
                Hold(0.0, frameNumber);
            }
            if (e_->abortRequested)
                break;
            if (e_->finished)
                break;
            Report(MclProgressFrames, frameNumber + 1);
        }
        if (e_->abortRequested)
            return Aborted();
        if (videoFrames_ == 0) {
            e_->lastError = QStringLiteral("The video source handed over no picture.");
            return false;
        }
        FinishAudio();
        if (e_->abortRequested)
            return Aborted();
        // The last pictures and the end of the file take a while: the caller keeps its turns.
        const int sourceFrames = sourceFramesDone_;
        const bool complete = queue_.Finish([&] {
            Report(MclProgressWorking, sourceFrames);
            return !e_->abortRequested;
        });
        return complete ? true : Aborted();
    }

private:
    bool Aborted() {
        if (e_->lastError.isEmpty())
            e_->lastError = QStringLiteral("The conversion was aborted.");
        return false;
    }

    void Report(int kind, int number) {
        if (e_->progress)
            Guarded(e_, "progress report",
                    [&] { e_->progress(0, kind, number, static_cast<int>(videoFrames_)); });
    }

    QString AskMusic() {
        if (!e_->audioSource || e_->abortRequested)
            return {};
        e_->namedMusic.clear();
        const int used = static_cast<int>(music_.MusicFrames() * 1000 / sampleRate_);
        Guarded(e_, "audio source", [&] { e_->audioSource(musicRequests_, used); });
        ++musicRequests_;
        return e_->abortRequested ? QString() : e_->namedMusic;
    }

    // Writes the current picture for as many frames as its hold lasts. Holds are kept on
    // a running position so that rounding never adds up over a movie. A long hold gives
    // the caller a turn after every further frame: the queue may make it wait for the
    // encoding of each.
    void Hold(double rate, int frameNumber) {
        position_ += HoldLength(fps_, rate);
        const long long end = std::llround(position_);
        while (videoFrames_ < end && !e_->abortRequested) {
            queue_.PushVideo(picture_);
            ++videoFrames_;
            KeepAudioBehind();
            if (videoFrames_ < end && !e_->abortRequested)
                Report(MclProgressWorking, frameNumber);
        }
        sourceFramesDone_ = frameNumber + 1;
    }

    void KeepAudioBehind() {
        const double seconds = videoFrames_ / fps_ - FadeSeconds;
        const long long target = static_cast<long long>(seconds * sampleRate_);
        while (audioFrames_ + blockSize_ <= target && !e_->abortRequested)
            WriteAudioBlock(-1, 0);
    }

    // One block of music; from fadeStart on it fades to silence at total.
    void WriteAudioBlock(long long fadeStart, long long total) {
        const int frames = blockSize_;
        music_.Read(block_.data(), frames);
        if (e_->audioFunc)
            Guarded(e_, "audio function", [&] { e_->audioFunc(block_.data(), frames, 2); });
        if (fadeStart >= 0)
            MusicFeed::FadeOut(block_.data(), frames, audioFrames_, fadeStart, total);
        queue_.PushAudio(block_.data(), static_cast<int>(block_.size()));
        audioFrames_ += frames;
    }

    void FinishAudio() {
        const long long total =
            av_rescale(videoFrames_, sampleRate_ * static_cast<long long>(e_->format.frameRate.den),
                       e_->format.frameRate.num);
        const long long fadeStart = MusicFeed::FadeStart(total, sampleRate_);
        while (audioFrames_ < total && !e_->abortRequested)
            WriteAudioBlock(std::min(fadeStart, audioFrames_), total);
    }

    MclEncoder* e_;
    MpegWriter writer_;
    QImage picture_; // the one shown now
    MusicFeed music_;
    double fps_;
    int sampleRate_;
    int blockSize_;
    double position_ = 0.0;
    int musicRequests_ = 0;
    int sourceFramesDone_ = 0;
    // What was handed to the encoding thread so far; the calling thread paces itself by it.
    long long videoFrames_ = 0;
    long long audioFrames_ = 0;
    std::vector<float> block_;
    // Last, so that its thread stops before the writer goes.
    EncodeQueue queue_;
};

int Fail(MclEncoder* e, const QString& why) {
    e->lastError = why;
    return -1;
}

} // namespace

HMCLENC MclCreate() {
    // FFmpeg's notes about the music files it probes are noise to the user; errors stay.
    static const bool quiet = [] {
        if (av_log_get_level() > AV_LOG_ERROR)
            av_log_set_level(AV_LOG_ERROR);
        return true;
    }();
    (void)quiet;
    return new MclEncoder;
}

void MclFree(HMCLENC encoder) {
    if (!encoder)
        return;
    if (encoder->converting) {
        encoder->freeRequested = true;
        encoder->abortRequested = true;
        return;
    }
    delete encoder;
}

void MclVideoSetFileName(HMCLENC encoder, const QString& path) {
    if (encoder)
        encoder->path = path;
}

void MclAudioSetFileName(HMCLENC encoder, const QString& path) {
    if (encoder)
        encoder->path = path;
}

int MclSetFormatPreset(HMCLENC encoder, int preset, int tvStandard) {
    if (!encoder)
        return -1;
    if (encoder->converting)
        return Fail(encoder, QStringLiteral("The format cannot change during a conversion."));
    const auto format = FindEncoderPreset(preset, tvStandard);
    if (!format)
        return Fail(
            encoder,
            QStringLiteral("Unknown output format %1 for TV standard %2.").arg(preset).arg(tvStandard));
    if (const QString missing = MissingVideoEncoder(*format); !missing.isEmpty())
        return Fail(encoder, missing);
    encoder->format = *format;
    encoder->sourceSize = {format->width, format->height};
    encoder->outputSize = OutputSizeFor(*format, encoder->sourceSize);
    encoder->lastError.clear();
    return 0;
}

int MclVideoSetAspectRatio(HMCLENC encoder, int aspectRatio) {
    if (!encoder)
        return -1;
    if (encoder->converting)
        return Fail(encoder, QStringLiteral("The format cannot change during a conversion."));
    if (aspectRatio < MclAspectComputer || aspectRatio > MclAspect16x9)
        return Fail(encoder, QStringLiteral("Unknown aspect ratio %1.").arg(aspectRatio));
    encoder->aspectRatio = aspectRatio;
    encoder->lastError.clear();
    return 0;
}

int MclVideoSetFormat(HMCLENC encoder, int width, int height, int depth) {
    if (!encoder)
        return -1;
    if (encoder->converting)
        return Fail(encoder, QStringLiteral("The format cannot change during a conversion."));
    // MPEG-1 cannot describe a side over 4095 pixels.
    if (width < 16 || height < 16 || width > 4095 || height > 4095 || (depth != 16 && depth != 24))
        return Fail(
            encoder,
            QStringLiteral("Unusable frame format %1x%2 at depth %3.").arg(width).arg(height).arg(depth));
    encoder->sourceSize = {width, height};
    encoder->outputSize = OutputSizeFor(encoder->format, encoder->sourceSize);
    encoder->depth = depth;
    encoder->lastError.clear();
    return 0;
}

double MclVideoGetFrameRate(HMCLENC encoder) {
    return encoder ? av_q2d(encoder->format.frameRate) : 0.0;
}

void MclVideoGetFormat(HMCLENC encoder, int* width, int* height, int* depth) {
    if (width)
        *width = encoder ? encoder->sourceSize.width() : 0;
    if (height)
        *height = encoder ? encoder->sourceSize.height() : 0;
    if (depth)
        *depth = encoder ? encoder->depth : 0;
}

double MclVideoGetPixelAspect(HMCLENC encoder) {
    if (!encoder || encoder->sourceSize.isEmpty() || encoder->outputSize.isEmpty())
        return 1.0;
    // The source picture fills the shown frame: its pixels take the frame's shape over
    // its own number of pixels.
    const AVRational sar = SampleAspect(*encoder);
    const double shown = double(encoder->outputSize.width()) * sar.num / sar.den / encoder->outputSize.height();
    return shown * encoder->sourceSize.height() / encoder->sourceSize.width();
}

void MclAssignVideoSource(HMCLENC encoder, MclVideoSourceFunc callback) {
    if (encoder)
        encoder->videoSource = callback;
}

void MclAssignAudioSource(HMCLENC encoder, MclAudioSourceFunc callback) {
    if (encoder)
        encoder->audioSource = callback;
}

void MclAssignAudioFunc(HMCLENC encoder, MclAudioFunc callback) {
    if (encoder)
        encoder->audioFunc = callback;
}

void MclAssignProgress(HMCLENC encoder, MclProgressFunc callback) {
    if (encoder)
        encoder->progress = callback;
}

void MclSourceSetImage(HMCLSOURCE source, HMCLIMG image) {
    const QImage* picture = MclImgData(image);
    if (!source || !picture)
        return;
    // A shallow copy: should the caller draw on its picture before returning, Qt gives
    // the caller a new buffer and this one keeps what was handed over.
    source->picture = *picture;
    source->handed = true;
    source->rate = source->encoder ? source->encoder->pendingRate : 0.0;
    if (source->encoder)
        source->encoder->pendingRate = 0.0;
}

void MclSourceSetFrameRate(HMCLENC encoder, double rate) {
    if (encoder && rate > 0.0 && std::isfinite(rate))
        encoder->pendingRate = rate;
}

void MclSourceFinished(HMCLENC encoder) {
    if (encoder)
        encoder->finished = true;
}

void MclSourceSetFile(HMCLENC encoder, const QString& path) {
    if (encoder)
        encoder->namedMusic = path;
}

HMCLSOURCE MclSinkCreate(HMCLENC encoder) {
    if (!encoder)
        return nullptr;
    encoder->finished = false;
    encoder->pendingRate = 0.0;
    auto* sink = new MclSource;
    sink->encoder = encoder;
    return sink;
}

void MclSinkFree(HMCLSOURCE sink) {
    delete sink;
}

void MclSinkClear(HMCLSOURCE sink) {
    if (!sink)
        return;
    sink->picture = QImage();
    sink->handed = false;
    sink->rate = 0.0;
}

bool MclSinkFinished(HMCLSOURCE sink) {
    return sink && sink->encoder && sink->encoder->finished;
}

QImage MclSourcePicture(HMCLSOURCE source) {
    return source && source->handed ? source->picture : QImage();
}

double MclSourceFrames(HMCLSOURCE source) {
    if (!source || !source->encoder)
        return 1.0;
    return HoldLength(av_q2d(source->encoder->format.frameRate), source->handed ? source->rate : 0.0);
}

QString MclTakeNamedMusic(HMCLENC encoder) {
    if (!encoder)
        return {};
    QString named = encoder->namedMusic;
    encoder->namedMusic.clear();
    return named;
}

int MclConvert(HMCLENC encoder) {
    if (!encoder)
        return -1;
    if (encoder->converting)
        return Fail(encoder, QStringLiteral("A conversion is already running."));
    encoder->lastError.clear();
    encoder->messages.clear();
    encoder->abortRequested = false;
    encoder->finished = false;
    encoder->pendingRate = 0.0;
    if (!encoder->videoSource)
        return Fail(encoder, QStringLiteral("No video source is assigned."));
    if (encoder->path.isEmpty())
        return Fail(encoder, QStringLiteral("No movie file name is set."));
    const QString target = encoder->path;
    const QFileInfo info(target);
    if (info.isDir())
        return Fail(encoder, QStringLiteral("Cannot write the movie file %1: it is a folder.").arg(target));
    if (info.exists() && !info.isWritable())
        return Fail(encoder,
                    QStringLiteral("Cannot write the movie file %1: it is write-protected.").arg(target));
    PartFile part(target);
    QString why;
    if (!part.Create(target, &why))
        return Fail(encoder, QStringLiteral("Cannot write the movie file %1: %2").arg(target, why));

    encoder->converting = true;
    bool ok = false;
    try {
        Conversion conversion(encoder, part.Path());
        ok = conversion.Run();
    } catch (const std::exception& ex) {
        encoder->lastError = QString::fromUtf8(ex.what());
    } catch (...) {
        encoder->lastError = QStringLiteral("The conversion failed.");
    }
    encoder->converting = false;
    if (ok && !encoder->freeRequested && !part.MoveTo(target, &why)) {
        encoder->lastError = QStringLiteral("Cannot write the movie file %1: %2").arg(target, why);
        ok = false;
    }
    if (encoder->freeRequested) {
        delete encoder;
        return -1;
    }
    return ok ? 0 : -1;
}

void MclAbort(HMCLENC encoder) {
    if (encoder && encoder->converting)
        encoder->abortRequested = true;
}

QString MclGetLastError(HMCLENC encoder) {
    return encoder ? encoder->lastError : QString();
}

QStringList MclGetMessages(HMCLENC encoder) {
    return encoder ? encoder->messages : QStringList();
}
