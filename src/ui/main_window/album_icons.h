#pragma once
// The album class icons and the icon chooser's backgrounds, drawn by code. The album
// buttons of the main window and the album dialog's icon chooser show the same icons,
// so both take them from here.
#include <QList>
#include <QPixmap>
#include <functional>

class QPainter;
class QRect;

// Five album classes, each with its own icon of 131 x 58.
inline constexpr int AlbumIconCount = 5;
inline constexpr int AlbumIconWidth = 131;
inline constexpr int AlbumIconHeight = 58;
// The icon chooser's button backgrounds: 137 x 62, 0 normal, 1 mouse over, 2 selected.
inline constexpr int IconBackWidth = 137;
inline constexpr int IconBackHeight = 62;

// Draws album icon index (0 to AlbumIconCount - 1) into the area; other indices draw a
// plain frame so a damaged album file cannot break the drawing.
void PaintAlbumIcon(QPainter& painter, const QRect& area, int index);
// Draws chooser background look 0, 1 or 2 into the area.
void PaintIconBack(QPainter& painter, const QRect& area, int look);

// The icons as pictures of 131 x 58 logical pixels at the given screen scale
// (the album icon image list).
QList<QPixmap> AlbumIconImages(qreal scale = 1.0);
// The three chooser backgrounds as pictures of 137 x 62 logical pixels.
QList<QPixmap> IconBackImages(qreal scale = 1.0);
