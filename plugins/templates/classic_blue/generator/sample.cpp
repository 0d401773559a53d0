// Sample renderings: a page as the movie will show it, with a made-up photo and
// texts. They exist to judge the template by eye while drawing it.
#include "../classic_blue_layout.h"
#include "artwork.h"
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace artwork {
namespace {

// Unpacks a colour stored with red in the low byte and blue in the third byte: 0x996633 gives (51,
// 102, 153).
QColor FromTemplet(unsigned c) {
    return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff);
}

// A photo of hills by a lake at sunset; portrait photos get a taller sky.
QImage SamplePhoto(bool portrait) {
    // The photo is 4:3 either way: 1200 by 900 for landscape, 900 by 1200 for portrait.
    QImage photo(portrait ? 900 : 1200, portrait ? 1200 : 900, QImage::Format_RGB32);
    const double w = photo.width(), h = photo.height();
    QPainter p(&photo);
    p.setRenderHint(QPainter::Antialiasing);
    // Layers are painted back to front: sky, sun glow, far then near hills, then the lake over the
    // lower 30%.
    QLinearGradient sky(0, 0, 0, h * 0.6);
    sky.setColorAt(0, QColor(60, 90, 160));
    sky.setColorAt(0.6, QColor(240, 150, 110));
    sky.setColorAt(1, QColor(255, 210, 140));
    p.fillRect(photo.rect(), sky);
    QRadialGradient sun(QPointF(w * 0.62, h * 0.5), h * 0.18);
    sun.setColorAt(0, QColor(255, 250, 220));
    sun.setColorAt(0.25, QColor(255, 230, 160));
    sun.setColorAt(1, QColor(255, 200, 140, 0));
    p.fillRect(photo.rect(), sun);
    // Draws a hill line through 61 points across the width from two summed sine waves, closes it
    // down to both bottom corners and fills it.
    auto hills = [&](double base, double amp, QColor c, double phase) {
        QPainterPath path;
        path.moveTo(0, h);
        for (int i = 0; i <= 60; ++i)
            path.lineTo(w * i / 60, base + amp * std::sin(phase + i / 9.0) + amp * 0.4 * std::sin(i / 3.3));
        path.lineTo(w, h);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPath(path);
    };
    hills(h * 0.55, h * 0.05, QColor(90, 80, 120), 0.5);
    hills(h * 0.62, h * 0.04, QColor(50, 60, 90), 2.0);
    QLinearGradient lake(0, h * 0.7, 0, h);
    lake.setColorAt(0, QColor(230, 160, 130));
    lake.setColorAt(1, QColor(40, 50, 90));
    p.fillRect(QRectF(0, h * 0.7, w, h * 0.3), lake);
    return photo;
}

// Text roughly as the movie's text effects draw it, shadow styles included.
void SampleText(QPainter& p, const CbRect& r, const CbFont& f, const QString& text) {
    QFont font(QString::fromLatin1(f.Face));
    font.setPixelSize(-f.Height);
    font.setBold(f.Style & CB_BOLD);
    font.setItalic(f.Style & CB_ITALIC);
    p.setFont(font);
    // The layout rectangle's Right and Bottom lie outside it, so the inclusive QRect corner is one
    // pixel in.
    const QRect box(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    const QColor shadows[] = {QColor(160, 160, 160), QColor(160, 160, 160), QColor(160, 160, 160),
                              QColor(255, 255, 255), QColor(51, 102, 153),  QColor(0, 0, 0)};
    // Styles 1 and 2 draw one copy offset down and right, by 2 and 1 pixels; styles 3 to 5 draw
    // the text at all nine one-pixel offsets to make an outline. Any other value draws no shadow.
    if (f.Shadow == 1 || f.Shadow == 2) {
        p.setPen(shadows[f.Shadow]);
        const int d = f.Shadow == 1 ? 2 : 1;
        p.drawText(box.translated(d, d), flags, text);
    } else if (f.Shadow >= 3 && f.Shadow <= 5) {
        p.setPen(shadows[f.Shadow]);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                p.drawText(box.translated(dx, dy), flags, text);
    }
    // The text itself is drawn last so it sits on top of its shadow.
    p.setPen(FromTemplet(f.Color));
    p.drawText(box, flags, text);
}

} // namespace

QImage SamplePage(int page, bool portrait) {
    const CbPageLayout& l = cb_pages[page];
    QImage image = PhotoPage(page);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const int style = l.FrameStyle;
    // The mask becomes the frame's alpha, so only the masked-in parts of the frame cover the page.
    QImage frame = FramePicture(style, portrait).convertToFormat(QImage::Format_ARGB32);
    frame.setAlphaChannel(FrameMask(style, portrait));
    const int left = portrait ? l.PortraitLeft : l.LandscapeLeft,
              top = portrait ? l.PortraitTop : l.LandscapeTop;
    const int width = portrait ? CB_PORTRAIT_WIDTH : CB_LANDSCAPE_WIDTH;
    const int height = portrait ? CB_PORTRAIT_HEIGHT : CB_LANDSCAPE_HEIGHT;
    // Frame images reach CB_FRAME_REACH beyond the photo area on each side, so they are placed
    // that far up and left of it.
    p.drawImage(left - CB_FRAME_REACH, top - CB_FRAME_REACH, frame);
    const QRect area(left, top, width, height);
    // Fill 0 is black, 1 is white and 3 is translucent white at alpha 100; any other value leaves
    // the page and frame showing through.
    if (l.Fill == 0)
        p.fillRect(area, Qt::black);
    else if (l.Fill == 1)
        p.fillRect(area, Qt::white);
    else if (l.Fill == 3)
        p.fillRect(area, QColor(255, 255, 255, 100));
    const QImage photo = SamplePhoto(portrait);
    int w, h, x, y;
    // The photo keeps its aspect ratio inside a 3-pixel margin. Landscape photos fit the width and
    // are centred vertically; portrait photos fit the height and are centred horizontally. For an
    // area 400 wide, w = 394 and h = 394 / 1200 * 900 = 295 after truncation.
    if (!portrait) {
        w = width - 6;
        h = static_cast<int>(double(w) / photo.width() * photo.height());
        x = left + 3;
        y = top + (height - h) / 2;
    } else {
        h = height - 6;
        w = static_cast<int>(double(h) / photo.height() * photo.width());
        x = left + (width - w) / 2;
        y = top + 3;
    }
    // A 1-pixel border, painted before the photo so only its rim shows.
    p.fillRect(x - 1, y - 1, w + 2, h + 2, QColor(51, 102, 153));
    p.drawImage(QRect(x, y, w, h), photo);
    // The texts go last, so they lie over the photo where their boxes overlap it.
    SampleText(p, l.Title, l.TitleFont, QStringLiteral("Summer by the Lake"));
    SampleText(p, l.Description, l.DescriptionFont,
               QStringLiteral("The last evening of our holiday: the sun went down behind the hills while we "
                              "waited for the boat."));
    return image;
}

QImage SampleCover() {
    // The cover picture with sample title and description laid over it, drawn the same way as on
    // the pages.
    QImage image = Cover();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    SampleText(p, cb_cover_title, cb_cover_title_font, QStringLiteral("Classic Blue"));
    SampleText(p, cb_cover_description, cb_cover_description_font,
               QStringLiteral("Our family album: holidays, birthdays and all the small days in between."));
    return image;
}

} // namespace artwork
