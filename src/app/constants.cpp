/*
 * Defines the start-up values declared in the header and fills them in SetSystemConstants. It sets
 * the fixed sizes, offsets, font and colours of the album buttons, then the five default folders,
 * worked out from where the running program sits and whether its folder can be written. Last it
 * seeds the random generator and sets the default rotation mode. TOptions::Load and
 * ResetToDefaults fall back to these defaults, so SetSystemConstants must have run before either
 * of them.
 */
#include "app/constants.h"
#include "app/paths.h"
#include "app/program_files.h"
#include "app/random.h"
#include <QFileInfo>

QString DefaultTempletPath;
QString DefaultAlbumPath;
QString DefaultTempPath;
QString DefaultOutputPath;
QString DefaultFunctionPath;
bool DefaultFoldersFollowUser = false;
QString DefaultRotateMode;
int AlbumBtnWidth = 0;
int AlbumBtnHeight = 0;
int AlbumNameLeft = 0;
int AlbumNameTop = 0;
int AlbumIconLeft = 0;
int AlbumIconTop = 0;
QString AlbumFontName;
int AlbumFontSize = 0;
MclColor AlbumNameColor = 0;
MclColor AlbumNameHotColor = 0;
MclColor AlbumNameSelectedColor = 0;

void SetSystemConstants() {
    AlbumBtnWidth = 155;
    AlbumBtnHeight = 100;
    AlbumNameLeft = 12;
    AlbumNameTop = 12;
    AlbumIconLeft = 12;
    AlbumIconTop = 29;
    AlbumFontName = QStringLiteral("Arial");
    AlbumFontSize = 8;
    AlbumNameColor = MclRGB(51, 102, 153);
    AlbumNameHotColor = MclRGB(102, 153, 204);
    AlbumNameSelectedColor = MclRGB(25, 78, 170);

    const ProgramFiles& files = RunningProgramFiles();
    // Only a self-contained program folder that can be written keeps the five folders inside it;
    // otherwise they follow the user's folders.
    const bool writable = QFileInfo(files.programFolder).isWritable();
    const DefaultFolders folders = ComputeDefaultFolders(files, writable, CurrentUserFolders());
    DefaultTempletPath = folders.templet;
    DefaultAlbumPath = folders.album;
    DefaultTempPath = folders.temp;
    DefaultOutputPath = folders.output;
    DefaultFunctionPath = folders.function;
    DefaultFoldersFollowUser = folders.followUser;

    SeedProgramRandom();
    DefaultRotateMode = QStringLiteral("ierBilinear");
}
