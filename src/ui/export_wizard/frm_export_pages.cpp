// The controls of the export wizard's eight panels. Every panel has the same size and
// sits at the same place under the header; its buttons share one row at the bottom.
#include "app/constants.h"
#include "ui/widgets/dialog_layout.h"
#include "ui/export_wizard/frm_export.h"
#include "ui/export_wizard/frm_export_run.h"
#include "ui/preview/frm_preview.h"
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {
// Each panel spans the dialog's full width, so every right-aligned position below is measured back
// from this edge.
constexpr int kPanelWidth = TfrmExport::WindowWidth;
// The shared bottom row of buttons sits 44 pixels above the panel's lower edge, whatever
// PanelHeight is.
constexpr int kButtonTop = TfrmExport::PanelHeight - 44;
constexpr int kMargin = 20;
// The width between the left and right margins; text that starts at kMargin with this width ends
// exactly kMargin before the panel's right edge.
constexpr int kTextWidth = kPanelWidth - 2 * kMargin;

// The line on the movie file page that says where the MP4s play.
QString Mp4PlayersLine() {
    // Only the movie file page uses this line, as the note under its MP4 sub-choices.
    return QStringLiteral("The MP4 choices play on televisions, phones and computers.");
}

// The height decides how the label behaves: the default 20 gives one line centred vertically, and
// anything taller wraps and pins the text to the top, so 40 or 60 holds a short paragraph. Plain
// text format keeps any angle brackets in a caption from being read as markup.
QLabel* Text(QWidget* parent, const QString& text, int left, int top, int width, int height = 20) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    // A height of exactly 20 counts as single-line; 22 already wraps, which is why some callers
    // switch wrapping back off afterwards.
    label->setWordWrap(height > 20);
    label->setAlignment(Qt::AlignLeft | (height > 20 ? Qt::AlignTop : Qt::AlignVCenter));
    label->setGeometry(left, top, width, height);
    return label;
}

// Radio buttons get a fixed height of 22 and an object name so that code elsewhere can find them
// by name. Buttons that share a parent are mutually exclusive unless that is turned off, as the
// movie file page does.
QRadioButton* Choice(QWidget* parent, const char* name, const QString& text, int left, int top, int width) {
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, top, width, 22);
    return button;
}

// A field that shows a value the user does not type into looks it: the window's colour
// behind its text instead of an edit field's white.
template <class Field> Field* LooksReadOnly(Field* field) {
    // Works for both QLineEdit and QPlainTextEdit, since both offer setReadOnly and a palette.
    // Only the Base role changes, so text and selection colours stay as the style sets them.
    field->setReadOnly(true);
    QPalette palette = field->palette();
    // Base is the background that text-entry widgets paint behind their text. Copying Window into
    // it makes the field blend with the dialog.
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    field->setPalette(palette);
    return field;
}

QLineEdit* ReadOnlyField(QWidget* parent, const char* name, int left, int top, int width) {
    auto* field = LooksReadOnly(new QLineEdit(parent));
    field->setObjectName(QString::fromLatin1(name));
    // A height of 26 with 34 pixels between rows, as on the album and template pages, leaves an 8
    // pixel gap between fields.
    field->setGeometry(left, top, width, 26);
    return field;
}

// A caption right-aligned before its field.
void Caption(QWidget* parent, const QString& text, QWidget* field) {
    // The caption is placed from the field's geometry, so the field must already be positioned
    // when this is called.
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    PlaceLabelLeftOf(label, field);
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption, int left, int width = 88) {
    // Every button made here is put on the shared bottom row. Only the left edge and width vary.
    QPushButton* button = MakeDialogButton(caption, parent, left, kButtonTop, width);
    button->setObjectName(QString::fromLatin1(name));
    // A long caption widens its button rather than being cut.
    const int needed = button->fontMetrics().horizontalAdvance(caption) + 32;
    // Widening keeps the left edge and grows rightwards; for example, a caption 150 pixels wide
    // needs 182, so an 88 wide button becomes 182 wide. Callers that place a neighbour from this
    // button's geometry therefore see the final width.
    if (needed > width)
        button->resize(needed, button->height());
    return button;
}

// Back, Next (or Export) and Cancel at the right end of the button row.
void NavigationButtons(QWidget* parent, QPushButton** back, const char* backName, QPushButton** next,
                       const char* nextName, const QString& nextCaption, QPushButton** cancel,
                       const char* cancelName) {
    *back = Button(parent, backName, QStringLiteral("Back"), kPanelWidth - kMargin - 3 * 88 - 18 - 6);
    *next = Button(parent, nextName, nextCaption, kPanelWidth - kMargin - 2 * 88 - 18);
    *cancel = Button(parent, cancelName, QStringLiteral("Cancel"), kPanelWidth - kMargin - 88);
}
} // namespace

// Every panel is created hidden at the same rectangle under the header. The dialog shows whichever
// panel is current, so panels never overlap on screen.
QWidget* TfrmExport::MakePanel(const char* name) {
    auto* panel = new QWidget(this);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setGeometry(0, HeaderHeight, WindowWidth, PanelHeight);
    // The dialog's own background shows through every panel.
    panel->setAttribute(Qt::WA_TranslucentBackground);
    panel->hide();
    return panel;
}

