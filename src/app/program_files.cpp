#include "app/program_files.h"
#include "app/constants.h"
#include "app/paths.h"
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// The build passes where the install step puts the library and data folders, relative
// to the folder of the installed programs.
#ifndef PICTAVO_LIBRARY_FROM_PROGRAM
#define PICTAVO_LIBRARY_FROM_PROGRAM "../lib/pictavo"
#endif
#ifndef PICTAVO_DATA_FROM_PROGRAM
#define PICTAVO_DATA_FROM_PROGRAM "../share/pictavo"
#endif

namespace {
// program folder + a relative path, without the "..": the folders are shown to the user.
QString Beside(const QString& programFolder, const QString& relative) {
    return JoinPath(QDir::cleanPath(JoinPath(programFolder, relative)), QString());
}

QString UserFolder(QStandardPaths::StandardLocation location) {
    return JoinPath(QStandardPaths::writableLocation(location), QString());
}
} // namespace

ProgramFiles LocateProgramFiles(const QString& programFolder, const QString& libraryFromProgram,
                                const QString& dataFromProgram) {
    ProgramFiles files;
    files.programFolder = programFolder;
    files.libraryFolder = programFolder;
    files.dataFolder = programFolder;
    if (programFolder.isEmpty() || FolderExists(JoinPath(programFolder, TempletFolderName)))
        return files;
    const QString library = Beside(programFolder, libraryFromProgram);
    if (!FolderExists(library))
        return files;
    files.libraryFolder = library;
    files.dataFolder = Beside(programFolder, dataFromProgram);
    files.selfContained = false;
    return files;
}

const ProgramFiles& RunningProgramFiles() {
    static const ProgramFiles files =
        LocateProgramFiles(GetProgramFolder(), QStringLiteral(PICTAVO_LIBRARY_FROM_PROGRAM),
                           QStringLiteral(PICTAVO_DATA_FROM_PROGRAM));
    return files;
}

QString ProgramLibraryFolder() {
    return RunningProgramFiles().libraryFolder;
}

QString ProgramDataFolder() {
    return RunningProgramFiles().dataFolder;
}

UserFolders CurrentUserFolders() {
    return {UserFolder(QStandardPaths::PicturesLocation), UserFolder(QStandardPaths::MoviesLocation),
            UserFolder(QStandardPaths::GenericCacheLocation),
            UserFolder(QStandardPaths::GenericDataLocation)};
}

DefaultFolders ComputeDefaultFolders(const ProgramFiles& files, bool programFolderWritable,
                                     const UserFolders& user) {
    DefaultFolders folders;
    folders.templet = JoinPath(files.libraryFolder, TempletFolderName);
    if (files.selfContained && programFolderWritable) {
        folders.album = JoinPath(files.programFolder, AlbumFolderName);
        folders.temp = JoinPath(files.programFolder, TempFolderName);
        folders.output = JoinPath(files.programFolder, OutputFolderName);
        folders.function = JoinPath(files.programFolder, FunctionFolderName);
        return folders;
    }
    // The album and movie folders are the user's to browse, so they carry the program's
    // name; the cache and data folders are the program's own, named in lower case.
    folders.album = JoinPath(user.pictures, QStringLiteral("Pictavo/"));
    folders.output = JoinPath(user.videos, QStringLiteral("Pictavo/"));
    folders.temp = JoinPath(user.cache, QStringLiteral("pictavo/") + TempFolderName);
    folders.function = JoinPath(user.data, QStringLiteral("pictavo/") + FunctionFolderName);
    folders.followUser = true;
    return folders;
}
