/*
 * Picks the movie's music once per movie, then hands it to the encoder one file at a time and
 * passes on any note the soundtrack gives about music that failed.
 */
#include "movie/movie_sound.h"
#include "model/album.h"
#include "templet/templet.h"
#include <QFileInfo>
#include <QtDebug>

TSoundtrack TMovieSound::Choose(const QStringList& exportMusic, const TAlbum* album,
                                const TTemplet* templet) {
    // Only the template's files that are there stand in for music of the album's that breaks.
    QStringList templetMusic;
    if (templet)
        for (const QString& file : templet->MusicFiles)
            if (QFileInfo(file).isFile())
                templetMusic.append(file);
    // The export's own list wins over the album's even when the album has music. With neither,
    // only the template's files that exist remain.
    return TSoundtrack(!exportMusic.isEmpty() ? exportMusic
                       : album                ? album->MusicFiles
                                              : QStringList(),
                       templetMusic);
}

void TMovieSound::Feed(HMCLENC encoder, int usedMilliseconds, QStringList* notes) {
    QString note;
    const QString file = soundtrack_.Next(usedMilliseconds, &note);
    if (!note.isEmpty()) {
        if (notes)
            notes->append(note);
        qWarning().noquote() << note;
    }
    if (!file.isEmpty())
        MclSourceSetFile(encoder, file);
}