void TfrmExport::BuildPage0() {
    palSetp0 = MakePanel("palSetp0");
    Text(palSetp0,
         QStringLiteral(
             "This software that you used is an basic donwload pack and just 1 templet on is. If you "
             "want to use other free templets, please visit home page and download the free templets "
             "via HomePage."),
         kMargin, 24, kTextWidth, 80);
    // adjustSize shrinks the caption to its text, so the link can start 8 pixels after the word
    // rather than after a fixed 80.
    auto* caption = Text(palSetp0, QStringLiteral("HomePage:"), kMargin, 104, 80);
    caption->adjustSize();
    labHomePage = new QLabel(palSetp0);
    labHomePage->setObjectName(QStringLiteral("labHomePage"));
    labHomePage->setTextFormat(Qt::RichText);
    // The address fills both the href and the visible text. Escaping it keeps characters such as &
    // or < from breaking the markup.
    labHomePage->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(HomePageAddress.toHtmlEscaped()));
    // QLabel does not open links itself unless openExternalLinks is set, so activating the link
    // only emits linkActivated, which OpenHomePage receives.
    labHomePage->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    labHomePage->setCursor(Qt::PointingHandCursor);
    // The width is the remaining text width, so the link's right edge lands on the right margin:
    // left kMargin + w + 8 plus width kTextWidth − w − 8 ends at kMargin + kTextWidth.
    labHomePage->setGeometry(caption->x() + caption->width() + 8, 104, kTextWidth - caption->width() - 8,
                             caption->height());
    connect(labHomePage, &QLabel::linkActivated, this, &TfrmExport::OpenHomePage);
    // With the default width of 88, Back starts at W − 308, Next at W − 214 and Cancel at W − 108,
    // where W is kPanelWidth. That gives a 6 pixel gap between Back and Next, an 18 pixel gap
    // before Cancel, and Cancel ending at the right margin. A caption that widens a button grows
    // it into the gap on its right.
    NavigationButtons(palSetp0, &btnStep0Back, "btnStep0Back", &btnStep0Next, "btnStep0Next",
                      QStringLiteral("Next"), &btnStep0Cancel, "btnStep0Cancel");
    // Back starts disabled here, and no handler is connected to it on this panel.
    btnStep0Back->setEnabled(false);
    connect(btnStep0Next, &QPushButton::clicked, this, &TfrmExport::btnStep0NextClick);
    // Every panel's Cancel goes to the same btnCancelClick.
    connect(btnStep0Cancel, &QPushButton::clicked, this, &TfrmExport::btnCancelClick);
}

void TfrmExport::BuildPage1() {
    palSetp1 = MakePanel("palSetp1");
    Text(palSetp1,
         QStringLiteral(
             "The information of selected album as follow. Please check it then click Next bottom."),
         kMargin, 16, kTextWidth, 40);
    // Values start at x 130 and run to the right margin. The captions to their left are placed by
    // Caption from these fields.
    const int left = 130, width = kPanelWidth - left - kMargin;
    // The fields sit 34 pixels apart (64, 98, 132), and the description box starts at 166 and is
    // 110 tall, ending at 276 above the button row.
    edtAlbumName = ReadOnlyField(palSetp1, "edtAlbumName", left, 64, width);
    edtCreator = ReadOnlyField(palSetp1, "edtCreator", left, 98, width);
    edtCreateDate = ReadOnlyField(palSetp1, "edtCreateDate", left, 132, width);
    // The description is multi-line, so it uses QPlainTextEdit with the same read-only look as the
    // line fields.
    edtDescription = LooksReadOnly(new QPlainTextEdit(palSetp1));
    edtDescription->setObjectName(QStringLiteral("edtDescription"));
    edtDescription->setGeometry(left, 166, width, 110);
    // The captions come after all the fields have their geometry, because each caption is placed
    // relative to its field.
    Caption(palSetp1, QStringLiteral("Album Name:"), edtAlbumName);
    Caption(palSetp1, QStringLiteral("Creator:"), edtCreator);
    Caption(palSetp1, QStringLiteral("Create Date:"), edtCreateDate);
    Caption(palSetp1, QStringLiteral("Description:"), edtDescription);
    // This button sits at the left end of the bottom row. At 200 pixels it is wider than the
    // navigation buttons, but Button still widens it if the caption needs more.
    btnStep1Modify =
        Button(palSetp1, "btnStep1Modify", QStringLiteral("I want modify the information"), kMargin, 200);
    NavigationButtons(palSetp1, &btnStep1Back, "btnStep1Back", &btnStep1Next, "btnStep1Next",
                      QStringLiteral("Next"), &btnStep1Cancel, "btnStep1Cancel");
    connect(btnStep1Modify, &QPushButton::clicked, this, &TfrmExport::btnStep1ModifyClick);
    connect(btnStep1Back, &QPushButton::clicked, this, &TfrmExport::btnStep1BackClick);
    connect(btnStep1Next, &QPushButton::clicked, this, &TfrmExport::btnStep1NextClick);
    connect(btnStep1Cancel, &QPushButton::clicked, this, &TfrmExport::btnCancelClick);
}

