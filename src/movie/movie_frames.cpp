#include "movie/movie_frames.h"
#include "model/album.h"
#include "platform/mcl/encoder_preset.h"
#include "templet/templet.h"
#include <cmath>
#include <exception>

TMovieFrames::TMovieFrames(TAlbum* album, TTemplet* templet, const MovieChoice& choice, std::uint32_t seed)
    : album_(album), seed_(seed) {
    if (templet) {
        templet_ = std::make_unique<TTemplet>(templet->TempFolder);
        templet_->LibraryPath = templet->LibraryPath;
        templet_->Name = templet->Name;
    }
    MovieRequest settings;
    settings.album = album;
    settings.templet = templet_.get();
    settings.preset = choice.preset;
    settings.tvStandard = choice.tvStandard;
    settings.aspectRatio = choice.aspectRatio;
    settings.computerSize = choice.computerSize;
    settings.forPlayer = true;
    settings.seed = seed;
    creater_.Configure(settings);
}

void TMovieFrames::UseMusic(const QStringList& files) {
    Reconfigure([&](MovieRequest& settings) { settings.musicFiles = files; });
}

TMovieFrames::~TMovieFrames() {
    creater_.EndFrames();
    MclSinkFree(sink_);
}

double TMovieFrames::DisplayAspect() const {
    const QSize size = FrameSize();
    const MovieRequest& settings = creater_.Request();
    const auto format = FindEncoderPreset(settings.preset, settings.tvStandard);
    if (format && format->disc) {
        const bool wide = settings.aspectRatio == MclAspect16x9 && settings.preset != MclPresetVcd;
        return wide ? 16.0 / 9.0 : 4.0 / 3.0;
    }
    return size.height() > 0 ? double(size.width()) / size.height() : 4.0 / 3.0;
}

bool TMovieFrames::Open() {
    lastError_.clear();
    if (!album_ || !templet_) {
        lastError_ = QStringLiteral("No album or template is given.");
        return false;
    }
    creater_.Prepare();
    if (!creater_.LastError().isEmpty() || creater_.FrameRate() <= 0) {
        lastError_ = creater_.LastError();
        if (lastError_.isEmpty())
            lastError_ = QStringLiteral("The movie's format cannot be set up.");
        return false;
    }
    // The course: the timeline followed once without drawing, marking each still.
    course_ = Course();
    resumes_.clear();
    Reconfigure([](MovieRequest& settings) { settings.courseOnly = true; });
    Restart();
    const TMovieTimeline& timeline = creater_.Timeline();
    Picture picture;
    int photo = 0;
    for (;;) {
        if (auto still = timeline.AtStill())
            resumes_.push_back(Resume{std::move(*still), sourceFrame_, position_, -1});
        const bool inTransition = timeline.State() == TMovieTimeline::StateTransition;
        if (!Step(&picture))
            break;
        // The transition after a still has ended: from here on, nothing drawn before the
        // still shows any more.
        if (inTransition && timeline.State() != TMovieTimeline::StateTransition && !resumes_.empty() &&
            resumes_.back().rightFrom < 0)
            resumes_.back().rightFrom = std::llround(position_);
        if (timeline.PhotoNumber() > photo && timeline.PhotoNumber() <= album_->PhotoCount()) {
            photo = timeline.PhotoNumber();
            course_.photoStarts.push_back(std::llround(position_));
        }
        // The transition that brought the photo in has ended: it stands whole on its page.
        if (inTransition && timeline.State() != TMovieTimeline::StateTransition &&
            course_.photoShown.size() < course_.photoStarts.size())
            course_.photoShown.push_back(std::llround(position_));
    }
    if (!lastError_.isEmpty())
        return false;
    course_.frames = std::llround(position_);
    Reconfigure([](MovieRequest& settings) { settings.courseOnly = false; });
    Restart();
    opened_ = true;
    return true;
}

