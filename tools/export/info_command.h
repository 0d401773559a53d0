#pragma once
// pictavo-export --info: what an album file holds, as text.
#include <QString>

class TAlbum;

// The album's fields and each photo's index, file, name, description and date, one
// per line; continuation lines of a multi-line text are indented.
QString AlbumInfoText(const TAlbum& album);

// Loads the album and writes its text to standard output. Returns the exit code: 0, or
// 1 with a message on standard error for a file that is not an album.
int RunInfoCommand(const QString& albumFile);
