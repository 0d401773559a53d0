#pragma once
// What a DVD player sees on a disc image, as lsdvd reads it, and the movie's own length
// as ffprobe reads it.
#include <QString>

struct DvdTitles {
    int titles = 0;
    // The first title.
    double seconds = 0;
    int chapters = 0;
    double lastChapterStart = 0;
    // Why the image could not be read; empty when it could.
    QString error;
};

// lsdvd's chapter listing of the image (or folder).
DvdTitles ReadDvdTitles(const QString& image);

// The movie file's length in seconds from ffprobe; 0 when it cannot be read.
double MovieSeconds(const QString& movie);
