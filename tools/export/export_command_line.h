#pragma once
// The command line of pictavo-export.
//
//   pictavo-export [--template NAME] [--type TYPE] [--tv ntsc|pal] [--aspect 4:3|16:9]
//                  ALBUM.abm OUTPUT.mpg       exports the album to a movie file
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

struct ExportCommandLine {
    enum class Command { None, Help, Version, Info, ListTemplates, Export };

    Command command = Command::None;
    QString albumFile;  // the album the command works on
    QString outputFile; // the movie file an export writes
    QString templet;    // the template's name; empty for the first one found
    QString type = QStringLiteral("dvd");
    ExportSettings settings;
    QString error; // set when the command line cannot be used; the usage text follows it
};

ExportCommandLine ParseExportCommandLine(const QStringList& arguments);
QString ExportUsageText();
