#pragma once
// The movie's frame plan: how long each stage of the timeline lasts, and what an album
// makes of it at a frame rate, counted without drawing anything. The timeline
// (movie_timeline.cpp) follows these lengths; the estimates and the progress reports
// count with them.
class TAlbum;
class TPhoto;

namespace FramePlan {
// Timing of the movie's stages, in seconds.
inline constexpr int StartHoldSeconds = 2;
inline constexpr int TransitionSeconds = 2;
inline constexpr int TitleSeconds = 2;
inline constexpr int DescriptionSeconds = 10;
inline constexpr int StillHoldSeconds = 3;
inline constexpr int FramingSeconds = 4;
inline constexpr int BackCoverStageSeconds = 20;
// Black frames at the very end.
inline constexpr int TailFrames = 14;
// Inside most animated stages only every third frame number is drawn.
inline constexpr int RenderStep = 3;

// Whether a photo gets the title stage: the first photo's title counts only with
// something in it, a later photo's unless it is empty.
bool HasTitleStage(const TPhoto& photo, bool first);
// Whether a photo gets the description stage.
bool HasDescriptionStage(const TPhoto& photo);

// The frames at a frame rate of each photo's stages (transition, framing, and its title
// and description when it has them), and of the cover's and back cover's stages. A
// picture held on screen counts as one frame here.
double PhotoFrames(const TPhoto& photo, double frameRate);
double CoverFrames(double frameRate);
double PlannedFrames(const TAlbum& album, double frameRate);
} // namespace FramePlan

// What the timeline makes of an album at a frame rate, counted without drawing it.
struct MoviePlan {
    long long frames = 0;        // the movie's frames, each held picture at its length
    long long drawnPictures = 0; // pictures composed anew, held ones included
    long long heldPictures = 0;  // pictures held on screen for seconds (black start, stills)
    long long heldFrames = 0;    // the frames those last
};
MoviePlan PlanMovie(const TAlbum& album, double fps);
