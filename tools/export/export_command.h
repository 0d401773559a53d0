#pragma once
// pictavo-export ALBUM OUTPUT and --list-templates: the export wizard's job without a
// window, with the wizard's settings and messages.
#include "export/export_request.h"
#include <QString>

struct ExportCommandLine;
class TAlbum;
class TTemplet;

// The export the command line asks for, with the album and template found for it and
// the temp folder of the user's options (where a burn's movie is made).
ExportRequest CommandLineRequest(const ExportCommandLine& line, TAlbum* album, const TTemplet* templet,
                                 const QString& tempFolder);

// Exports the album to the movie file with a live progress line on standard error.
// Returns the exit code: 0 when the movie is written, 1 when the export failed, 130
// when Ctrl-C stopped it (no movie file is left behind then).
int RunExportCommand(const ExportCommandLine& line);

// Prints each installed template's name and description. 0, or 1 when there is none.
int RunListTemplatesCommand();
