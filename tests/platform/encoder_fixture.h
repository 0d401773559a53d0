#pragma once
// Helpers of the encoder tests: a scripted video and audio source reached through one
// global (the encoder's callbacks carry no context value), a synthesised music file, and
// ffprobe and ffmpeg as independent readers of what was written.
#include "platform/mcl/mcl_encoder.h"
#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

struct ScriptedSource {
    // What the source does.
    int frames = 12;             // source frames before it reports the end
    std::map<int, double> holds; // frame number -> rate given just before its picture
    int abortAtFrame = -1;       // MclAbort from inside the video callback
    int abortAtProgress = -1;    // MclAbort from inside the progress callback
    int abortAtTurn = -1;        // MclAbort from the n-th (from 0) report of kind 2
    int throwAtFrame = -1;       // the video callback throws
    int renderStep = 1;          // a new picture on multiples of it; the same one again between
    bool caption = false;        // the pictures differ in a band of rows only (CaptionPicture)
    QStringList music;           // named in turn, from the first again after the last
    // What it saw.
    std::vector<int> frameNumbers;
    std::vector<std::pair<int, int>> progress; // kind, number
    std::vector<int> written;                  // frames in the movie at each report
    int turns = 0;                             // reports of kind 2
    int musicRequests = 0;
    int audioBlocks = 0;

    HMCLENC encoder = nullptr;
    HMCLIMG picture = nullptr;
    QSize size;
};

inline ScriptedSource* CurrentSource = nullptr;

// A picture that changes with every frame: a bar sweeping over a colour ramp.
inline QImage TestPicture(QSize size, int frameNumber) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((frameNumber * 7) % 360, 160, 200));
    QPainter p(&image);
    const int w = std::max(8, size.width() / 8);
    p.fillRect((frameNumber * 13) % std::max(1, size.width() - w), 0, w, size.height(), Qt::white);
    p.fillRect(0, size.height() / 3, size.width(), size.height() / 3, QColor(20, 40, 120));
    return image;
}

// The first test picture with a caption sliding along its lower part: the pictures differ
// from each other in that band of rows only.
inline QImage CaptionPicture(QSize size, int frameNumber) {
    QImage image = TestPicture(size, 0);
    QPainter p(&image);
    const int w = std::max(8, size.width() / 6);
    p.fillRect((frameNumber * 11) % std::max(1, size.width() - w), size.height() * 3 / 4, w, size.height() / 10,
               QColor(250, 220, 40));
    return image;
}

inline void ScriptedVideo(HMCLSOURCE source, int frameNumber) {
    ScriptedSource& s = *CurrentSource;
    s.frameNumbers.push_back(frameNumber);
    if (frameNumber == s.abortAtFrame)
        MclAbort(s.encoder);
    if (frameNumber == s.throwAtFrame)
        throw std::runtime_error("the album disappeared");
    if (frameNumber >= s.frames) {
        MclSourceFinished(s.encoder);
        return;
    }
    if (auto hold = s.holds.find(frameNumber); hold != s.holds.end())
        MclSourceSetFrameRate(s.encoder, hold->second);
    if (frameNumber % std::max(1, s.renderStep) == 0 || frameNumber == 0)
        MclDIBToImg(s.picture, s.caption ? CaptionPicture(s.size, frameNumber) : TestPicture(s.size, frameNumber));
    MclSourceSetImage(source, s.picture);
}

inline void ScriptedAudio(int request, int) {
    ScriptedSource& s = *CurrentSource;
    ++s.musicRequests;
    if (!s.music.isEmpty())
        MclSourceSetFile(s.encoder, s.music[request % s.music.size()]);
}

inline void CountingAudioFunc(float*, int frames, int channels) {
    if (frames > 0 && channels == 2)
        ++CurrentSource->audioBlocks;
}

inline void ScriptedProgress(int, int kind, int number, int writtenFrames) {
    ScriptedSource& s = *CurrentSource;
    s.progress.emplace_back(kind, number);
    s.written.push_back(writtenFrames);
    if (kind == MclProgressFrames && number == s.abortAtProgress)
        MclAbort(s.encoder);
    if (kind == MclProgressWorking && s.turns++ == s.abortAtTurn)
        MclAbort(s.encoder);
}

struct EncodeJob {
    int preset = MclPresetVcd;
    int tv = MclTvPal;
    int aspect = MclAspect4x3;
    QSize format; // MclVideoSetFormat when valid
};

struct EncodeResult {
    int rc = -1;
    QString error;
    QStringList messages;
};

