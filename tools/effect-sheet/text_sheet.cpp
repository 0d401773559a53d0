/*
 * Renders three contact sheets of text effects over a page painted to look like a template. Titles
 * and descriptions are animated at five points of their stage for effects 0 to 10, and the back
 * cover is animated at a fixed list of indexes. Each frame is drawn into a fresh library image
 * that Shown copies out before the image is released, and each writer hands its finished
 * ContactSheet to Save. WriteTextSheets runs the three writers in turn.
 */
#include "text_sheet.h"
#include "app/random.h"
#include "contact_sheet.h"
#include "effects/backcover_transition.h"
#include "effects/des_transition.h"
#include "effects/name_transition.h"
#include <QLinearGradient>
#include <QPainter>
#include <vector>

namespace {

const QSize PageSize(480, 360);
const QSize FrameSize(360, 270);

// A quiet page in the manner of a template: a blue-green gradient, a lighter panel
// where the photo would be, and the text boxes outlined faintly so a text's place
// can be judged.
QImage Page(const std::vector<TTempletRect>& boxes) {
    // The page is drawn at 480x360 and converted once per sheet. The effects draw it into the
    // smaller 360x270 frames.
    QImage q(PageSize, QImage::Format_RGB32);
    QPainter p(&q);
    QLinearGradient g(0, 0, PageSize.width(), PageSize.height());
    g.setColorAt(0, QColor(20, 60, 90));
    g.setColorAt(1, QColor(40, 120, 100));
    p.fillRect(q.rect(), g);
    p.fillRect(QRect(150, 110, 180, 120), QColor(220, 220, 200));
    p.setPen(QColor(255, 255, 255, 70));
    // Width() - 1 and Height() - 1 keep the faint outline on the box's own pixels, because a
    // pen-drawn rectangle covers one pixel more than its width and height.
    for (const TTempletRect& b : boxes)
        p.drawRect(b.Left, b.Top, b.Width() - 1, b.Height() - 1);
    return q;
}

textfx::Image FromQImage(const QImage& q) {
    textfx::Image image = textfx::NewImage();
    MclDIBToImg(image.get(), q);
    return image;
}

textfx::Image Frame() {
    textfx::Image frame = textfx::NewImage();
    MclImgRedim(frame.get(), FrameSize.width(), FrameSize.height(), 24);
    return frame;
}

QImage Shown(HMCLIMG image) {
    const QImage* pixels = MclImgData(image);
    // A deep copy, because the sheet keeps the picture after the frame it came from is released at
    // the end of its loop turn. A frame with no pixels gives a null picture.
    return pixels ? pixels->copy() : QImage();
}

TTempletFont Font(int height, MclColor colour, bool bold) {
    TTempletFont f;
    f.Name = QStringLiteral("Arial");
    f.Height = height;
    f.Bold = bold;
    f.Color = colour;
    return f;
}

QString EffectName(int effect) {
    // Only effect 1 is labelled random. Every other effect is labelled by its number.
    return effect == 1 ? QStringLiteral("effect 1 (random)") : QStringLiteral("effect %1").arg(effect);
}

// Five points of a stage of count frames: the first, three between, the last.
std::vector<int> FivePoints(int count) {
    // Integer division: count 50 gives 1, 12, 25, 37, 50, and count 60 gives 1, 15, 30, 45, 60,
    // the points named in the sheet titles.
    return {1, count / 4, count / 2, 3 * count / 4, count};
}

bool WriteTitles(const QString& file, QString* error) {
    const int count = 50;
    const TTempletRect box{40, 30, 440, 100};
    const textfx::Image page = FromQImage(Page({box}));
    const TTempletFont font = Font(-34, MclRGB(255, 230, 150), true);
    const QString title = QStringLiteral("Summer at the lake");
    ContactSheet sheet(
        QStringLiteral("Title effects at i = 1, 12, 25, 37, 50 of 50 (shadow styles 0 to 5 in turn)"), 6,
        FrameSize);
    for (int effect = 0; effect <= 10; ++effect) {
        // Each effect is seeded with its own number, so its frames come out the same from run to
        // run and do not depend on what earlier effects drew from the random source.
        SeedProgramRandom(static_cast<std::uint32_t>(effect));
        TNameTransition t;
        // The shadow style cycles 0 to 5, so effects 6 to 10 reuse styles 0 to 4.
        const int shadow = effect % 6;
        // Five animated frames plus the static one fill the six columns. One transition object
        // serves all points of an effect, and a new one is made for the next effect.
        for (const int i : FivePoints(count)) {
            textfx::Image out = Frame();
            t.Animate(page.get(), out.get(), title, box, font, shadow, effect, count, i);
            sheet.Add(Shown(out.get()), QStringLiteral("%1, i=%2").arg(EffectName(effect)).arg(i));
        }
        textfx::Image still = Frame();
        t.DrawStatic(page.get(), still.get(), title, box, font, shadow, true);
        sheet.Add(Shown(still.get()), QStringLiteral("static, shadow %1").arg(shadow));
        // NewRow keeps each effect on its own row whatever the column count.
        sheet.NewRow();
    }
    return sheet.Save(file, error);
}

bool WriteDescriptions(const QString& file, QString* error) {
    const int count = 60;
    const TTempletRect box{40, 250, 440, 340};
    const textfx::Image page = FromQImage(Page({box}));
    const TTempletFont font = Font(-18, MclRGB(255, 255, 255), false);
    const QString text = QStringLiteral(
        "We stayed two weeks by the water.\r\nThe children swam every day and we walked around the lake "
        "twice.\r\nOn the last evening we sat on the jetty until dark.");
    ContactSheet sheet(QStringLiteral("Description effects at i = 1, 15, 30, 45, 60 of 60 (shadow style 4)"),
                       5, FrameSize);
    for (int effect = 0; effect <= 10; ++effect) {
        SeedProgramRandom(static_cast<std::uint32_t>(effect));
        TDesTransition t;
        // The five points fill the five columns, so each effect takes one row.
        for (const int i : FivePoints(count)) {
            textfx::Image out = Frame();
            t.Animate(page.get(), out.get(), text, font, box, 4, effect, count, i);
            sheet.Add(Shown(out.get()), QStringLiteral("%1, i=%2").arg(EffectName(effect)).arg(i));
        }
        sheet.NewRow();
    }
    return sheet.Save(file, error);
}

bool WriteBackcover(const QString& file, QString* error) {
    const int count = 139;
    const TTempletRect rect{60, 80, 420, 280};
    const textfx::Image page = FromQImage(Page({rect}));
    const TTempletFont font = Font(-30, MclRGB(255, 255, 255), true);
    // A fixed date keeps the rendered back cover the same from run to run.
    const TDateTime date = ToDateTimeValue(QDate(2004, 3, 5), QTime(12, 0));
    ContactSheet sheet(
        QStringLiteral("Back cover, count 139: each page at the middle of its fade in, at full "
                       "opacity and in its fade out (shadow style 5)"),
        6, FrameSize);
    TBackcoverTransition back;
    // 18 indexes in six columns make three rows.
    const std::vector<int> indexes = {1,  6,  20,  30,  34,  40,  55,  66,  69,
                                      75, 90, 100, 104, 110, 122, 130, 139, 160};
    for (const int i : indexes) {
        textfx::Image out = Frame();
        back.Animate(page.get(), out.get(), 1, i, count, rect, 5, font, date,
                     QStringLiteral("Anna Lindqvist"), QStringLiteral("Summer at the lake"));
        // ChoosePage is called here only for the caption, to name the page that index falls in.
        const auto at = TBackcoverTransition::ChoosePage(i, count);
        sheet.Add(Shown(out.get()),
                  QStringLiteral("i=%1, page %2, %3%")
                      .arg(i)
                      .arg(at.page)
                      .arg(std::min(TBackcoverTransition::PageBrightness(at), 0)));
    }
    return sheet.Save(file, error);
}

} // namespace

// Stops at the first sheet that fails, with that sheet's reason in *error. Sheets already written
// stay listed in *written.
bool WriteTextSheets(const QString& folder, QStringList* written, QString* error) {
    const struct {
        const char* name;
        bool (*write)(const QString&, QString*);
    } sheets[] = {{"titles.png", WriteTitles},
                  {"descriptions.png", WriteDescriptions},
                  {"backcover.png", WriteBackcover}};
    for (const auto& s : sheets) {
        // The folder already ends with "/", so plain concatenation gives the path.
        const QString file = folder + QString::fromLatin1(s.name);
        if (!s.write(file, error))
            return false;
        written->append(file);
    }
    return true;
}
