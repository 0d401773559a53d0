#pragma once
// Colours and the caption font the program's pictures share (artwork.cpp and the two
// symbol painters beside it).
#include <QColor>
#include <QFont>

namespace artwork {
inline const QColor kDeepBlue(25, 78, 170);
inline const QColor kInk(28, 52, 82);

inline QFont UiFont(int pixels, bool bold) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}
} // namespace artwork
