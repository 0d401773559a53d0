#pragma once
// Which music file a movie plays next. The album's own music (or the music chosen for
// one export) plays one file after another, and again from its first for as long as the
// movie lasts, until one of its files gives no sound from the moment it was named: the
// file has gone or broken since the album was opened, and the template's music plays
// from there on (nothing, for a template without music). Without music of the album's,
// the template's plays. The movie's encoder
// and the preview's sound both follow it, so that the preview plays what the movie has.
#include <QString>
#include <QStringList>

class TSoundtrack {
public:
    TSoundtrack() = default;
    TSoundtrack(QStringList albumMusic, QStringList templetMusic);

    // The next file to play, given how much music (milliseconds) the feed has taken so
    // far; empty when there is none. When the album's music breaks, *note (when given)
    // says so, for the user.
    QString Next(int usedMilliseconds, QString* note = nullptr);
    // Whether the album's music gave way to the template's.
    bool AlbumMusicBroken() const { return albumBroken_; }
    const QStringList& AlbumMusic() const { return album_; }
    const QStringList& TempletMusic() const { return templet_; }

private:
    QStringList album_;
    QStringList templet_;
    int index_ = 0;
    bool albumBroken_ = false;
    int lastUsed_ = -1; // the music taken when the last album file was named
    QString last_;
};
