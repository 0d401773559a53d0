#include "movie/frame_plan.h"
#include "model/album.h"
#include <algorithm>
#include <cmath>

namespace FramePlan {

bool HasTitleStage(const TPhoto& photo, bool first) {
    return first ? !photo.Name.trimmed().isEmpty() : !photo.Name.isEmpty();
}

bool HasDescriptionStage(const TPhoto& photo) {
    return !photo.Description.isEmpty();
}

namespace {
bool HasText(const QString& text) {
    return !text.trimmed().isEmpty();
}
} // namespace

double PhotoFrames(const TPhoto& photo, double frameRate) {
    double frames = (TransitionSeconds + FramingSeconds) * frameRate + 1;
    if (HasText(photo.Name))
        frames += TitleSeconds * frameRate;
    if (HasText(photo.Description))
        frames += DescriptionSeconds * frameRate;
    return frames;
}

double CoverFrames(double frameRate) {
    return (TransitionSeconds + TitleSeconds + DescriptionSeconds) * frameRate + 2 +
           (BackCoverStageSeconds + TransitionSeconds) * frameRate + 2;
}

double PlannedFrames(const TAlbum& album, double frameRate) {
    double frames = CoverFrames(frameRate);
    for (const auto& photo : album.Photos)
        frames += PhotoFrames(*photo, frameRate);
    return frames;
}

} // namespace FramePlan

namespace {
// Follows the timeline's course (see movie_timeline.cpp) frame number by frame number:
// the stages' lengths, which of their frames are drawn, and the pictures held on screen.
class PlanCounter {
public:
    explicit PlanCounter(double fps) : fps_(fps) {}

    // An animated stage of `seconds`: every RenderStep-th frame number is drawn, and the
    // stage's first and last frame; `everyFrame` draws them all.
    void Stage(int seconds, bool everyFrame = false) {
        const int n = std::max(1, static_cast<int>(seconds * fps_));
        for (int i = 1; i <= n; ++i) {
            ++source_;
            if (everyFrame || i == 1 || i == n || source_ % FramePlan::RenderStep == 0)
                ++plan_.drawnPictures;
            position_ += 1.0;
        }
    }
    // A picture held on screen for `seconds`: drawn once, coded once, then repeated.
    void Hold(int seconds) {
        ++source_;
        ++plan_.drawnPictures;
        ++plan_.heldPictures;
        position_ += seconds * fps_;
        plan_.heldFrames += std::llround(seconds * fps_);
    }
    // The black frames at the end, one picture shown again.
    void Tail(int frames) {
        source_ += frames;
        position_ += frames;
    }
    MoviePlan Result() {
        plan_.frames = std::llround(position_);
        return plan_;
    }

private:
    double fps_;
    long long source_ = -1; // the timeline's frame number, from 0
    double position_ = 0;   // movie frames so far, held pictures at their length
    MoviePlan plan_;
};
} // namespace

MoviePlan PlanMovie(const TAlbum& album, double fps) {
    using namespace FramePlan;
    PlanCounter plan(fps);
    // Black, then the cover with its title and description, held.
    plan.Hold(StartHoldSeconds);
    plan.Stage(TransitionSeconds);
    plan.Stage(TitleSeconds);
    plan.Stage(DescriptionSeconds);
    plan.Hold(StillHoldSeconds);
    bool first = true;
    for (const auto& photo : album.Photos) {
        plan.Stage(TransitionSeconds);
        if (HasTitleStage(*photo, first))
            plan.Stage(TitleSeconds);
        if (HasDescriptionStage(*photo))
            plan.Stage(DescriptionSeconds);
        plan.Stage(FramingSeconds);
        plan.Hold(StillHoldSeconds);
        first = false;
    }
    // Into the back cover every frame is drawn, so that its first picture does not jump.
    plan.Stage(TransitionSeconds, true);
    plan.Stage(BackCoverStageSeconds);
    plan.Stage(TransitionSeconds);
    plan.Tail(TailFrames);
    return plan.Result();
}
