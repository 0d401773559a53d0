#pragma once
// The program's own pictures, drawn with QPainter: button faces with their captions,
// the dialog icons, the toolbar symbols and the start-up picture. Nothing here is
// loaded from a file, so the program looks the same wherever it is installed. The toolbar
// symbols are drawn in tool_symbols.cpp, the bar button symbols in bar_symbols.cpp, the
// rest in artwork.cpp.
#include "ui/widgets/image_button.h"
#include <QColor>
#include <QIcon>
#include <QList>
#include <QPainter>

QColor ProgramBlue();

// A caption button face (the dialog's answer buttons, the splash's Close).
void PaintCaptionButton(QPainter& painter, const QRect& area, ButtonLook look, const QString& caption);
// The width a caption button needs to show its caption with some room on either side.
int CaptionButtonWidth(const QString& caption);

// The three dialog icons: 0 error, 1 question, 2 information.
enum EnquireIconKind { EnquireIconError = 0, EnquireIconQuestion = 1, EnquireIconInformation = 2 };
void PaintEnquireIcon(QPainter& painter, const QRect& area, int kind);

// Toolbar symbols, drawn on a 32 x 32 face.
enum class ToolSymbol {
    NewAlbum,
    OpenAlbum,
    SaveAlbum,
    SaveAlbumAs,
    DeleteAlbum,
    Property,
    Export,
    Options,
    Play,
    Help
};
void PaintToolButton(QPainter& painter, const QRect& area, ButtonLook look, ToolSymbol symbol);

// The album button backgrounds of 155 x 100: 0 normal, 1 under the mouse, 2 selected.
void PaintAlbumBack(QPainter& painter, const QRect& area, int look);
QList<QPixmap> AlbumBackImages(qreal scale);

// Symbols of the small buttons around the album column and the photo area.
enum class BarSymbol {
    TurnLeft,
    TurnRight,
    Adjust,
    PhotoProperty,
    MoveBack,
    MoveNext,
    Sort,
    AddPhoto,
    DeletePhoto,
    SelectAll,
    DeselectAll,
    ShowSelected,
    ListTop,
    ListBack,
    ListNext,
    ListBottom,
    ShowSelect
};
// A flat bar button face with its symbol, drawn into the area.
void PaintBarButton(QPainter& painter, const QRect& area, ButtonLook look, BarSymbol symbol);

// The program's own icon (the same drawing as the icon file staged for the desktop).
QIcon ProgramIcon();

// The picture across the top of the start-up splash.
void PaintSplashPicture(QPainter& painter, const QRect& area);

// A picture of the given size drawn by one of the painters above.
QPixmap MakePicture(const QSize& size, qreal scale,
                    const std::function<void(QPainter&, const QRect&)>& paint);
