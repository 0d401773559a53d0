#pragma once
// The command line of pictavo-export.
//
//   pictavo-export [--template NAME] [--type TYPE] [--tv ntsc|pal] [--aspect 4:3|16:9]
//                  [--music FILE]... [--seed NUMBER] ALBUM.abm OUTPUT.mpg
//                                              exports the album to a movie file
//   pictavo-export [options] --burn DEVICE ALBUM.abm [OUTPUT.mpg]
//                                              exports the album and burns it to a disc
//   pictavo-export [options] --disc-image PATH ALBUM.abm [OUTPUT.mpg]
//                                              exports the album to a disc image
//   pictavo-export --list-burners              lists the CD and DVD writers
//   pictavo-export --list-templates            lists the installed templates
//   pictavo-export --info ALBUM.abm            prints what the album holds
#include "export/output_format.h"
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The --type values, in the order the help lists them.
QStringList ExportTypes();

struct ExportCommandLine {
    enum class Command { None, Help, Version, Info, ListTemplates, ListBurners, Export };

    Command command = Command::None;
    QString albumFile;  // the album the command works on
    QString outputFile; // the movie file an export writes; empty when a burn makes its own
    QString burnDevice; // --burn: an Index, a device path or stdio:FILE; empty for no burn
    QString discImage;  // --disc-image: where the disc's image goes; empty for none
    QString templet;    // the template's name; empty for the first one found
    QStringList music;  // --music: the soundtrack of this export in place of the album's
    std::optional<std::uint32_t> seed; // --seed: the movie's random choices; unset for new ones
    OutputType type = OutputType::Dvd; // --type, as the format table names it
    int tvStandard = 1;  // --tv as asked (1 NTSC, 0 PAL); the type's row decides what it makes
    int aspectRatio = 2; // --aspect as asked (2 for 4:3, 3 for 16:9); likewise
    QString error; // set when the command line cannot be used; the usage text follows it
};

ExportCommandLine ParseExportCommandLine(const QStringList& arguments);
QString ExportUsageText();