void TfrmExport::BuildPage2() {
    palSetp2 = MakePanel("palSetp2");
    Text(palSetp2, QStringLiteral("Please select what type you want create for your album?"), kMargin, 16,
         kTextWidth);
    // Each row ties a member pointer to its radio button's object name, caption and the
    // explanatory line shown under it. The loop below fills the members through these pointers.
    const struct {
        QRadioButton** button;
        const char* name;
        const char* caption;
        const char* line;
    } rows[] = {
        {&rdbDVD, "rdbDVD", "DVD Disk",
         "Create a DVD disk for your album and you can play it on your home DVD player."},
        {&rdbSVCD, "rdbSVCD", "SVCD Disk",
         "Create a SVCD disk for your album, you can play it on your home SVCD player."},
        {&rdbVCD, "rdbVCD", "VCD Disk",
         "Create a VCD disk for your album, you can play it on your home VCD player."},
        {&rdbMPEG, "rdbMPEG", "Standard Mpeg File",
         "Create a Mpeg file for your album and it just can be played on computer."},
        // The MP4s under a choice of their own, where a new user looks for them.
        {&rdbMP4, "rdbMP4", "Create an MP4 movie file.", "Plays on televisions, phones and computers."},
    };
    int top = 46;
    // All five buttons share palSetp2 as parent and keep the default auto-exclusivity, so checking
    // one unchecks the others without a QButtonGroup.
    for (const auto& row : rows) {
        *row.button = Choice(palSetp2, row.name, QString::fromLatin1(row.caption), kMargin + 10, top, 300);
        // The font is copied from the button and changed, so only the weight differs from the
        // dialog's font.
        QFont bold = (*row.button)->font();
        bold.setBold(true);
        (*row.button)->setFont(bold);
        // The line is indented 34 pixels from the margin, past the radio indicator, and narrowed
        // by the same amount so it still ends at the right margin.
        Text(palSetp2, QString::fromLatin1(row.line), kMargin + 34, top + 22, kTextWidth - 34);
        top += 54;
    }
    NavigationButtons(palSetp2, &btnStep2Back, "btnStep2Back", &btnSetp2Next, "btnSetp2Next",
                      QStringLiteral("Next"), &btnStep2Cancel, "btnStep2Cancel");
    connect(btnStep2Back, &QPushButton::clicked, this, &TfrmExport::btnStep2BackClick);
    connect(btnSetp2Next, &QPushButton::clicked, this, &TfrmExport::btnSetp2NextClick);
    connect(btnStep2Cancel, &QPushButton::clicked, this, &TfrmExport::btnCancelClick);
}

void TfrmExport::BuildPage3Disc() {
    palSetp3Dvd = MakePanel("palSetp3Dvd");
    // The DVD and CD notes occupy the same rectangle at the top. Only the DVD note is visible when
    // the panel is built, and the CD note below starts hidden.
    labDvdNote = Text(
        palSetp3Dvd,
        QStringLiteral("To create a DVD disk for your album, you must have a DVD-R/W on your computer. "
                       "Otherwise, during the disk has been created we need more than 4G free space for temp "
                       "file. You can chang the temp directory to a appropriate hard disk."),
        kMargin, 12, kTextWidth, 60);
    labDvdNote->setObjectName(QStringLiteral("labDvdNote"));
    // The same place tells what a VCD or SVCD needs instead.
    labCdNote = Text(palSetp3Dvd,
                     QStringLiteral("To burn a VCD or SVCD disk for your album, you need a CD-R/W writer on "
                                    "your computer; without one you can save a disc image and burn it later. "
                                    "The movie is made in the temp directory first: it needs several hundred "
                                    "megabytes free, so you can change it to a roomier hard disk."),
                     kMargin, 12, kTextWidth, 60);
    labCdNote->setObjectName(QStringLiteral("labCdNote"));
    labCdNote->hide();
    // Each group box is the parent of its own pair of radio buttons, so the TV standard and aspect
    // ratio are exclusive within their own group and independent of each other.
    auto* tv = new QGroupBox(QStringLiteral("TV Standard"), palSetp3Dvd);
    tv->setObjectName(QStringLiteral("grpTvStandard"));
    tv->setGeometry(kMargin, 84, kTextWidth, 88);
    rdbNTSC =
        Choice(tv, "rdbNTSC",
               QStringLiteral("NTSC standard used in United States, Japan and several other countries."), 14,
               26, kTextWidth - 28);
    rdbPAL = Choice(
        tv, "rdbPAL",
        QStringLiteral("PAL and SECAM standard used in Europe, Australia and several other countries."), 14,
        54, kTextWidth - 28);
    auto* aspect = new QGroupBox(QStringLiteral("Aspect Ratio"), palSetp3Dvd);
    aspect->setObjectName(QStringLiteral("grpAspectRatio"));
    aspect->setGeometry(kMargin, 184, kTextWidth, 88);
    rdbDVD43 =
        Choice(aspect, "rdbDVD43", QStringLiteral("4:3 standard television."), 14, 26, kTextWidth - 28);
    // The wide-screen choice is narrowed to 250 pixels so the VCD note fits beside it on the same
    // line.
    rdbDVDWide = Choice(aspect, "rdbDVDWide", QStringLiteral("16:9 wide screen television."), 14, 54, 250);
    // The note starts 10 pixels after the wide-screen button (14 + 250 + 10 = 274). Its width,
    // kTextWidth − 288, ends it 14 pixels inside the group's right side. It starts hidden.
    labVcdAspect = Text(aspect, QStringLiteral("A Video CD is always 4:3."), 274, 54, kTextWidth - 288, 22);
    labVcdAspect->setObjectName(QStringLiteral("labVcdAspect"));
    labVcdAspect->hide();
    // The temp directory button takes the left end of the bottom row, opposite the navigation
    // buttons.
    btnSetp3DvdOptions =
        Button(palSetp3Dvd, "btnSetp3DvdOptions", QStringLiteral("Chang temp directory"), kMargin, 170);
    NavigationButtons(palSetp3Dvd, &btnSetp3DVDBack, "btnSetp3DVDBack", &btnStep3DVDNext, "btnStep3DVDNext",
                      QStringLiteral("Next"), &btnStep3DVDCancel, "btnStep3DVDCancel");
    connect(btnSetp3DvdOptions, &QPushButton::clicked, this, &TfrmExport::btnSetp3DvdOptionsClick);
    connect(btnSetp3DVDBack, &QPushButton::clicked, this, &TfrmExport::btnSetp3DVDBackClick);
    connect(btnStep3DVDNext, &QPushButton::clicked, this, &TfrmExport::btnStep3DVDNextClick);
    connect(btnStep3DVDCancel, &QPushButton::clicked, this, &TfrmExport::btnCancelClick);
}