// Runs one conversion of the scripted source into path.
inline EncodeResult Encode(ScriptedSource& source, const EncodeJob& job, const QString& path) {
    EncodeResult result;
    source.encoder = MclCreate();
    source.picture = MclImgCreate();
    CurrentSource = &source;
    MclVideoSetFileName(source.encoder, path);
    MclAudioSetFileName(source.encoder, path);
    MclSetFormatPreset(source.encoder, job.preset, job.tv);
    MclVideoSetAspectRatio(source.encoder, job.aspect);
    if (job.format.isValid())
        MclVideoSetFormat(source.encoder, job.format.width(), job.format.height(), 16);
    int w = 0, h = 0, depth = 0;
    MclVideoGetFormat(source.encoder, &w, &h, &depth);
    source.size = QSize(w, h);
    MclAssignVideoSource(source.encoder, ScriptedVideo);
    MclAssignAudioSource(source.encoder, ScriptedAudio);
    MclAssignAudioFunc(source.encoder, CountingAudioFunc);
    MclAssignProgress(source.encoder, ScriptedProgress);
    result.rc = MclConvert(source.encoder);
    result.error = MclGetLastError(source.encoder);
    result.messages = MclGetMessages(source.encoder);
    MclFree(source.encoder);
    MclImgFree(source.picture);
    source.encoder = nullptr;
    source.picture = nullptr;
    CurrentSource = nullptr;
    return result;
}

// A mono 16-bit WAV file with a sine tone, at a rate the movie does not use; with
// toHertz, a tone that rises from hertz to toHertz, so that every moment sounds different.
inline void WriteToneWav(const QString& path, double seconds, double hertz = 440.0, int rate = 22050,
                         double toHertz = 0) {
    const int frames = static_cast<int>(seconds * rate);
    const double rise = toHertz > 0 ? (toHertz - hertz) / seconds : 0.0;
    QByteArray pcm;
    pcm.resize(frames * 2);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const auto v = static_cast<qint16>(std::lround(16000.0 * std::sin(2 * M_PI * (hertz + rise * t / 2) * t)));
        pcm[2 * i] = static_cast<char>(v & 0xff);
        pcm[2 * i + 1] = static_cast<char>((v >> 8) & 0xff);
    }
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + pcm.size());
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(pcm.size());
    out.writeRawData(pcm.constData(), pcm.size());
}

// The script the format tests encode, with a 1.5 s tone for music written to toneFile:
// the first picture held 2 s, ten pictures of one frame each, the last held 3 s.
inline ScriptedSource HoldsAndStillScript(const QString& toneFile) {
    WriteToneWav(toneFile, 1.5);
    ScriptedSource source;
    source.frames = 12;
    source.holds = {{0, 0.5}, {11, 1.0 / 3}};
    source.music = {toneFile};
    return source;
}

struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline ToolRun RunTool(const QString& program, const QStringList& args,
                       const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, args);
    ToolRun run;
    if (!process.waitForFinished(120000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

struct ProbedFile {
    QJsonObject video;
    QJsonObject audio;
    QJsonObject format;
};

inline ProbedFile Probe(const QString& path) {
    const ToolRun run =
        RunTool(QStringLiteral("ffprobe"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-count_frames"),
                 QStringLiteral("-show_streams"), QStringLiteral("-show_format"), QStringLiteral("-of"),
                 QStringLiteral("json"), path});
    ProbedFile probed;
    const QJsonObject root = QJsonDocument::fromJson(run.out).object();
    for (const QJsonValue& v : root.value(QStringLiteral("streams")).toArray()) {
        const QJsonObject stream = v.toObject();
        if (stream.value(QStringLiteral("codec_type")).toString() == QStringLiteral("video"))
            probed.video = stream;
        else if (stream.value(QStringLiteral("codec_type")).toString() == QStringLiteral("audio"))
            probed.audio = stream;
    }
    probed.format = root.value(QStringLiteral("format")).toObject();
    return probed;
}

inline double Number(const QJsonObject& o, const char* key) {
    return o.value(QLatin1String(key)).toString().toDouble();
}

// "a:b" of ffprobe as a number.
inline double Ratio(const QJsonObject& o, const char* key) {
    const QStringList parts = o.value(QLatin1String(key)).toString().split(QLatin1Char(':'));
    if (parts.size() != 2 || parts[1].toDouble() == 0)
        return 0;
    return parts[0].toDouble() / parts[1].toDouble();
}

// The file's sound decoded by ffmpeg, mixed to mono at 8000 Hz.
inline std::vector<qint16> DecodeSound(const QString& path) {
    const ToolRun run =
        RunTool(QStringLiteral("ffmpeg"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
                 QStringLiteral("-vn"), QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-ar"),
                 QStringLiteral("8000"), QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-")});
    std::vector<qint16> samples(static_cast<size_t>(run.out.size()) / 2);
    memcpy(samples.data(), run.out.constData(), samples.size() * 2);
    return samples;
}

// Root mean square of samples [from, to) seconds at 8000 Hz.
inline double Loudness(const std::vector<qint16>& samples, double from, double to) {
    const size_t a = static_cast<size_t>(std::max(0.0, from) * 8000);
    const size_t b = std::min(samples.size(), static_cast<size_t>(to * 8000));
    if (b <= a)
        return 0;
    double sum = 0;
    for (size_t i = a; i < b; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(b - a));
}
