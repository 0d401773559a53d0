#pragma once
// The command line of pictavo-export.
//
//   pictavo-export --info ALBUM.abm      prints what the album holds
//
// Each command is one option; the values other options carry (the export's template,
// type, TV standard and aspect ratio) are collected in ExportCommandLine so that a
// command can read them.
#include <QString>
#include <QStringList>

struct ExportCommandLine {
    enum class Command { None, Help, Version, Info };

    Command command = Command::None;
    QString albumFile; // the album the command works on
    QString error;     // set when the command line cannot be used; the usage text follows it
};

ExportCommandLine ParseExportCommandLine(const QStringList& arguments);
QString ExportUsageText();
