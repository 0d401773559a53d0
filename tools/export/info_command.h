#pragma once
// pictavo-export --info: what an album file holds, as text.
#include <QString>

class TAlbum;

// The album's fields and each photo's index, file, name, description and date, one
// per line; continuation lines of a multi-line text are indented.
QString AlbumInfoText(const TAlbum& album);

// The size each export type's movie of the album will have, estimated as the export's
// checks estimate it (NTSC rates), in megabytes: a heading, then "  TYPE: N MB" lines.
QString MovieSizesText(const TAlbum& album);

// The photos the album file names whose picture files were not found on loading, one
// per line under a heading; "" when none is missing.
QString MissingPhotosText(const TAlbum& album);

// Loads the album and writes its text and movie sizes to standard output, and the missing photos to
// standard error. Returns the exit code: 0, or
// 1 with a message on standard error for a file that is not an album.
int RunInfoCommand(const QString& albumFile);