void TfrmExport::BuildPage3File() {
    palSetp3Mpeg = MakePanel("palSetp3Mpeg");
    Text(palSetp3Mpeg,
         QStringLiteral(
             "To export your album as a Mpeg file, you can choose create a standard DVD SVCD or VCD "
             "Mpeg file for disk burner, or create a VGA Mpeg file for computer player only."),
         kMargin, 12, kTextWidth, 44);
    // These ten buttons share one parent, so by default they would all be one exclusive set. The
    // grouping below splits them into three.
    rdbMpegDisk =
        Choice(palSetp3Mpeg, "rdbMpegDisk", QStringLiteral("Create a standard DVD SVCD or VCD Mpeg file."),
               kMargin, 66, kTextWidth);
    // The sub-choices sit 24 pixels in, at x offsets 24, 184 and 344 with a width of 150, leaving
    // 10 pixels between them.
    rdbMpegDiskDVD =
        Choice(palSetp3Mpeg, "rdbMpegDiskDVD", QStringLiteral("Mpeg for DVD"), kMargin + 24, 94, 150);
    rdbMpegDiskSVCD =
        Choice(palSetp3Mpeg, "rdbMpegDiskSVCD", QStringLiteral("Mpeg for SVCD"), kMargin + 184, 94, 150);
    rdbMpegDiskVCD =
        Choice(palSetp3Mpeg, "rdbMpegDiskVCD", QStringLiteral("Mpeg for VCD"), kMargin + 344, 94, 150);
    rdbMpegFile = Choice(palSetp3Mpeg, "rdbMpegFile", QStringLiteral("Create a VGA Mpeg file."), kMargin, 134,
                         kTextWidth);
    rdbMpegFile1 =
        Choice(palSetp3Mpeg, "rdbMpegFile1", QStringLiteral("Mpeg-1 with 800x600"), kMargin + 24, 162, 150);
    rdbMpegFile2 =
        Choice(palSetp3Mpeg, "rdbMpegFile2", QStringLiteral("Mpeg-2 with 800x600"), kMargin + 184, 162, 150);
    // The third sub-choice of the second row runs to the right margin. The remaining two MP4 sizes
    // wrap to a line of their own at 186.
    rdbMpegFile3 = Choice(palSetp3Mpeg, "rdbMpegFile3", QStringLiteral("MP4 (H.264) with 1024x768"),
                          kMargin + 344, 162, kTextWidth - 344);
    rdbMpegFile4 = Choice(palSetp3Mpeg, "rdbMpegFile4", QStringLiteral("MP4 (H.264) HD 1280x720"),
                          kMargin + 24, 186, 230);
    rdbMpegFile5 = Choice(palSetp3Mpeg, "rdbMpegFile5", QStringLiteral("MP4 (H.264) Full HD 1920x1080"),
                          kMargin + 264, 186, kTextWidth - 264);
    // The object name is set on the returned label directly, since the label is kept in no member.
    Text(palSetp3Mpeg, Mp4PlayersLine(), kMargin + 24, 212, kTextWidth - 24)
        ->setObjectName(QStringLiteral("labMp4PlayersFile"));
    // Three separate choices on one panel: the main pair and each pair of sub-choices.
    const auto group = [this](std::initializer_list<QRadioButton*> buttons) {
        // Each group is parented to the dialog, so it lives as long as the dialog even though no
        // member holds it.
        auto* g = new QButtonGroup(this);
        for (QRadioButton* b : buttons) {
            // Auto-exclusivity must be off before the buttons join the group; otherwise the shared
            // parent would keep linking buttons across groups.
            b->setAutoExclusive(false);
            g->addButton(b);
        }
        g->setExclusive(true);
    };
    // The main pair decides disk Mpeg versus VGA file. Each set of sub-choices is exclusive only
    // among itself, so one DVD/SVCD/VCD choice and one file format can both stay checked.
    group({rdbMpegDisk, rdbMpegFile});
    group({rdbMpegDiskDVD, rdbMpegDiskSVCD, rdbMpegDiskVCD});
    group({rdbMpegFile1, rdbMpegFile2, rdbMpegFile3, rdbMpegFile4, rdbMpegFile5});
    Text(palSetp3Mpeg, QStringLiteral("The album will be exported to file:"), kMargin, 240, kTextWidth);
    // The field stops 34 pixels short of the margin: the 28 pixel tool button sits at W − 48, 6
    // pixels after the field's right edge at W − 54.
    edtMpegFile = ReadOnlyField(palSetp3Mpeg, "edtMpegFile", kMargin, 264, kTextWidth - 34);
    btnMpegFile = new QToolButton(palSetp3Mpeg);
    btnMpegFile->setObjectName(QStringLiteral("btnMpegFile"));
    btnMpegFile->setText(QStringLiteral("..."));
    btnMpegFile->setToolTip(QStringLiteral("Change File"));
    btnMpegFile->setGeometry(kPanelWidth - kMargin - 28, 264, 28, 26);
    NavigationButtons(palSetp3Mpeg, &btnMpegFileBack, "btnMpegFileBack", &btnMpegFileNext, "btnMpegFileNext",
                      QStringLiteral("Next"), &btnMpegFileCancel, "btnMpegFileCancel");
    // clicked fires only for user clicks, not when code calls setChecked, so these two handlers
    // run only on a user's change.
    connect(rdbMpegDisk, &QRadioButton::clicked, this, &TfrmExport::rdbMpegDiskClick);
    connect(rdbMpegFile, &QRadioButton::clicked, this, &TfrmExport::rdbMpegFileClick);
    connect(btnMpegFile, &QToolButton::clicked, this, &TfrmExport::btnMpegFileClick);
    // toggled fires for the button that turns off as well as the one that turns on, so a single
    // change within one of these groups can call MatchFileToChoice twice. It also fires when code
    // changes the check state.
    for (QRadioButton* b :
         {rdbMpegDisk, rdbMpegFile, rdbMpegFile1, rdbMpegFile2, rdbMpegFile3, rdbMpegFile4, rdbMpegFile5})
        connect(b, &QRadioButton::toggled, this, &TfrmExport::MatchFileToChoice);
    connect(btnMpegFileBack, &QPushButton::clicked, this, &TfrmExport::btnMpegFileBackClick);
    connect(btnMpegFileNext, &QPushButton::clicked, this, &TfrmExport::btnMpegFileNextClick);
    connect(btnMpegFileCancel, &QPushButton::clicked, this, &TfrmExport::btnCancelClick);
}

