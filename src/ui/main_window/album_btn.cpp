/*
 * Draws and runs one album button of the album column. Refresh, DrawNew, Select and Deselect
 * compose the three pictures in pictures_ from a background, the album's class icon and its fitted
 * name. paintEvent only picks one of those pictures by the pressed and hover state. BackImages,
 * IconImages and Album must be set before any drawing; otherwise CanDraw reports a fatal error and
 * nothing is drawn. Select and Deselect redraw, set Selected, then call OnSelect or OnDeselect
 * with the album.
 */
#include "ui/main_window/album_btn.h"
#include "app/constants.h"
#include "app/fatal_error.h"
#include "model/album.h"
#include <QFontMetrics>
#include <QPainter>

namespace {
const QString kNilReport = QStringLiteral("Send an nil to object.(AlbumBtn)");

// MclColor keeps red in the low byte, then green, then blue: 0x00FF8000 gives red 0, green 128 and
// blue 255.
QColor ColourOf(MclColor colour) {
    return QColor::fromRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}
} // namespace

TAlbumBtn::TAlbumBtn(QWidget* parent) : QAbstractButton(parent) {
    // Constants of zero or less fall back to 155 x 100.
    resize(AlbumBtnWidth > 0 ? AlbumBtnWidth : 155, AlbumBtnHeight > 0 ? AlbumBtnHeight : 100);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    // The button stays hidden until the album list places and shows it.
    hide();
}

QSize TAlbumBtn::sizeHint() const {
    return size();
}

QFont TAlbumBtn::NameFont() {
    QFont font(AlbumFontName.isEmpty() ? QStringLiteral("Arial") : AlbumFontName);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(AlbumFontSize > 0 ? AlbumFontSize : 8);
    return font;
}

QString TAlbumBtn::HintFor(const TAlbum& album) {
    return QStringLiteral("Name: ") + album.Name + QLatin1Char('\n') + QStringLiteral("Created by ") +
           album.Creator + QLatin1Char('.') + QLatin1Char('\n') + QLatin1Char('(') +
           QString::number(album.PhotoCount()) + QStringLiteral(" photos in album)");
}

// Cuts one character at a time until the rest plus "..." fits. When no prefix fits, the result is
// "..." alone.
QString TAlbumBtn::FitName(const QString& name, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(name) <= width)
        return name;
    const QString dots = QStringLiteral("...");
    QString cut = name;
    do
        cut.chop(1);
    while (!cut.isEmpty() && metrics.horizontalAdvance(cut + dots) > width);
    return cut + dots;
}

// Drawing needs all three backgrounds, at least one icon and an album. Otherwise this reports a
// fatal error, and the caller draws nothing.
bool TAlbumBtn::CanDraw() {
    if (BackImages.size() < 3 || IconImages.isEmpty() || !Album) {
        ReportFatalError(kNilReport);
        return false;
    }
    return true;
}

// back picks the background. shift moves the icon and the name by that many pixels: 1 down-right
// for selected or pressed, -1 up-left for mouse over. The fitted name is kept in drawnName_ as a
// side effect.
QPixmap TAlbumBtn::Compose(int back, int shift, const QColor& nameColour) {
    const QPixmap& background = BackImages[back];
    QPixmap picture(background.size());
    // Keeps the background's device pixel ratio, so the picture is drawn at the same logical size
    // on scaled screens.
    picture.setDevicePixelRatio(background.devicePixelRatio());
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.drawPixmap(0, 0, background);
    const int cls = Album->Class;
    // A class with no icon gets only the background and the name.
    if (cls >= 0 && cls < IconImages.size())
        p.drawPixmap(AlbumIconLeft + shift, AlbumIconTop + shift, IconImages[cls]);
    const QFont font = NameFont();
    p.setFont(font);
    p.setPen(nameColour);
    const QFontMetrics metrics(font);
    // The name gets the button width less both margins and one pixel: a width of 155 with a margin
    // of 8 leaves 138.
    drawnName_ = FitName(Album->Name, metrics, AlbumBtnWidth - (2 * AlbumNameLeft + 1));
    p.drawText(AlbumNameLeft + shift, AlbumNameTop + shift + metrics.ascent(), drawnName_);
    return picture;
}

void TAlbumBtn::DrawSelectedLook() {
    if (!CanDraw())
        return;
    // One picture serves as both normal and mouse-over, so a selected button does not change under
    // the mouse.
    const QPixmap look = Compose(2, 1, ColourOf(AlbumNameSelectedColor));
    pictures_[0] = look;
    pictures_[1] = look;
    update();
}

void TAlbumBtn::DrawNotSelectedLook() {
    if (!CanDraw())
        return;
    pictures_[0] = Compose(0, 0, ColourOf(AlbumNameColor));
    pictures_[1] = Compose(1, -1, ColourOf(AlbumNameHotColor));
    update();
}

void TAlbumBtn::DrawPressed() {
    // This does not call CanDraw itself; DrawNew and Refresh call it only after their own check
    // has passed.
    pictures_[2] = Compose(2, 1, ColourOf(AlbumNameSelectedColor));
}

void TAlbumBtn::DrawNew() {
    if (!CanDraw())
        return;
    setToolTip(HintFor(*Album));
    DrawNotSelectedLook();
    DrawPressed();
}

void TAlbumBtn::Refresh() {
    if (!CanDraw())
        return;
    setToolTip(HintFor(*Album));
    if (Selected)
        DrawSelectedLook();
    else
        DrawNotSelectedLook();
    DrawPressed();
}

void TAlbumBtn::Select() {
    // The look is redrawn and Selected is set before the callback runs, so the callback sees the
    // button already drawn and marked.
    DrawSelectedLook();
    Selected = true;
    if (OnSelect)
        OnSelect(Album);
}

void TAlbumBtn::Deselect() {
    DrawNotSelectedLook();
    Selected = false;
    if (OnDeselect)
        OnDeselect(Album);
}

void TAlbumBtn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Pressed wins over mouse-over, which wins over normal. A null picture, as before any drawing,
    // leaves the button empty.
    const int which = isDown() ? 2 : (hot_ ? 1 : 0);
    if (!pictures_[which].isNull())
        p.drawPixmap(0, 0, pictures_[which]);
}

void TAlbumBtn::enterEvent(QEnterEvent* event) {
    // hot_ only follows enter and leave; the update then paints the matching picture.
    hot_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void TAlbumBtn::leaveEvent(QEvent* event) {
    hot_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}
