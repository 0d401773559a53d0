/*
 * Renders two contact sheets of photo transitions from pictures painted in code. WriteTransitions
 * runs each TTransition look from an evening picture to a day picture at three stages.
 * WriteFraming runs TPhotoTransition on a landscape photo and a portrait photo placed on a
 * paper-like page; their JPEG files live in a temporary folder. Library images are held in Image
 * handles that free them when they go out of scope, and Shown copies a frame out before the same
 * buffer is drawn into again. WriteTransitionSheets writes transitions.png first and framing.png
 * only after it.
 */
#include "transition_sheet.h"
#include "contact_sheet.h"
#include "effects/photo_transition.h"
#include "effects/transition.h"
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <memory>

namespace {

// A deleter that passes images to MclImgFree, so unique_ptr owns each library image made here.
struct ImageFree {
    void operator()(MclImage* image) const { MclImgFree(image); }
};
using Image = std::unique_ptr<MclImage, ImageFree>;

Image FromQImage(const QImage& q) {
    Image image(MclImgCreate());
    MclDIBToImg(image.get(), q);
    return image;
}

Image Blank(QSize size) {
    Image image(MclImgCreate());
    MclImgRedim(image.get(), size.width(), size.height(), 24);
    return image;
}

QImage Shown(HMCLIMG image) {
    // The copy matters because out is reused for all three stages: without it, each sheet entry
    // would show whatever the next Animate drew.
    const QImage* pixels = MclImgData(image);
    return pixels ? pixels->copy() : QImage();
}

void BigLetter(QPainter& p, const QRect& area, const QString& letter, const QColor& colour) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // The pixel size is the area's height, so the letter scales with whatever picture size is
    // asked for.
    font.setPixelSize(area.height());
    p.setFont(font);
    p.setPen(colour);
    p.drawText(area, Qt::AlignCenter, letter);
}

// A warm evening: sky from orange to crimson, a low sun, dark hills, "A" at the top left.
QImage Evening(QSize size) {
    QImage q(size, QImage::Format_RGB32);
    const int w = size.width(), h = size.height();
    QPainter p(&q);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(255, 170, 60));
    sky.setColorAt(1, QColor(150, 20, 50));
    p.fillRect(q.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 235, 120));
    // The sun and hills are placed in fractions of the size, so the 320x240 source and the
    // 1600x1200 photo show the same scene.
    p.drawEllipse(QPointF(w * 0.65, h * 0.55), h * 0.16, h * 0.16);
    QPainterPath hills;
    hills.moveTo(0, h);
    hills.lineTo(0, h * 0.7);
    hills.cubicTo(w * 0.3, h * 0.5, w * 0.5, h * 0.9, w, h * 0.65);
    hills.lineTo(w, h);
    p.setBrush(QColor(40, 20, 40));
    p.drawPath(hills);
    // The letters sit in opposite corners, A top left and B bottom right, so a frame shows which
    // part of each picture a look reveals.
    BigLetter(p, QRect(0, 0, w / 3, h / 3), QStringLiteral("A"), Qt::white);
    return q;
}

// A cool day: blue sky, a green field with a chequered strip, a house, "B" at the bottom right.
QImage Day(QSize size) {
    QImage q(size, QImage::Format_RGB32);
    const int w = size.width(), h = size.height();
    QPainter p(&q);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(40, 90, 200));
    sky.setColorAt(1, QColor(170, 210, 250));
    p.fillRect(q.rect(), sky);
    p.fillRect(QRect(0, h * 6 / 10, w, h - h * 6 / 10), QColor(60, 150, 60));
    // Squares are at least 4 px wide. At a width of 320 they are 16 px, twenty across, black and
    // white in turn by square number.
    const int cell = std::max(4, w / 20);
    for (int x = 0; x < w; x += cell)
        p.fillRect(QRect(x, h * 6 / 10, cell, cell), (x / cell) % 2 ? Qt::white : Qt::black);
    p.fillRect(QRect(w / 8, h * 3 / 10, w / 5, h * 3 / 10), QColor(240, 240, 230));
    p.fillRect(QRect(w / 8 + w / 14, h * 4 / 10, w / 16, h / 5), QColor(120, 60, 30));
    BigLetter(p, QRect(w * 2 / 3, h * 2 / 3, w / 3, h / 3), QStringLiteral("B"), QColor(255, 255, 0));
    return q;
}

// Every look, once: 0 and 2 to 55 without 38 to 41 (those draw as 2).
std::vector<int> Looks() {
    // 0 plus 2 to 55 without 38 to 41 gives 51 looks. Their 153 frames fill 17 rows of nine, and
    // with the row of the two source pictures the sheet has 18 rows.
    std::vector<int> looks{0};
    for (int effect = 2; effect <= 55; ++effect)
        if (effect < 38 || effect > 41)
            looks.push_back(effect);
    return looks;
}