void TMovieFrames::Restart() {
    creater_.EndFrames();
    MclSinkFree(sink_);
    sink_ = MclSinkCreate(creater_.Encoder());
    Reconfigure([](MovieRequest& settings) { settings.skipTo = 0; });
    creater_.BeginFrames();
    sourceFrame_ = 0;
    position_ = 0.0;
    last_ = QImage();
    ended_ = false;
    hasPending_ = false;
}

bool TMovieFrames::Step(Picture* picture) {
    if (ended_ || !sink_)
        return false;
    // Which photo the picture belongs to: the one in progress, none during the ending.
    const TMovieTimeline& timeline = creater_.Timeline();
    const std::uint8_t state = timeline.State();
    const bool ending = state == TMovieTimeline::StateBackCover || state == TMovieTimeline::StateTail ||
                        (state == TMovieTimeline::StateTransition &&
                         (timeline.NextStep() == TMovieTimeline::StateBackCover ||
                          timeline.NextStep() == TMovieTimeline::StateTail));
    const int photo = ending ? 0 : timeline.PhotoNumber();
    MclSinkClear(sink_);
    try {
        creater_.VideoSource(sink_, sourceFrame_);
    } catch (const std::exception& ex) {
        lastError_ = QString::fromUtf8(ex.what());
        ended_ = true;
        return false;
    }
    ++sourceFrame_;
    const QImage handed = MclSourcePicture(sink_);
    const bool finished = MclSinkFinished(sink_);
    if (handed.isNull() && finished) {
        ended_ = true;
        return false;
    }
    // As the encoder does: nothing handed over repeats the picture before, black at first.
    if (!handed.isNull())
        last_ = handed;
    if (last_.isNull()) {
        last_ = QImage(FrameSize(), QImage::Format_RGB32);
        last_.fill(Qt::black);
    }
    const double length = MclSourceFrames(sink_);
    const long long first = std::llround(position_);
    position_ += length;
    picture->image = last_;
    picture->first = first;
    picture->count = std::llround(position_) - first;
    picture->photo = photo;
    if (finished)
        ended_ = true;
    return true;
}

long long TMovieFrames::Position() const {
    return hasPending_ ? pending_.first : std::llround(position_);
}

bool TMovieFrames::Next(Picture* picture) {
    if (!opened_)
        return false;
    if (hasPending_) {
        hasPending_ = false;
        *picture = pending_;
        return true;
    }
    // Pictures that last no frame (a rounding of holds) are never on screen.
    while (Step(picture)) {
        if (picture->count > 0)
            return true;
    }
    return false;
}

void TMovieFrames::SeekTo(long long frame) {
    if (!opened_)
        return;
    Restart();
    const Resume* from = nullptr;
    for (const Resume& resume : resumes_) {
        if (resume.rightFrom >= 0 && resume.rightFrom <= frame)
            from = &resume;
    }
    if (from) {
        creater_.Timeline().ResumeAt(from->still);
        sourceFrame_ = from->sourceFrame;
        position_ = from->position;
    }
    AdvanceTo(frame);
}

void TMovieFrames::AdvanceTo(long long frame) {
    if (!opened_ || hasPending_ || frame <= std::llround(position_))
        return;
    // The timeline runs up to the picture that stands at `frame`, drawing only what that
    // picture and the ones after it build on; it is the next one handed out.
    Picture picture;
    for (;;) {
        const long long at = std::llround(position_);
        // The source frame that shows `frame` if no picture is held until then; the
        // estimate is exact again after every hold.
        const int skipTo = static_cast<int>(std::min<long long>(sourceFrame_ + (frame - at), 1 << 30));
        Reconfigure([&](MovieRequest& settings) { settings.skipTo = skipTo; });
        if (!Step(&picture))
            break;
        if (picture.first + picture.count > frame && picture.count > 0) {
            pending_ = picture;
            hasPending_ = true;
            break;
        }
    }
    Reconfigure([](MovieRequest& settings) { settings.skipTo = 0; });
}
