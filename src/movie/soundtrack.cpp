/*
 * Picks the next music file by cycling the album's list, and switches to cycling the template's
 * list once an album file is found to have given no sound.
 */
#include "movie/soundtrack.h"
#include <utility>

TSoundtrack::TSoundtrack(QStringList albumMusic, QStringList templetMusic)
    : album_(std::move(albumMusic)), templet_(std::move(templetMusic)) {}

QString TSoundtrack::Next(int usedMilliseconds, QString* note) {
    if (!album_.isEmpty() && !albumBroken_) {
        // If the feed has taken no more music since the last album file was named, that file gave
        // no sound. The album's music is then dropped for good, and index_ restarts at 0 for the
        // template's list.
        if (lastUsed_ >= 0 && usedMilliseconds <= lastUsed_) {
            albumBroken_ = true;
            index_ = 0;
            if (note) {
                const QString after = templet_.isEmpty()
                                          ? QStringLiteral("the movie has no music from there on.")
                                          : QStringLiteral("the template's music plays from there on.");
                *note = QStringLiteral("The music file \"%1\" cannot be played; %2").arg(last_, after);
            }
        } else {
            if (index_ < 0 || index_ >= album_.size())
                index_ = 0;
            last_ = album_[index_];
            lastUsed_ = usedMilliseconds;
            index_ = (index_ + 1) % static_cast<int>(album_.size());
            return last_;
        }
    }
    if (templet_.isEmpty())
        return QString();
    if (index_ < 0 || index_ >= templet_.size())
        index_ = 0;
    const QString file = templet_[index_];
    index_ = (index_ + 1) % static_cast<int>(templet_.size());
    return file;
}
