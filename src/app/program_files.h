#pragma once
#include <QString>

// Where the program's own files are, and where the five folders default to.
//
// Two layouts exist. A self-contained program folder (the staged build folder, or a copy
// of it anywhere) holds everything beside the programs: Templet/, the authoring library,
// the skin and the help file. An installed program lives in PREFIX/bin and keeps its
// plug-ins in PREFIX/lib/pictavo/ and its skin and help file in PREFIX/share/pictavo/;
// both are found from the program's own folder, so the install prefix may be chosen at
// install time and moved afterwards. All folders end with "/".
struct ProgramFiles {
    QString programFolder; // the folder of the running program
    QString libraryFolder; // holds Templet/ and the authoring library
    QString dataFolder;    // holds the skin and the help file
    bool selfContained = true;
};

// A program folder that holds a Templet/ folder is self-contained; otherwise, when the
// library folder exists at libraryFromProgram (relative to the program folder), the
// program is installed. Anything else counts as self-contained, as before installing
// existed.
ProgramFiles LocateProgramFiles(const QString& programFolder, const QString& libraryFromProgram,
                                const QString& dataFromProgram);

// The running program's files, worked out once from GetProgramFolder().
const ProgramFiles& RunningProgramFiles();
QString ProgramLibraryFolder();
QString ProgramDataFolder();

// The user's own folders, from the desktop's settings (xdg-user-dirs and the XDG base
// directories).
struct UserFolders {
    QString pictures;
    QString videos;
    QString cache;
    QString data;
};
UserFolders CurrentUserFolders();

struct DefaultFolders {
    QString templet;
    QString album;
    QString temp;
    QString output;
    QString function;
    // True when the folders follow the user's folders instead of the program folder.
    bool followUser = false;
};

// A self-contained program folder that can be written keeps the five folders inside
// it. Otherwise (an installed program, or a program folder the user cannot write)
// albums go to Pictures/Pictavo, movies to Videos/Pictavo, temporary files and the
// function folder under the user's cache and data folders, and templates are read
// from the program's own template folder.
DefaultFolders ComputeDefaultFolders(const ProgramFiles& files, bool programFolderWritable,
                                     const UserFolders& user);
