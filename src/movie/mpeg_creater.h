#pragma once
// Turns one album and one template into one MPEG movie: sets up the media library's
// encoder, feeds it frame by frame from the timeline (movie_timeline.h) and with the
// music (movie_sound.h), and reports progress through the UI ports it is given.
#include "movie/movie_output.h"
#include "movie/movie_request.h"
#include "movie/movie_sound.h"
#include "movie/movie_timeline.h"
#include "movie/soundtrack.h"
#include <QString>
#include <QStringList>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TAlbum;
class TTemplet;

// How a question reaches the user: (message, button set, icon) -> answer code. The
// desktop program plugs its confirmation dialog in here; the command-line exporter
// answers on the user's behalf. Without a handler every question is answered Yes.
using MovieEnquireHandler = std::function<int(const QString& message, int buttonSet, int icon)>;
// Installs a handler for every creator and returns the previous one.
MovieEnquireHandler SetMovieEnquireHandler(MovieEnquireHandler handler);

class TMpegCreater {
public:
    // Answer codes and the question's look, as the confirmation dialog knows them.
    static constexpr int EnquireYesNo = 2;
    static constexpr int EnquireQuestionIcon = 1;
    static constexpr int AnswerYes = 3;

    TMpegCreater();
    ~TMpegCreater();
    TMpegCreater(const TMpegCreater&) = delete;
    TMpegCreater& operator=(const TMpegCreater&) = delete;

    // What the movie is made of and where it reports; read by Prepare and everything after.
    void Configure(const MovieRequest& settings);
    const MovieRequest& Request() const { return settings_; }

    // Set-up of the controls, the encoder and the template. A template or encoder
    // setting that cannot be used is remembered; Check then fails with its reason.
    void Prepare();
    // Whether every photo file exists, and every music file of the template when no
    // music of the album's (or of this export) plays in its place, and Prepare
    // succeeded; estimates the photos' share of the total frames.
    bool Check();
    // Runs the conversion; true when the movie was written completely to the output file.
    bool MakeMovie();
    // The frame composition without the encoder, for a player: BeginFrames sets up the
    // timeline at its start (after Prepare), then each VideoSource call with a frame sink
    // (MclSinkCreate) composes the next picture; EndFrames frees the work pictures.
    void BeginFrames();
    void EndFrames();
    // The abort button's handler: asks, and on Yes stops the conversion; a Yes before the
    // conversion starts keeps it from starting. Answers whether the user chose to stop.
    bool AskAbort();
    // Whether the user chose to stop this export.
    bool AbortAsked() const { return abortAsked_; }
    // Whether the stop flag is raised; the first time it is seen, the conversion is stopped.
    bool StopRequested();

    // Encoder callbacks (reached through CurrentCreater).
    void VideoSource(HMCLSOURCE source, int frameNumber);
    void AudioSource(int request, int usedMilliseconds);
    void AudioFunction(float* samples, int frames, int channels);
    void ProgressReport(int reserved, int kind, int number, int writtenFrames);

    HMCLENC Encoder() const { return encoder_; }
    // The encoder's frames, as Prepare (and Check) read them.
    const MovieFormat& Format() const { return format_; }
    double FrameRate() const { return format_.frameRate; }
    // The frame composition: where the timeline stands, and the pictures it composes.
    const TMovieTimeline& Timeline() const { return timeline_; }
    TMovieTimeline& Timeline() { return timeline_; }

    // Where the cover and each photo begin in the movie written last, in seconds: 0 for
    // the cover, then the first frame of each photo's transition.
    const std::vector<double>& ChapterSeconds() const { return timeline_.ChapterSeconds(); }
    // The frames of the movie written last, each held picture at its length: what a
    // player counts, unlike the progress reports' frame numbers.
    long long MovieFrames() const { return std::llround(timeline_.MovieFrames()); }

    // Why Check or MakeMovie failed, beyond the missing file or the encoder's answer;
    // empty when nothing is known.
    QString LastError() const { return lastError_; }
    // Notes of the last conversion that the user may want to read: photos shown as a
    // placeholder, music the encoder skipped.
    QStringList Notes() const { return notes_; }
    // The movie's music as it starts (after Prepare): the album's, or the export's own
    // music, and the loaded template's. A preview plays it as the movie does.
    TSoundtrack Soundtrack() const;
    // The template the movie is made from: the copy Prepare loaded; null before.
    const TTemplet* LoadedTemplet() const { return templet_; }

private:
    void SetLabel(ILabelPort* label, const QString& text);
    void SetBar(IProgressBarPort* bar, int position);
    void AddToStepBar(int amount);
    void AddToTotalBar(double fraction);
    void ShowInPreview(HMCLIMG image);
    // Loads the movie's own copy of the template and fits it to the frames; a reason it
    // cannot be used is added to *refused.
    void LoadTemplet(QStringList* refused);

    HMCLENC encoder_ = nullptr;
    MovieRequest settings_;
    MovieFormat format_;
    QStringList notes_;
    // The movie's own copy of the template (see MovieRequest::templet).
    std::unique_ptr<TTemplet> ownTemplet_;
    TTemplet* templet_ = nullptr;
    TMovieTimeline timeline_;
    TMovieSound sound_;

    int totalStart_ = 0;
    int stepPercent_ = 0;
    double totalFrames_ = 0;
    int previewCount_ = 0;
    bool prepared_ = false;
    bool abortAsked_ = false;
    QString lastError_;
};

// The creator that converts now. The encoder's callbacks carry no context value and
// reach their creator through it.
extern TMpegCreater* CurrentCreater;
