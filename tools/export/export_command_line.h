#pragma once
// The command line of pictavo-export.
//
//   pictavo-export [--template NAME] [--type TYPE] [--tv ntsc|pal] [--aspect 4:3|16:9]
//                  [--music FILE]... ALBUM.abm OUTPUT.mpg
//                                              exports the album to a movie file
//   pictavo-export [options] --burn DEVICE ALBUM.abm [OUTPUT.mpg]
//                                              exports the album and burns it to a disc
//   pictavo-export [options] --disc-image PATH ALBUM.abm [OUTPUT.mpg]
//                                              exports the album to a disc image
//   pictavo-export --list-burners              lists the CD and DVD writers
//   pictavo-export --list-templates            lists the installed templates
//   pictavo-export --info ALBUM.abm            prints what the album holds
#include <QString>
#include <QStringList>

// The output settings of one export type, as the export wizard sets them.
struct ExportSettings {
    int preset = 2;
    int tvStandard = 1;  // 1 NTSC, 0 PAL
    int aspectRatio = 2; // 1 computer file, 2 for 4:3, 3 for 16:9
    bool computerSize = false;
};

// The settings for a --type value with the chosen standard and shape (the movie file
// types have fixed ones). False for an unknown type.
bool SettingsForType(const QString& type, int tvStandard, int aspectRatio, ExportSettings* settings);
// The --type values, in the order the help lists them.
QStringList ExportTypes();
// The burn kind of a disc type (0 VCD, 1 SVCD, 2 DVD), or -1 for the movie file types.
int BurnKindForType(const QString& type);

struct ExportCommandLine {
    enum class Command { None, Help, Version, Info, ListTemplates, ListBurners, Export };

    Command command = Command::None;
    QString albumFile;  // the album the command works on
    QString outputFile; // the movie file an export writes; empty when a burn makes its own
    QString burnDevice; // --burn: an Index, a device path or stdio:FILE; empty for no burn
    QString discImage;  // --disc-image: where the disc's image goes; empty for none
    QString templet;    // the template's name; empty for the first one found
    QStringList music;  // --music: the soundtrack of this export in place of the album's
    QString type = QStringLiteral("dvd");
    ExportSettings settings;
    QString error; // set when the command line cannot be used; the usage text follows it
};

ExportCommandLine ParseExportCommandLine(const QStringList& arguments);
QString ExportUsageText();
