#pragma once
// What a movie will take before it is made: its length from the frame plan (frame_plan.h),
// its size from the preset's bit rates, and whether that fits the chosen disc and the
// folders it is written to.
#include "movie/frame_plan.h"
#include <QString>
#include <cstdint>

class TAlbum;

// The movie's length in seconds, as PlanMovie counts it.
double PlannedMovieSeconds(const TAlbum& album);

// The movie file's size in bytes, from what the encoder makes of the plan: a key picture
// at the start of each group, the changed pictures coded, unchanged ones repeated for a
// few bytes (MPEG) or left out (MP4), the sound at its bit rate and the container's own
// bytes. The picture costs are measured on real exports. A Video CD's stream is padded
// to its constant mux rate, 75 packets a second, so its estimate is the size the movie
// will have. 0 for an unknown preset or TV standard.
std::int64_t EstimatedMovieBytes(const TAlbum& album, int preset, int tvStandard);

// What a blank disc for the preset holds: 4.7 GB for DVD-Video, 80 minutes of CD (in
// MPEG bytes) for Video CD and Super Video CD; 0 for a file preset.
std::int64_t DiscCapacityBytes(int preset);

// Says that a movie of that many bytes will not fit on the preset's disc, and what to
// do instead; empty when it fits or the preset is not a disc.
QString DiscFitText(std::int64_t movieBytes, int preset);

// The refusal before any work when the estimate exceeds what the disc holds: DiscFitText.
// The estimates keep within a quarter of the real size, and above it by less than a
// tenth on the exports they were measured on, so a movie of nine tenths of the disc or
// less is not refused.
QString DiscSizeRefusal(std::int64_t estimatedBytes, int preset);

// After a disc's image or burn has failed: DiscFitText for the movie file as it was
// made, which the user needs to read rather than the disc tool's own failure. Empty
// when the file fits (or cannot be read), and the tool's failure stands.
QString MadeMovieFitText(const QString& movieFile, int preset);

// Whether `needed` bytes fit in the folder (or, when it does not exist yet, in the
// nearest folder above it that does). Empty when they do or nothing can be known;
// otherwise the message naming the folder and both sizes.
QString FolderSpaceProblem(const QString& folder, std::int64_t needed);

// The Video CD or Super Video CD image (.bin) vcdimager makes of a movie: every 2,324
// bytes of MPEG take a raw CD sector of 2,352, and the disc's own tracks and gaps add
// fewer than 700 sectors.
std::int64_t CdImageBytes(std::int64_t movieBytes);

// The check before a movie is made: the movie file's folder needs the estimate; a DVD's
// work folder (empty for other kinds) the DVD-Video folder made from the movie, the same
// size again; and the folder a Video CD or Super Video CD image is made in (empty when
// none is) the image, CdImageBytes of the estimate; the folder a DVD's image is saved in
// (empty when none is) the ISO image, DiscImageBytes of the estimate. Needs on one disk
// add up there. Empty when there is room; otherwise FolderSpaceProblem's message for the
// first folder short of it, with all that its disk must hold by then.
QString MovieSpaceProblem(std::int64_t estimatedBytes, const QString& movieFile, const QString& dvdWorkFolder,
                          const QString& cdImageFolder = QString(),
                          const QString& dvdImageFolder = QString());

// The disc image of a made movie of that many bytes for the preset's disc: CdImageBytes
// for a Video CD or Super Video CD, for a DVD its ISO image (the movie as a DVD-Video
// folder, and the file systems). 0 for a file preset.
std::int64_t DiscImageBytes(std::int64_t movieBytes, int preset);

// The check before the disc image of a made movie is written: the image's folder needs
// DiscImageBytes, and for a DVD the work folder (empty: none) the DVD-Video folder made
// from the movie, its size again. Needs on one disk add up. Empty when there is room;
// otherwise FolderSpaceProblem's message for the first folder short of it.
QString DiscImageSpaceProblem(std::int64_t movieBytes, int preset, const QString& imageFolder,
                              const QString& dvdWorkFolder);

// Whole megabytes (of 1,048,576 bytes) for messages: the need rounded up, room down.
std::int64_t MegabytesUp(std::int64_t bytes);
std::int64_t MegabytesDown(std::int64_t bytes);