void TfrmExport::BuildPage4() {
    palSetp4 = MakePanel("palSetp4");
    Text(
        palSetp4,
        QStringLiteral("Select a templet for you album. You can download more free templets on our website."),
        kMargin, 12, kTextWidth, 40);
    // The list is 250 wide on the left, and the information group starts 12 pixels to its right at
    // kMargin + 262.
    lstTemplets = new QListWidget(palSetp4);
    lstTemplets->setObjectName(QStringLiteral("lstTemplets"));
    // The list's top meets the information group's frame, under the group's title.
    lstTemplets->setGeometry(kMargin, 66, 250, 252);
    // Thumbnails with the template's name under each, two to a row.
    lstTemplets->setViewMode(QListView::IconMode);
    // A 112 by 104 grid cell holds a 100 by 75 thumbnail with room for a wrapped name beneath. Two
    // cells (224) fit in 250 and three (336) do not, which gives two per row.
    lstTemplets->setIconSize(QSize(100, 75));
    lstTemplets->setGridSize(QSize(112, 104));
    // Adjust lays the items out again when the list is resized, and Static stops the user from
    // dragging thumbnails around.
    lstTemplets->setResizeMode(QListView::Adjust);
    lstTemplets->setMovement(QListView::Static);
    lstTemplets->setWordWrap(true);
    lstTemplets->setSelectionMode(QAbstractItemView::SingleSelection);
    // itemSelectionChanged also fires when code changes the selection, not only when the user
    // clicks.
    connect(lstTemplets, &QListWidget::itemSelectionChanged, this, &TfrmExport::lstTempletsImageSelect);

    // This rectangle is shared by the information group and the loading group. The list's top at
    // 66 lines up with the frame below the group's title.
    const QRect info(kMargin + 262, 56, kTextWidth - 262, 262);
    grpInformation = new QGroupBox(QStringLiteral("Templet Information"), palSetp4);
    grpInformation->setObjectName(QStringLiteral("grpInformation"));
    grpInformation->setGeometry(info);
    // Values start 112 pixels into the group and stop 12 pixels short of its right side. The rows
    // are 34 apart, as on the album page.
    const int left = 112, width = info.width() - left - 12;
    edtTempletName = ReadOnlyField(grpInformation, "edtTempletName", left, 28, width);
    edtTempletCreator = ReadOnlyField(grpInformation, "edtTempletCreator", left, 62, width);
    edtTempletDate = ReadOnlyField(grpInformation, "edtTempletDate", left, 96, width);
    edtTempletDescription = LooksReadOnly(new QPlainTextEdit(grpInformation));
    edtTempletDescription->setObjectName(QStringLiteral("edtTempletDescription"));
    edtTempletDescription->setGeometry(left, 130, width, 118);
    Caption(grpInformation, QStringLiteral("Name:"), edtTempletName);
    Caption(grpInformation, QStringLiteral("Creator:"), edtTempletCreator);
    Caption(grpInformation, QStringLiteral("Release Date:"), edtTempletDate);
    Caption(grpInformation, QStringLiteral("Description:"), edtTempletDescription);

    // The loading group covers exactly the information group's rectangle and starts hidden, so at
    // any moment one of the two is visible in that place.
    grpLoadTemplet = new QGroupBox(QStringLiteral("Loading Templets Information"), palSetp4);
    grpLoadTemplet->setObjectName(QStringLiteral("grpLoadTemplet"));
    grpLoadTemplet->setGeometry(info); // the place of the information group
    pgbLoadTemplet = new QProgressBar(grpLoadTemplet);
    pgbLoadTemplet->setObjectName(QStringLiteral("pgbLoadTemplet"));
    // The bar sits in the vertical middle of the empty group with a 14 pixel inset; it shows no
    // percentage text.
    pgbLoadTemplet->setGeometry(14, 110, info.width() - 28, 22);
    pgbLoadTemplet->setTextVisible(false);
    grpLoadTemplet->hide();

    btnDownloadTemplets =
        Button(palSetp4, "btnDownloadTemplets", QStringLiteral("Download More Templets"), kMargin, 190);
    NavigationButtons(palSetp4, &btnStep4Back, "btnStep4Back", &btnSetp4Next, "btnSetp4Next",
                      QStringLiteral("Next"), &btnStep4Cancel, "btnStep4Cancel");
    // Preview is created after Download so that it can be placed from Download's final, possibly
    // widened geometry. QRect::right() is left + width − 1, so right() + 7 leaves a 6 pixel gap.
    btnPreview = Button(palSetp4, "btnPreview", QStringLiteral("Preview"),
                        btnDownloadTemplets->geometry().right() + 7, 80);
    connect(btnPreview, &QPushButton::clicked, this, &TfrmExport::btnPreviewClick);
    connect(btnDownloadTemplets, &QPushButton::clicked, this, &TfrmExport::btnDownloadTempletsClick);
    connect(btnStep4Back, &QPushButton::clicked, this, &TfrmExport::btnStep4BackClick);
    connect(btnSetp4Next, &QPushButton::clicked, this, &TfrmExport::btnSetp4NextClick);
    connect(btnStep4Cancel, &QPushButton::clicked, this, &TfrmExport::btnCancelClick);
}

