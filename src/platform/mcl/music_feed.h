#pragma once
// The sound track of a conversion: music files, one after another as the caller names
// them, decoded and resampled to interleaved float stereo at the movie's rate. Files that
// cannot be read are skipped with a note; when no music is named, the rest is silence.
#include "platform/mcl/ffmpeg_handles.h"
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <vector>

class MusicFeed {
public:
    // Names the next music file; an empty name means no more music.
    using NextFile = std::function<QString()>;
    using Note = std::function<void(const QString&)>;

    // A movie's music fades out over its last seconds.
    static constexpr double FadeSeconds = 3.0;

    MusicFeed(int sampleRate, NextFile nextFile, Note note);

    // Whether the file holds sound FFmpeg decodes, and how long it plays (seconds; 0
    // when the file does not say). False with the reason otherwise.
    static bool Probe(const QString& path, double* seconds, QString* why);

    // Where the fade of a sound track of total frames begins.
    static long long FadeStart(long long total, int sampleRate);
    // Fades a block of interleaved stereo samples whose first frame is frame `first` of
    // the track: full before fadeStart, falling to silence at total, silent after.
    static void FadeOut(float* samples, int frames, long long first, long long fadeStart, long long total);

    // Music files' lengths in frames at the feed's rate, by path, as SeekTo measured them.
    using Lengths = QHash<QString, long long>;

    // Asks for the first file.
    void Start();
    // Before the first Read: goes to frame `frame` of the track, naming the files as
    // reading up to there would, without decoding what lies before it. Files wholly
    // before it are measured by their packets (kept in `lengths` when given, for the
    // next feed over the same music; files this feed then decodes whole put their exact
    // length there); the file it falls in is sought. A file that gives no length or
    // cannot seek is decoded up to the point instead. `stopped`, when given, is asked
    // between steps: once it says so the feed goes no further.
    void SeekTo(long long frame, Lengths* lengths = nullptr, const std::function<bool()>& stopped = {});
    // Fills frames x 2 interleaved samples; silence where no music is left.
    void Read(float* out, int frames);
    // Frames of music (not silence) taken from the files so far: a file that adds none
    // gave no sound.
    long long MusicFrames() const { return musicFrames_; }

private:
    void OpenNext();
    void OpenNamed(const QString& path);
    bool Open(const QString& path, QString* why);
    void DecodeSome();
    void EndCurrent();
    long long MeasureCurrent() const;
    bool SeekInCurrent(long long frame);
    void Write(const float* samples, int frames);
    void Resample(const AVFrame* frame);
    void CloseCurrent();

    int sampleRate_;
    NextFile nextFile_;
    Note note_;
    ffmpeg::AudioFifo fifo_;
    ffmpeg::Input input_;
    ffmpeg::CodecContext decoder_;
    ffmpeg::Resampler resampler_;
    ffmpeg::Packet packet_;
    ffmpeg::Frame frame_;
    int streamIndex_ = -1;
    int resamplerFormat_ = -1;
    int resamplerRate_ = 0;
    int resamplerChannels_ = 0;
    std::vector<float> scratch_;
    QString currentPath_;
    long long currentFrames_ = 0;
    long long musicFrames_ = 0;
    int emptyInARow_ = 0;
    // After a seek in a file: the frame of the file wanted next (-1 when none is).
    long long seekFrame_ = -1;
    // Frames the resampler gives that lie before the point sought.
    long long drop_ = 0;
    // Whether the current file is decoded from its start; where lengths are kept.
    bool wholeFile_ = false;
    Lengths* lengths_ = nullptr;
    bool silent_ = false;
    QSet<QString> reported_;
};
