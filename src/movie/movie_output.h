#pragma once
// The encoder and the file it writes: the encoder set up for a movie's settings, the
// shape its frames are composed in, and the chapter file beside a DVD movie.
#include "movie/movie_request.h"
#include <QString>
#include <QStringList>
#include <vector>

// Names the output file and sets the preset, TV standard, aspect and frame size up.
// The reason of every setting the encoder refuses is added to *refused.
void SetUpEncoder(HMCLENC encoder, const MovieRequest& settings, QStringList* refused);
// The frame rate and size the encoder settled on (the pixel stretch left at 1).
MovieFormat EncoderFormat(HMCLENC encoder);

// Whether the template is redrawn for the frame size of the preset, rather than its
// pictures being scaled to it.
bool DrawnAtFrameSize(int preset);
// How much wider a photo or letter is drawn for the encoder's frames: a disc's pixels
// take the television's shape, files for computers are shown with square pixels.
double PixelStretchFor(HMCLENC encoder, int preset);

// The chapter file written beside a DVD movie: the movie's name + ".chapters", one line
// per chapter with its start in seconds from the movie's start ("19.000"), ascending,
// the first 0. The DVD authoring library reads it to give the disc a chapter per photo.
QString ChapterFileFor(const QString& movieFile);
// Writes the chapter file of movieFile; empty when written, else the note for the user.
QString WriteChapterFile(const QString& movieFile, const std::vector<double>& chapterSeconds);