std::uint32_t TfrmExport::LastMovieSeed() const {
    // When there is no run object the result is 0.
    return run_ ? run_->LastSeed() : 0;
}

void TfrmExport::btnPreviewClick() {
    // The selected template is only checked for presence here; the preview request is built from
    // the dialog's own state by WizardExportRequest.
    TTemplet* templet = SelectedTemplet();
    // Nothing happens while templates are loading, without an album, or with no template selected.
    if (loading_ || !Album || !templet)
        return;
    TfrmPreview::Play(WizardExportRequest(*this), this);
}

void TfrmExport::BuildPage5() {
    palSetp5 = MakePanel("palSetp5");
    Text(palSetp5,
         QStringLiteral("The setting of export your album as follow. Please check it and click Export button "
                        "to begin export."),
         kMargin, 16, kTextWidth, 40);
    // Captions start 20 pixels in from the margin and values 120 further, at kMargin + 140; values
    // run to the right margin.
    const int captionLeft = kMargin + 20, valueLeft = captionLeft + 120;
    const int valueWidth = kPanelWidth - valueLeft - kMargin;
    // Each row names its value label member, object name, caption and height. Export Type is 58
    // tall so that a long description wraps over several lines.
    const struct {
        QLabel** value;
        const char* name;
        const char* caption;
        int height;
    } rows[] = {
        {&labSumAlbumName, "labSumAlbumName", "Album Name:", 22},
        {&labSumCreator, "labSumCreator", "Created By:", 22},
        {&labSumPhotoCount, "labSumPhotoCount", "Photo Count:", 22},
        {&labSumExportType, "labSumExportType", "Export Type:", 58},
        {&labSumTempletName, "labSumTempletName", "Templet Name:", 22},
    };
    // Rows advance by their height plus 10, giving tops of 72, 104, 136, 168 and 236, so the loop
    // leaves top at 268 for the music line.
    int top = 72;
    for (const auto& row : rows) {
        // Text turns on wrapping for any height above 20, so the 22 tall caption is set back to a
        // single line here.
        Text(palSetp5, QString::fromLatin1(row.caption), captionLeft, top, 116, 22)->setWordWrap(false);
        // Values start empty and are filled in elsewhere. The settings below override Text's
        // defaults: wrapping on, top alignment and 2 pixels of top margin to line up with the
        // caption.
        QLabel* value = Text(palSetp5, QString(), valueLeft, top, valueWidth, row.height);
        value->setObjectName(QString::fromLatin1(row.name));
        value->setWordWrap(true);
        value->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        value->setContentsMargins(0, 2, 0, 0);
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        *row.value = value;
        top += row.height + 10;
    }
    // The soundtrack: the album's own music or the template's.
    // One line; the tooltip lists every file, so the size warning below keeps its room.
    labSumMusic = Text(palSetp5, QString(), captionLeft, top, kPanelWidth - captionLeft - kMargin, 22);
    // The music line is one line wide from the caption column to the right margin; after it, top
    // advances by 28 to 296.
    labSumMusic->setObjectName(QStringLiteral("labSumMusic"));
    labSumMusic->setWordWrap(false);
    labSumMusic->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    top += 22 + 6;
    // Shown when the movie will not fit on the chosen disc; the user may still go on.
    labSumWarning = Text(palSetp5, QString(), kMargin, top, kTextWidth, kButtonTop - top - 2);
    labSumWarning->setObjectName(QStringLiteral("labSumWarning"));
    labSumWarning->setWordWrap(true);
    labSumWarning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Red text marks the warning; it starts hidden.
    labSumWarning->setStyleSheet(QStringLiteral("color: #b00000;"));
    labSumWarning->hide();
    NavigationButtons(palSetp5, &btnStep5Back, "btnStep5Back", &btnExport, "btnExport",
                      QStringLiteral("Export"), &btnStep5Cancel, "btnStep5Cancel");
    connect(btnStep5Back, &QPushButton::clicked, this, &TfrmExport::btnStep5BackClick);
    connect(btnExport, &QPushButton::clicked, this, &TfrmExport::btnExportClick);
    connect(btnStep5Cancel, &QPushButton::clicked, this, &TfrmExport::btnCancelClick);
}

