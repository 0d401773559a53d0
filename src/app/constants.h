#pragma once
#include "platform/mcl/mcl_color.h"
#include <QString>

// Fixed at build time.
inline const QString ProductName = QStringLiteral("Zendra Pictavo");
inline const QString ProductVersion = QStringLiteral("4.0");
inline const QString MakerName = QStringLiteral("Quillfen Software, Inc.");
inline const QString HomePageAddress = QStringLiteral("https://pictavo.quillfen.example/");
inline const QString HelpFileName = QStringLiteral("Help.html");
inline const QString SkinFileName = QStringLiteral("Marovin.sui");
inline const QString SettingsKey = QStringLiteral("/SOFTWARE/Marovin Software/Pictavo");
inline const QString TempletFolderName = QStringLiteral("Templet/");
inline const QString AlbumFolderName = QStringLiteral("Album/");
inline const QString TempFolderName = QStringLiteral("Temp/");
inline const QString OutputFolderName = QStringLiteral("Output/");
inline const QString FunctionFolderName = QStringLiteral("Function/");

// Set by SetSystemConstants at start-up; empty or zero until then.
extern QString DefaultTempletPath;
extern QString DefaultAlbumPath;
extern QString DefaultTempPath;
extern QString DefaultOutputPath;
extern QString DefaultFunctionPath;
// True when the five defaults are the user's own folders (an installed program) rather
// than folders inside the program folder.
extern bool DefaultFoldersFollowUser;
extern QString DefaultRotateMode;
extern int AlbumBtnWidth;
extern int AlbumBtnHeight;
extern int AlbumNameLeft;
extern int AlbumNameTop;
extern int AlbumIconLeft;
extern int AlbumIconTop;
extern QString AlbumFontName;
extern int AlbumFontSize;
extern MclColor AlbumNameColor;
extern MclColor AlbumNameHotColor;
extern MclColor AlbumNameSelectedColor;

// Sets every value above, computes the default folders (inside a writable program
// folder, otherwise the user's own folders) and seeds the program's random generator
// from the clock.
void SetSystemConstants();
