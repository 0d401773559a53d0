#pragma once
// Every output an export can make, one row each: what the wizard, pictavo-export and the
// preview may ask of a format is answered here, and nowhere else. A type names an
// output everywhere; the TV standard and the shape are chosen for it where the row
// allows.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

enum class OutputType {
    Dvd,
    Svcd,
    Vcd,
    MpegDvd,  // a DVD's movie as a file, for another burning program
    MpegSvcd, // a Super Video CD's movie as a file
    MpegVcd,  // a Video CD's movie as a file
    Mpeg1File, // MPEG-1 for computers, 800x600
    Mpeg2File, // MPEG-2 for computers, 800x600
    Mp4,
    Mp4Hd720,
    Mp4Hd1080,
};

enum class DiscKind { None, VideoCd, SuperVideoCd, Dvd };

struct OutputFormat {
    OutputType type;
    const char* word;      // pictavo-export's --type
    const char* name;      // for the user: "DVD-Video"
    int preset;            // the encoder's format (MclPreset*)
    bool computerSize;     // square pixels at a size for screens
    DiscKind disc;         // the disc it is burned on or imaged as; None for a movie file
    bool choosesTv;        // NTSC or PAL may be chosen (else NTSC rates)
    bool choosesShape;     // the display shape may be chosen (else fixed)
    bool allowsWide;       // 16:9 is one of the shapes it may have
    const char* extension; // of the movie file, with its dot
    bool chapters;         // a chapter per photo on the disc

    bool IsDisc() const { return disc != DiscKind::None; }
    // The burner's kind of disc: 0 Video CD, 1 Super Video CD, 2 DVD; -1 for a file.
    int BurnKind() const;
    // The TV standard (MclTv*) and shape (MclAspect*) the movie is made with, from what
    // was asked; a row that does not choose them has its own.
    int TvStandard(int asked) const;
    int AspectRatio(int asked) const;
};

// Every row, in the order the help and the wizard list them.
const std::vector<OutputFormat>& OutputFormats();
const OutputFormat& FormatOf(OutputType type);
// The row of a --type word, in any case; none for an unknown word.
const OutputFormat* FormatForWord(const QString& word);
// The disc row of a burner's kind of disc (0 Video CD, 1 Super Video CD, 2 DVD); none for
// another number.
const OutputFormat* FormatForBurnKind(int kind);
// The --type words, in the table's order.
QStringList OutputTypeWords();

// Why a TV standard or a shape that was asked for explicitly cannot be used with the
// format; empty when it can. aspect: MclAspect4x3 or MclAspect16x9, 0 when not asked.
QString TvRefusal(const OutputFormat& format);
QString AspectRefusal(const OutputFormat& format, int aspect);
