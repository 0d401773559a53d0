#include "app/constants.h"
#include "app/paths.h"
#include "app/random.h"

QString DefaultTempletPath;
QString DefaultAlbumPath;
QString DefaultTempPath;
QString DefaultOutputPath;
QString DefaultFunctionPath;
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

    const QString program = GetProgramFolder();
    DefaultTempletPath = JoinPath(program, TempletFolderName);
    DefaultAlbumPath = JoinPath(program, AlbumFolderName);
    DefaultTempPath = JoinPath(program, TempFolderName);
    DefaultOutputPath = JoinPath(program, OutputFolderName);
    DefaultFunctionPath = JoinPath(program, FunctionFolderName);

    SeedProgramRandom();
    DefaultRotateMode = QStringLiteral("ierBilinear");
}
