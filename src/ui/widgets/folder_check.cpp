/*
 * Checks the five folder paths of the options and lists the missing ones in that order; a path
 * missing under two fields is listed twice.
 */
#include "ui/widgets/folder_check.h"
#include "app/options.h"
#include "app/paths.h"

QStringList MissingOptionFolders(const TOptions& options) {
    QStringList missing;
    for (const QString* folder : {&options.TempletPath, &options.AlbumPath, &options.TempPath,
                                  &options.OutputPath, &options.FunctionPath}) {
        if (!FolderExists(*folder))
            missing.append(*folder);
    }
    return missing;
}
