#pragma once
// One export from its checks to its movie file and chapters, on a worker thread of its
// own. The caller fills in a request, asks Check, then Start, and watches: the job
// reports through the UI ports it is given (called only from its thread; the desktop
// program's adapters hand each change to the window at a bounded rate), and Abort sets
// a flag the job polls. The outcome is read once Finished answers true.
//
// A player (the preview) asks the same request for its frames and sound (PlayerFrames),
// so it shows and plays what the export makes.
#include "export/export_request.h"
#include "movie/movie_request.h"
#include "platform/ui_ports.h"
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TMovieFrames;

// The controls the job reports to; any may be null. Its abort button is not used: the
// job stops on Abort's flag.
using ExportPorts = MoviePorts;

struct ExportOutcome {
    enum class Result {
        NotRun,
        Made,    // the movie file is complete (and its chapter list, for a DVD)
        Refused, // the album or template check failed: nothing was made
        Failed,  // the movie could not be written
        Aborted, // the user stopped it; nothing is left
    };
    Result result = Result::NotRun;
    // Why it was refused or failed, beyond the caller's own text; empty when unknown.
    QString error;
    // What the user may want to read: photos shown as a placeholder, music that broke and
    // was replaced.
    QStringList notes;
    long long movieFrames = 0;
    std::vector<double> chapters;
    std::uint32_t seed = 0;
    // The total bar's position when the movie was done: a burn goes on from there.
    int totalBarAfterMovie = 0;
};

class TExportJob {
public:
    explicit TExportJob(ExportRequest request);
    // An export still running is stopped and waited for.
    ~TExportJob();
    TExportJob(const TExportJob&) = delete;
    TExportJob& operator=(const TExportJob&) = delete;

    const ExportRequest& Request() const { return request_; }

    // The checks before any work, on the caller's thread: an album and a template, music
    // that plays, a disc the movie can fit, and room in every folder the export writes to
    // (the movie file, a DVD's work folder, a disc image's folder). Empty when the export
    // may start; otherwise the text for the user, with what to do.
    QString Check();
    // The movie's estimated size in bytes, as the checks used it.
    std::int64_t EstimatedBytes() const;

    // Starts the movie on the job's thread. Finished (called on that thread at the end)
    // may hand the news to the caller's thread.
    void Start(const ExportPorts& ports, std::function<void()> finished = {});
    // Makes the movie on the calling thread (what the job's thread runs).
    void Run(const ExportPorts& ports);
    // Asks the job to stop; safe from any thread. A job not yet started does not start.
    void Abort();
    bool AbortAsked() const { return abort_.load(); }
    bool Finished() const;
    // Waits for the job's thread up to ms milliseconds (negative: without limit); true
    // when it has finished.
    bool Wait(int ms = -1);
    // Valid once Finished.
    const ExportOutcome& Outcome() const { return outcome_; }

    // The movie's pictures and sound for a player, as this request makes them.
    std::unique_ptr<TMovieFrames> PlayerFrames(std::uint32_t seed) const { return PlayerFramesFor(request_, seed); }
    static std::unique_ptr<TMovieFrames> PlayerFramesFor(const ExportRequest& request, std::uint32_t seed);

private:
    ExportRequest request_;
    ExportOutcome outcome_;
    std::atomic<bool> abort_{false};
    mutable std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    bool started_ = false;
    std::thread thread_;
};
