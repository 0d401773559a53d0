#include "export/export_job.h"
#include "app/random.h"
#include "burn/burn_devices.h"
#include "model/album.h"
#include "movie/movie_estimate.h"
#include "movie/movie_frames.h"
#include "movie/mpeg_creater.h"
#include "platform/mcl/music_feed.h"
#include "templet/templet.h"
#include <QFileInfo>

namespace {

// The creator the encoder's callbacks reach, for exactly as long as it converts here.
class CurrentCreaterScope {
public:
    explicit CurrentCreaterScope(TMpegCreater* creater) { CurrentCreater = creater; }
    ~CurrentCreaterScope() { CurrentCreater = nullptr; }
    CurrentCreaterScope(const CurrentCreaterScope&) = delete;
    CurrentCreaterScope& operator=(const CurrentCreaterScope&) = delete;
};

// A template object that names the chosen plug-in: the creator loads its own copy from it.
std::unique_ptr<TTemplet> NamedTemplet(const TempletChoice& choice) {
    auto templet = std::make_unique<TTemplet>(choice.tempFolder);
    templet->LibraryPath = choice.libraryPath;
    templet->Name = choice.name;
    return templet;
}

} // namespace

TExportJob::TExportJob(ExportRequest request) : request_(std::move(request)) {}

TExportJob::~TExportJob() {
    Abort();
    if (thread_.joinable())
        thread_.join();
}

std::int64_t TExportJob::EstimatedBytes() const {
    if (!request_.album)
        return 0;
    const MovieChoice movie = request_.Movie();
    return EstimatedMovieBytes(*request_.album, movie.preset, movie.tvStandard);
}

QString TExportJob::Check() {
    if (!request_.album)
        return QStringLiteral("No album is given.");
    if (!request_.templet.IsSet())
        return QStringLiteral("No template is chosen.");
    // Music named for this export must play: no movie is made with a file that cannot.
    for (const QString& file : request_.music) {
        double seconds = 0;
        QString why;
        if (!MusicFeed::Probe(file, &seconds, &why))
            return QStringLiteral("The music file \"%1\" cannot be played: %2").arg(file, why);
    }
    const OutputFormat& format = request_.Format();
    const std::int64_t estimate = EstimatedBytes();
    const bool disc = request_.forDisc && format.IsDisc();
    if (disc) {
        // A disc the movie surely cannot fit is refused before anything is made.
        if (const QString refusal = DiscSizeRefusal(estimate, format.preset); !refusal.isEmpty())
            return refusal;
    }
    // No movie is started that its folders cannot hold: a DVD is authored in the work
    // folder and its image saved in the image's; a Video CD's or Super Video CD's image
    // is made on the way to its disc.
    const bool dvd = disc && format.disc == DiscKind::Dvd;
    const bool cd = disc && !dvd;
    const QString cdFolder =
        !cd ? QString() : request_.imageFolder.isEmpty() ? TBurnDevices::CdImageFolder() : request_.imageFolder;
    return MovieSpaceProblem(estimate, request_.movieFile, dvd ? request_.workFolder : QString(), cdFolder,
                             dvd ? request_.imageFolder : QString());
}

void TExportJob::Start(const ExportPorts& ports, std::function<void()> finished) {
    if (started_)
        return;
    started_ = true;
    // Drawn here: the program's generator belongs to the caller's thread.
    if (!request_.seed)
        request_.seed = NewRandomSeed();
    thread_ = std::thread([this, ports, finished = std::move(finished)] {
        Run(ports);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        if (finished)
            finished();
    });
}

void TExportJob::Run(const ExportPorts& ports) {
    outcome_ = ExportOutcome();
    if (!request_.seed)
        request_.seed = NewRandomSeed();
    outcome_.seed = *request_.seed;
    if (abort_.load()) {
        outcome_.result = ExportOutcome::Result::Aborted;
        return;
    }
    const std::unique_ptr<TTemplet> named = request_.templet.IsSet() ? NamedTemplet(request_.templet) : nullptr;
    const MovieChoice movie = request_.Movie();

    TMpegCreater creater;
    CurrentCreaterScope scope(&creater);
    MovieRequest settings;
    settings.album = request_.album;
    settings.templet = named.get();
    settings.ports = ports;
    settings.ports.abortButton = nullptr; // the job stops on its flag
    settings.outputFile = request_.movieFile;
    settings.preset = movie.preset;
    settings.tvStandard = movie.tvStandard;
    settings.aspectRatio = movie.aspectRatio;
    settings.computerSize = movie.computerSize;
    settings.musicFiles = request_.music;
    settings.seed = request_.seed;
    settings.stopFlag = &abort_;
    creater.Configure(settings);

    creater.Prepare();
    if (abort_.load()) {
        outcome_.result = ExportOutcome::Result::Aborted;
        return;
    }
    if (!creater.Check()) {
        outcome_.result = ExportOutcome::Result::Refused;
        outcome_.error = creater.LastError();
        return;
    }
    const bool made = creater.MakeMovie();
    outcome_.notes = creater.Notes();
    outcome_.totalBarAfterMovie = ports.totalBar ? ports.totalBar->Position() : 0;
    if (made) {
        outcome_.result = ExportOutcome::Result::Made;
        outcome_.movieFrames = creater.MovieFrames();
        outcome_.chapters = creater.ChapterSeconds();
    } else {
        outcome_.result = creater.AbortAsked() ? ExportOutcome::Result::Aborted : ExportOutcome::Result::Failed;
        outcome_.error = creater.LastError();
    }
}

void TExportJob::Abort() {
    abort_.store(true);
}

bool TExportJob::Finished() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return finished_;
}

bool TExportJob::Wait(int ms) {
    if (!started_)
        return true;
    std::unique_lock<std::mutex> lock(mutex_);
    if (ms < 0)
        done_.wait(lock, [this] { return finished_; });
    else
        done_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return finished_; });
    const bool finished = finished_;
    lock.unlock();
    if (finished && thread_.joinable())
        thread_.join();
    return finished;
}

std::unique_ptr<TMovieFrames> TExportJob::PlayerFramesFor(const ExportRequest& request, std::uint32_t seed) {
    // The frames take the template's library and folder now, on the caller's side.
    const std::unique_ptr<TTemplet> named = request.templet.IsSet() ? NamedTemplet(request.templet) : nullptr;
    auto frames = std::make_unique<TMovieFrames>(request.album, named.get(), request.Movie(), seed);
    frames->UseMusic(request.music);
    return frames;
}
