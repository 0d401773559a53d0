#pragma once
// The movie's sound feed: which music plays (the export's own, the album's, or the
// template's, see soundtrack.h), handed to the encoder file by file as it asks, with a
// note for the user when music of the album's breaks.
#include "movie/soundtrack.h"
#include "platform/mcl/mcl_encoder.h"
#include <QString>
#include <QStringList>

class TAlbum;
class TTemplet;

class TMovieSound {
public:
    // The movie's music as it starts: the export's own (exportMusic) or else the
    // album's, and the template's files that are there, standing in for either when it
    // breaks. A preview plays it as the movie does.
    static TSoundtrack Choose(const QStringList& exportMusic, const TAlbum* album, const TTemplet* templet);

    // A new movie begins with this music.
    void Start(TSoundtrack soundtrack) { soundtrack_ = std::move(soundtrack); }
    // The encoder asks for more music, having taken usedMilliseconds so far: the next
    // file is handed to it. Music that broke is noted in *notes.
    void Feed(HMCLENC encoder, int usedMilliseconds, QStringList* notes);

private:
    TSoundtrack soundtrack_;
};