void TfrmExport::BuildExportPanel() {
    palExport = MakePanel("palExport");
    grpSchedule = new QGroupBox(QStringLiteral("Schedule"), palExport);
    grpSchedule->setObjectName(QStringLiteral("grpSchedule"));
    grpSchedule->setGeometry(kMargin, 12, kTextWidth, 136);
    // The inner width leaves a 14 pixel inset on both sides of the schedule group for its labels
    // and bars.
    const int inner = kTextWidth - 28;
    // The lambda captures the dialog to parent each bar to grpSchedule. Bars run 0 to 100 and
    // start empty.
    const auto bar = [this, inner](const char* name, int top) {
        auto* b = new QProgressBar(grpSchedule);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(14, top, inner, 20);
        b->setRange(0, 100);
        b->setValue(0);
        b->setTextVisible(false);
        return b;
    };
    // Two label-and-bar pairs: labS with pgbS, then LabM with pgbM, each label 22 pixels above its
    // bar.
    labS = Text(grpSchedule, QString(), 14, 24, inner);
    labS->setObjectName(QStringLiteral("labS"));
    pgbS = bar("pgbS", 46);
    LabM = Text(grpSchedule, QString(), 14, 74, inner);
    LabM->setObjectName(QStringLiteral("LabM"));
    pgbM = bar("pgbM", 96);

    // The movie and burn groups both use this rectangle, from 158 to 280, under the schedule group
    // that ends at 148.
    const QRect info(kMargin, 158, kTextWidth, 122);
    grpMpegInformation = new QGroupBox(QStringLiteral("Mpeg File Infomation"), palExport);
    grpMpegInformation->setObjectName(QStringLiteral("grpMpegInformation"));
    grpMpegInformation->setGeometry(info);
    // The value width leaves the right side for the preview: values end at width − 128 and the 100
    // wide preview starts at width − 114, a 14 pixel gap.
    const int valueLeft = 130, valueWidth = info.width() - valueLeft - 100 - 28;
    const struct {
        QLabel** value;
        const char* name;
        const char* caption;
        int top;
    } rows[] = {
        {&labStatus, "labStatus", "Output Status:", 28},
        {&labOutInfTotal, "labOutInfTotal", "Total Frames:", 56},
        {&labOutInfCurrent, "labOutInfCurrent", "Current Frames:", 84},
    };
    for (const auto& row : rows) {
        // Captions run from 14 with a width of 112, ending 4 pixels before values start at 130.
        Text(grpMpegInformation, QString::fromLatin1(row.caption), 14, row.top, valueLeft - 18);
        *row.value = Text(grpMpegInformation, QString(), valueLeft, row.top, valueWidth);
        (*row.value)->setObjectName(QString::fromLatin1(row.name));
    }
    ImgPreview = new QLabel(grpMpegInformation);
    ImgPreview->setObjectName(QStringLiteral("ImgPreview"));
    // A 100 by 75 black box in the group's upper right corner, with a 14 pixel inset.
    ImgPreview->setGeometry(info.width() - 14 - 100, 30, 100, 75);
    ImgPreview->setStyleSheet(QStringLiteral("background: black;"));

    grpBurnInformation = new QGroupBox(QStringLiteral("Burn Infomation"), palExport);
    grpBurnInformation->setObjectName(QStringLiteral("grpBurnInformation"));
    grpBurnInformation->setGeometry(info); // the place of the movie information
    // The burn group takes the movie group's place and starts hidden, so the two are never shown
    // at the same time.
    labDeviceProbe = Text(grpBurnInformation, QString(), 14, 30, info.width() - 28);
    labDeviceProbe->setObjectName(QStringLiteral("labDeviceProbe"));
    cmbDevicesList = new QComboBox(grpBurnInformation);
    cmbDevicesList->setObjectName(QStringLiteral("cmbDevicesList"));
    constexpr int imageButtonWidth = 150;
    // The device list ends 10 pixels before the 150 wide image button, which is aligned to the
    // same 14 pixel right inset.
    cmbDevicesList->setGeometry(14, 62, info.width() - 28 - imageButtonWidth - 10, 28);
    btnSaveImage = new QPushButton(QStringLiteral("Save Disc Image..."), grpBurnInformation);
    btnSaveImage->setObjectName(QStringLiteral("btnSaveImage"));
    btnSaveImage->setGeometry(info.width() - 14 - imageButtonWidth, 62, imageButtonWidth, 28);
    // Saving a disc image starts disabled.
    btnSaveImage->setEnabled(false);
    connect(btnSaveImage, &QPushButton::clicked, this, &TfrmExport::btnSaveImageClick);
    // Without a writer the device choice is empty: the line saying what can be done
    // instead takes its place, beside the buttons that do it.
    labNoWriter = Text(grpBurnInformation, QString(), 14, 24, info.width() - 28 - imageButtonWidth - 10, 94);
    // The no-writer text starts hidden. It spans from 24 to 118, covering the probe line and the
    // device list in the column left of the two buttons.
    labNoWriter->setObjectName(QStringLiteral("labNoWriter"));
    labNoWriter->setTextFormat(Qt::PlainText);
    labNoWriter->hide();
    btnKeepDvdFolder = new QPushButton(QStringLiteral("Keep DVD Folder..."), grpBurnInformation);
    btnKeepDvdFolder->setObjectName(QStringLiteral("btnKeepDvdFolder"));
    // Keep DVD Folder sits under Save Disc Image in the same column. At 92 + 26 it ends at 118,
    // inside the group's 122 pixel height, and it starts hidden.
    btnKeepDvdFolder->setGeometry(info.width() - 14 - imageButtonWidth, 92, imageButtonWidth, 26);
    btnKeepDvdFolder->hide();
    connect(btnKeepDvdFolder, &QPushButton::clicked, this, &TfrmExport::btnKeepDvdFolderClick);
    grpBurnInformation->hide();

    // What the user should know of the movie made: music that broke and gave way to the
    // template's, photos shown as a placeholder. Beside the buttons, under the groups.
    const int notesTop = info.bottom() + 4;
    // QRect::bottom() is top + height − 1, so notes start at 283. The height runs them down to
    // kButtonTop + 28, level with the buttons, and the width stops them at W − 216, 10 pixels
    // before Abort.
    labNotes = Text(palExport, QString(), kMargin, notesTop, kTextWidth - 2 * 88 - 20, kButtonTop + 28 - notesTop);
    labNotes->setObjectName(QStringLiteral("labNotes"));
    labNotes->setStyleSheet(QStringLiteral("color: #a04000;"));
    labNotes->hide();

    // This panel has only two buttons: Abort at W − 206 and Continue at W − 108, 10 pixels apart,
    // with Continue ending at the right margin.
    btnAbort = Button(palExport, "btnAbort", QStringLiteral("Abort"), kPanelWidth - kMargin - 2 * 88 - 10);
    btnDone = Button(palExport, "btnDone", QStringLiteral("Continue"), kPanelWidth - kMargin - 88);
    // Abort starts disabled and no handler is connected to it here. Only Continue is wired, to
    // btnDoneClick.
    btnAbort->setEnabled(false);
    connect(btnDone, &QPushButton::clicked, this, &TfrmExport::btnDoneClick);
}
