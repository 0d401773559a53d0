#pragma once
// What one export is asked to make: the album, the template, the output (a row of the
// format table with the TV standard and shape asked for), the music, the seed and where
// the movie goes. The wizard, pictavo-export and the preview each fill one in; the export
// job (export_job.h) does the rest.
#include "export/output_format.h"
#include "movie/movie_frames.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class TAlbum;
class TTemplet;

// Which template, by its plug-in: taken from the chosen template on the caller's thread,
// so the job never reads the caller's object.
struct TempletChoice {
    QString libraryPath;
    QString tempFolder;
    QString name;

    static TempletChoice Of(const TTemplet* templet);
    bool IsSet() const { return !libraryPath.isEmpty(); }
};

struct ExportRequest {
    // Read by the job's thread while it works: the caller leaves it alone until the job
    // has finished.
    TAlbum* album = nullptr;
    TempletChoice templet;
    OutputType type = OutputType::Dvd;
    int tvStandard = 1;  // as asked (MclTv*); a format that does not choose has its own
    int aspectRatio = 2; // as asked (MclAspect*); likewise
    // This export's music in place of the album's own; empty for the album's. With
    // neither, the template's music plays.
    QStringList music;
    // The movie's random choices; unset, the job draws a new seed when it starts.
    std::optional<std::uint32_t> seed;
    QString movieFile;
    // Where a DVD is authored before it is burned or imaged.
    QString workFolder;
    // The movie goes on a disc: it must fit one, and room is needed to author or image it.
    bool forDisc = false;
    // Where the disc's image is saved, for an image rather than a burn; empty for a burn.
    // A Video CD's or Super Video CD's image is made there, or for a burn in the
    // burner's own temporary folder.
    QString imageFolder;

    // The album with the template, as an NTSC 4:3 DVD with the album's music.
    static ExportRequest Of(TAlbum* album, const TTemplet* templet);

    const OutputFormat& Format() const { return FormatOf(type); }
    // The encoder's settings the format row gives for what was asked.
    MovieChoice Movie() const;
};