bool WriteTransitions(const QString& file, QString* error) {
    const QSize source(320, 240), frame(192, 144);
    // Nine columns hold three looks of three stages each.
    ContactSheet sheet(QStringLiteral("Photo transitions, from A to B at p = 0.25, 0.5, 0.75 (count 3)"), 9,
                       frame);
    sheet.Add(Evening(source), QStringLiteral("from (A)"));
    sheet.Add(Day(source), QStringLiteral("to (B)"));
    sheet.NewRow();
    TTransition transition;
    for (int effect : Looks()) {
        // Template-sized sources, scaled to the frame by the first call as in a movie.
        Image from = FromQImage(Evening(source)), to = FromQImage(Day(source));
        Image out = Blank(frame);
        for (int index = 1; index <= 3; ++index) {
            // index runs 1 to 3 of count 3, and the caption shows index / 4: 0.25, 0.5 and 0.75.
            // Every look number up to 55 fits the uint8_t.
            transition.Animate(from.get(), to.get(), static_cast<std::uint8_t>(effect), index, 3, out.get());
            sheet.Add(Shown(out.get()), QStringLiteral("%1  p=%2").arg(effect).arg(index / 4.0));
        }
    }
    return sheet.Save(file, error);
}

// A page background: a soft gradient with thin lines, like paper.
QImage PageBackground(QSize size) {
    QImage q(size, QImage::Format_RGB32);
    QPainter p(&q);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(236, 226, 200));
    g.setColorAt(1, QColor(196, 176, 140));
    p.fillRect(q.rect(), g);
    p.setPen(QColor(180, 160, 120));
    // Ruled lines every 24 px, starting 20 px down.
    for (int y = 20; y < size.height(); y += 24)
        p.drawLine(0, y, size.width(), y);
    return q;
}

// The page as the movie shows it before the framing: the photo fitted into its box.
QImage PageWithPhoto(const QImage& background, const QImage& photo, const TTempletRect& box) {
    QImage page = background.copy();
    QPainter p(&page);
    const QRect area(box.Left, box.Top, box.Width(), box.Height());
    // A 6 px brown border around the box, then white inside it. The photo is fitted to the box
    // less 6 px, so it keeps at least a 3 px white margin on its limiting side.
    p.fillRect(area.adjusted(-6, -6, 6, 6), QColor(90, 60, 30));
    p.fillRect(area, Qt::white);
    const QSize fitted = photo.size().scaled(area.size() - QSize(6, 6), Qt::KeepAspectRatio);
    // Centred on both axes. Example: a fitted width of 300 in a 400-wide area starts 50 px in from
    // the area's left edge.
    const QRect target(area.left() + (area.width() - fitted.width()) / 2,
                       area.top() + (area.height() - fitted.height()) / 2, fitted.width(), fitted.height());
    p.drawImage(target, photo);
    return page;
}

bool WriteFraming(const QString& file, QString* error) {
    // The folder and the JPEGs in it last until the function returns, which covers every Animate
    // and ShowFramed call given the photo path.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        *error = QStringLiteral("no temporary folder for the sample photos");
        return false;
    }
    const QSize pageSize(800, 600), frame(240, 180);
    const TTempletRect landscapeBox{60, 140, 420, 420}, portraitBox{520, 70, 740, 440};
    struct Sample {
        QString name;
        QImage photo;
        TTempletRect box;
    };
    // Both photos are much larger than the page, so the framing has to scale them down.
    const Sample samples[] = {
        {QStringLiteral("landscape 1600x1200"), Evening(QSize(1600, 1200)), landscapeBox},
        {QStringLiteral("portrait 900x1600"), Day(QSize(900, 1600)), portraitBox},
    };
    ContactSheet sheet(QStringLiteral("Photo framing: page as shown, p = 0.25, 0.5, 0.75 (count 3), framed"),
                       5, frame);
    const QImage background = PageBackground(pageSize);
    for (const Sample& s : samples) {
        // Named by the first word of the sample name: landscape.jpg and portrait.jpg.
        const QString photo = dir.filePath(s.name.section(QLatin1Char(' '), 0, 0) + QStringLiteral(".jpg"));
        if (!s.photo.save(photo, "JPEG", 92)) {
            *error = photo + QStringLiteral(": cannot write the sample photo");
            return false;
        }
        // page is the bare background and shown is the page with the photo fitted into its box.
        // Animate receives both, together with the photo file and both boxes.
        Image page = FromQImage(background);
        Image shown = FromQImage(PageWithPhoto(background, s.photo, s.box));
        sheet.Add(Shown(shown.get()), s.name);
        TPhotoTransition framing;
        Image out = Blank(frame);
        // Five columns: the page as shown, three stages, and the framed result.
        for (int index = 1; index <= 3; ++index) {
            framing.Animate(out.get(), shown.get(), index, 3, 1, landscapeBox, portraitBox, photo,
                            page.get());
            sheet.Add(Shown(out.get()), QStringLiteral("p=%1").arg(index / 4.0));
        }
        // Drawn into the same out buffer after the last stage has been copied to the sheet.
        framing.ShowFramed(out.get(), page.get(), true, photo);
        sheet.Add(Shown(out.get()), QStringLiteral("framed"));
        sheet.NewRow();
    }
    return sheet.Save(file, error);
}

} // namespace

bool WriteTransitionSheets(const QString& folder, QStringList* written, QString* error) {
    // framing.png is attempted only after transitions.png has been written and listed.
    const QString transitions = folder + QStringLiteral("transitions.png");
    if (!WriteTransitions(transitions, error))
        return false;
    written->append(transitions);
    const QString framing = folder + QStringLiteral("framing.png");
    if (!WriteFraming(framing, error))
        return false;
    written->append(framing);
    return true;
}
