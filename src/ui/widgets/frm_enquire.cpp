/*
 * Builds the confirmation dialog once with all eleven answer buttons and three icon panels, then
 * shapes it for each question. Enquire runs SetMessage, which sizes the dialog and sets grow_,
 * then SetIcon, then SetButtons or SetChoices, which place the row below grow_; that order matters
 * because the row's top depends on grow_. Ask either takes the next answer from an active
 * EnquireScript and clicks the matching button, or runs the dialog modally. Hiding the dialog, or
 * a scripted answer, restores captions and hides every button.
 */
#include "ui/widgets/frm_enquire.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/enquire_script.h"
#include "ui/widgets/image_button.h"
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <algorithm>
#include <vector>

namespace {
// Pixel geometry of the client area, the icon panel and the message box; the message box shares
// the icon's top and height.
constexpr int kClientWidth = 562;
constexpr int kClientHeight = 323;
constexpr int kIconLeft = 64;
constexpr int kIconTop = 112;
constexpr int kIconWidth = 100;
constexpr int kIconHeight = 90;
constexpr int kLabelLeft = 196;
constexpr int kLabelWidth = 300;
constexpr int kButtonHeight = 29;

// Every dialog adds itself on construction and removes itself on destruction, so the list holds
// the live dialogs in creation order.
QList<TfrmEnquire*>& LiveDialogs() {
    static QList<TfrmEnquire*> dialogs;
    return dialogs;
}

// Each panel holds its icon drawn once at the parent's device pixel ratio; panels start hidden and
// SetIcon shows one.
QLabel* MakeIconPanel(QWidget* parent, int kind) {
    auto* panel = new QLabel(parent);
    panel->setGeometry(kIconLeft, kIconTop, kIconWidth, kIconHeight);
    const qreal scale = parent->devicePixelRatioF();
    panel->setPixmap(MakePicture(QSize(kIconWidth, kIconHeight), scale,
                                 [kind](QPainter& p, const QRect& r) { PaintEnquireIcon(p, r, kind); }));
    panel->hide();
    return panel;
}
} // namespace

// The hints leave the title bar with only its close button, and the dialog stays above other
// windows.
TfrmEnquire::TfrmEnquire(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmEnquire"));
    setWindowTitle(QStringLiteral("Confirmation"));
    setFixedSize(kClientWidth, kClientHeight);
    setModal(true);

    panIconError = MakeIconPanel(this, EnquireIconError);
    panIconError->setObjectName(QStringLiteral("panIconError"));
    panIconQues = MakeIconPanel(this, EnquireIconQuestion);
    panIconQues->setObjectName(QStringLiteral("panIconQues"));
    panIconInf = MakeIconPanel(this, EnquireIconInformation);
    panIconInf->setObjectName(QStringLiteral("panIconInf"));
    // The error icon shows until the first SetIcon, matching IconKind 0.
    panIconError->show();

    labInf = new QLabel(this);
    labInf->setObjectName(QStringLiteral("labInf"));
    labInf->setWordWrap(true);
    // Messages carry file names and paths; they are shown as they are, never as markup.
    labInf->setTextFormat(Qt::PlainText);
    labInf->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labInf->setAttribute(Qt::WA_TranslucentBackground);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(15);
    labInf->setFont(font);
    labInf->setGeometry(kLabelLeft, kIconTop, kLabelWidth, kIconHeight);

    // Creation order here fixes the order of allButtons_ and ownCaptions_, which the names array
    // below must follow one for one.
    btnYes = MakeButton(QStringLiteral("Yes"), 79, &TfrmEnquire::btnYesClick);
    btnYesAll = MakeButton(QStringLiteral("Yes to all"), 90, &TfrmEnquire::btnYesAllClick);
    btnNo = MakeButton(QStringLiteral("No"), 79, &TfrmEnquire::btnNoClick);
    btnNoAll = MakeButton(QStringLiteral("No to all"), 90, &TfrmEnquire::btnNoAllClick);
    btnCancel = MakeButton(QStringLiteral("Cancel"), 79, &TfrmEnquire::btnCancelClick);
    btnRetry = MakeButton(QStringLiteral("Retry"), 79, &TfrmEnquire::btnRetryClick);
    btnIgnore = MakeButton(QStringLiteral("Ignore"), 79, &TfrmEnquire::btnIgnoreClick);
    btnIgnoreAll = MakeButton(QStringLiteral("Ignore all"), 90, &TfrmEnquire::btnIgnoreAllClick);
    btnOK = MakeButton(QStringLiteral("OK"), 79, &TfrmEnquire::btnOKClick);
    btnClose = MakeButton(QStringLiteral("Close"), 79, &TfrmEnquire::btnCloseClick);
    btnAbort = MakeButton(QStringLiteral("Abort"), 79, &TfrmEnquire::btnAbortClick);
    const char* names[] = {"btnYes",    "btnYesAll",    "btnNo", "btnNoAll", "btnCancel", "btnRetry",
                           "btnIgnore", "btnIgnoreAll", "btnOK", "btnClose", "btnAbort"};
    for (int i = 0; i < allButtons_.size(); ++i)
        allButtons_[i]->setObjectName(QString::fromLatin1(names[i]));

    // Hides every button and sets the row defaults, so a fresh dialog shows no buttons until a set
    // is chosen.
    ResetLayout();
    LiveDialogs().append(this);
}

TfrmEnquire::~TfrmEnquire() {
    LiveDialogs().removeAll(this);
}

TfrmEnquire* TfrmEnquire::Instance() {
    return LiveDialogs().isEmpty() ? nullptr : LiveDialogs().last();
}

// The caption and width are stored at the same index as the button in allButtons_, which
// RestoreCaptions relies on.
TImageButton* TfrmEnquire::MakeButton(const QString& caption, int width, void (TfrmEnquire::*handler)()) {
    auto* button = new TImageButton(&PaintCaptionButton, this);
    button->setText(caption);
    button->resize(width, kButtonHeight);
    connect(button, &QAbstractButton::clicked, this, handler);
    allButtons_.append(button);
    ownCaptions_.append({caption, width});
    return button;
}

void TfrmEnquire::RestoreCaptions() {
    for (int i = 0; i < allButtons_.size(); ++i) {
        allButtons_[i]->setText(ownCaptions_[i].first);
        allButtons_[i]->resize(ownCaptions_[i].second, kButtonHeight);
    }
}

// Buttons move to 270 + grow_ using the grow_ of the last message, and the spacing fields go back
// to their defaults, undoing any change a caller made to LeftOffset, ButtonTop or the gaps.
void TfrmEnquire::ResetLayout() {
    RestoreCaptions();
    for (TImageButton* button : allButtons_) {
        button->hide();
        button->move(button->x(), 270 + grow_);
    }
    shownButtons_.clear();
    LeftOffset = 0;
    ButtonTop = 270;
    SmallGap = 10;
    LargeGap = 18;
}

void TfrmEnquire::SetMessage(const QString& message) {
    // Reports separate their detail with CR LF; a plain line break shows it on its own line.
    QString shown = message;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    labInf->setText(shown);
    labInf->setToolTip(QString());
    const int height = labInf->heightForWidth(kLabelWidth);
    const int iconTop = panIconError->y();
    const int iconHeight = panIconError->height();
    // A long message (a list of files, say) makes the dialog taller, as far as the screen
    // allows, so that all of it can be read; the label may use the room above the buttons.
    constexpr int kRoom = 252 - 12 - kIconTop;
    int most = 400;
    // Without a screen growth is capped at 400; with one, at the free height less the dialog and
    // 60, never below 0, so a free height of 600 caps it at 217.
    if (QScreen* screen = this->screen())
        most = std::max(0, screen->availableGeometry().height() - kClientHeight - 60);
    grow_ = std::clamp(height - kRoom, 0, most);
    setFixedSize(kClientWidth, kClientHeight + grow_);
    // Text under the icon's 90 pixels is centred on the icon: 40 pixels of text start at 137.
    if (height < iconHeight) {
        labInf->setGeometry(kLabelLeft, iconTop + (iconHeight - height) / 2, kLabelWidth, height);
    } else if (height <= kRoom + grow_) {
        labInf->setGeometry(kLabelLeft, iconTop, kLabelWidth, height);
    } else {
        labInf->setGeometry(kLabelLeft, iconTop, kLabelWidth, kRoom + grow_);
        // The text is cut above the buttons; the whole of it stays one hover away.
        labInf->setToolTip(shown);
    }
    update();
}

// Codes outside 0 to 2 leave the icon and IconKind as they were.
void TfrmEnquire::SetIcon(int icon) {
    if (icon < 0 || icon > 2)
        return;
    IconKind = icon;
    panIconError->setVisible(icon == EnquireIconError);
    panIconQues->setVisible(icon == EnquireIconQuestion);
    panIconInf->setVisible(icon == EnquireIconInformation);
}

void TfrmEnquire::SetButtons(int buttonSet) {
    ButtonSet = buttonSet;
    // Captions and widths left by an earlier SetChoices are undone first.
    RestoreCaptions();
    // Each row lists the buttons left to right with the gap that follows each one.
    const int S = SmallGap, L = LargeGap;
    QList<Place> row;
    switch (buttonSet) {
    case 0:
        row = {{btnOK, 0}};
        break;
    case 1:
        row = {{btnClose, 0}};
        break;
    case 2:
        row = {{btnYes, L}, {btnNo, 0}};
        break;
    case 3:
        row = {{btnYes, S}, {btnNo, L}, {btnCancel, 0}};
        break;
    case 4:
        row = {{btnYes, S}, {btnYesAll, L}, {btnNo, S}, {btnNoAll, 0}};
        break;
    case 5:
        row = {{btnYes, S}, {btnYesAll, L}, {btnNo, S}, {btnNoAll, L}, {btnCancel, 0}};
        break;
    case 6:
        row = {{btnRetry, L}, {btnIgnore, 0}};
        break;
    case 7:
        row = {{btnRetry, S}, {btnIgnore, L}, {btnAbort, 0}};
        break;
    case 8:
        row = {{btnRetry, L}, {btnIgnore, S}, {btnIgnoreAll, 0}};
        break;
    case 9:
        row = {{btnRetry, L}, {btnIgnore, S}, {btnIgnoreAll, L}, {btnAbort, 0}};
        break;
    default:
        break; // no buttons: only the title bar ends the dialog
    }
    PlaceRow(row);
}

// Each choice reuses the fixed button of its answer code and all gaps are LargeGap; an empty or
// all-unknown list leaves no buttons.
void TfrmEnquire::SetChoices(const QList<EnquireChoice>& choices) {
    ButtonSet = ChoiceSet;
    RestoreCaptions();
    QList<Place> row;
    for (const EnquireChoice& choice : choices) {
        TImageButton* button = ButtonFor(choice.answer);
        if (!button ||
            std::any_of(row.begin(), row.end(), [&](const Place& p) { return p.button == button; }))
            continue; // an unknown code, or one answer twice: one button each
        button->setText(choice.caption);
        // Widened to fit the caption but never narrowed; the caption holds until the next
        // RestoreCaptions.
        button->resize(std::max(button->width(), CaptionButtonWidth(choice.caption)), kButtonHeight);
        row.append({button, LargeGap});
    }
    if (!row.isEmpty())
        row.last().gapAfter = 0;
    PlaceRow(row);
}

// Centres the row on the current width, shifted by LeftOffset, at ButtonTop + grow_, so it must
// follow SetMessage. Example: Yes and No of 79 with a gap of 18 total 176, so Yes starts at (562 -
// 176) / 2 = 193 and No at 290. Tab order follows the row.
void TfrmEnquire::PlaceRow(const QList<Place>& row) {
    for (TImageButton* button : allButtons_)
        button->hide();
    shownButtons_.clear();
    int total = 0;
    for (const Place& place : row)
        total += place.button->width() + place.gapAfter;
    int left = (width() - total) / 2 + LeftOffset;
    QWidget* previous = nullptr;
    for (const Place& place : row) {
        place.button->move(left, ButtonTop + grow_);
        left += place.button->width() + place.gapAfter;
        if (previous)
            setTabOrder(previous, place.button);
        previous = place.button;
        place.button->show();
        shownButtons_.append(place.button);
    }
}

QList<TImageButton*> TfrmEnquire::ShownButtons() const {
    return shownButtons_;
}

TImageButton* TfrmEnquire::ButtonFor(int answer) const {
    switch (answer) {
    case AnswerOK:
        return btnOK;
    case AnswerClose:
        return btnClose;
    case AnswerYes:
        return btnYes;
    case AnswerYesAll:
        return btnYesAll;
    case AnswerNo:
        return btnNo;
    case AnswerNoAll:
        return btnNoAll;
    case AnswerCancel:
        return btnCancel;
    case AnswerRetry:
        return btnRetry;
    case AnswerIgnore:
        return btnIgnore;
    case AnswerIgnoreAll:
        return btnIgnoreAll;
    case AnswerAbort:
        return btnAbort;
    default:
        return nullptr;
    }
}

int TfrmEnquire::Enquire(const QString& message, int buttonSet, int icon, int focusAnswer) {
    SetMessage(message);
    SetIcon(icon);
    SetButtons(buttonSet);
    return Ask(message, icon, focusAnswer);
}

int TfrmEnquire::Enquire(const QString& message, const QList<EnquireChoice>& choices, int icon,
                         int focusAnswer) {
    SetMessage(message);
    SetIcon(icon);
    SetChoices(choices);
    return Ask(message, icon, focusAnswer);
}

// With a script active the dialog is never shown: the next scripted answer presses its button
// through the normal click handler, and the question is recorded and the layout reset before
// OnAsked runs.
int TfrmEnquire::Ask(const QString& message, int icon, int focusAnswer) {
    if (EnquireScript* script = EnquireScript::Active()) {
        // Cleared here because showEvent, which normally clears it, does not run on this path.
        Answer = AnswerNone;
        QStringList captions;
        for (TImageButton* shown : shownButtons_)
            captions.append(shown->text());
        TImageButton* button = ButtonFor(script->TakeAnswer());
        // isHidden rather than isVisible, since nothing is visible while the dialog itself is not
        // shown; a button outside the row leaves Answer at 0.
        if (button && !button->isHidden())
            button->click();
        script->asked.append({message, ButtonSet, icon, Answer, captions});
        ResetLayout();
        if (script->OnAsked)
            script->OnAsked(script->asked.last());
        return Answer;
    }
    // Falls back to the first shown button when focusAnswer is not in the row; with no buttons
    // nothing takes focus.
    TImageButton* focused = ButtonFor(focusAnswer);
    if (!focused || !shownButtons_.contains(focused))
        focused = shownButtons_.isEmpty() ? nullptr : shownButtons_.first();
    if (focused)
        focused->setFocus();
    // exec returns once Answered or a title-bar close hides the dialog; hideEvent then resets the
    // layout while Answer keeps its code.
    exec();
    return Answer;
}

// The code is set before close, so exec returns with it in place.
void TfrmEnquire::Answered(int code) {
    Answer = code;
    close();
}

void TfrmEnquire::btnYesClick() {
    Answered(AnswerYes);
}
void TfrmEnquire::btnYesAllClick() {
    Answered(AnswerYesAll);
}
void TfrmEnquire::btnNoClick() {
    Answered(AnswerNo);
}
void TfrmEnquire::btnNoAllClick() {
    Answered(AnswerNoAll);
}
void TfrmEnquire::btnCancelClick() {
    Answered(AnswerCancel);
}
void TfrmEnquire::btnRetryClick() {
    Answered(AnswerRetry);
}
void TfrmEnquire::btnIgnoreClick() {
    Answered(AnswerIgnore);
}
void TfrmEnquire::btnIgnoreAllClick() {
    Answered(AnswerIgnoreAll);
}
void TfrmEnquire::btnOKClick() {
    Answered(AnswerOK);
}
void TfrmEnquire::btnCloseClick() {
    Answered(AnswerClose);
}
void TfrmEnquire::btnAbortClick() {
    Answered(AnswerAbort);
}

void TfrmEnquire::showEvent(QShowEvent* event) {
    // Starting at 0 each time means a title-bar close reports AnswerNone. The frame, title bar
    // included, is centred on the free area of the dialog's screen or the primary one.
    Answer = AnswerNone;
    if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

void TfrmEnquire::hideEvent(QHideEvent* event) {
    // Hiding, whatever the cause, clears the row so the next question starts with no buttons.
    ResetLayout();
    QDialog::hideEvent(event);
}

void TfrmEnquire::keyPressEvent(QKeyEvent* event) {
    // The dialog has no cancel key of its own: only its buttons and the title bar end it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The band is 78 high and the wave path, filled with the page colour, cuts its lower edge into a
// curve. The strip starts at 252 + grow_, so the button row at 270 + grow_ stays on it as the
// dialog grows.
void TfrmEnquire::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect r = rect();
    painter.fillRect(r, QColor(246, 249, 252));
    // A band of the program's blue across the top, fading into the page.
    QLinearGradient band(0, 0, 0, 78);
    band.setColorAt(0, ProgramBlue());
    band.setColorAt(1, QColor(102, 153, 204));
    painter.fillRect(QRect(0, 0, r.width(), 78), band);
    QPainterPath wave;
    wave.moveTo(0, 70);
    wave.cubicTo(r.width() * 0.3, 96, r.width() * 0.65, 52, r.width(), 80);
    wave.lineTo(r.width(), 78);
    wave.lineTo(r.width(), 100);
    wave.lineTo(0, 100);
    wave.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(246, 249, 252));
    painter.drawPath(wave);
    // The button row sits on its own strip, set off by a hairline.
    const int strip = 252 + grow_;
    painter.fillRect(QRect(0, strip, r.width(), r.height() - strip), QColor(232, 239, 247));
    painter.setPen(QColor(198, 212, 228));
    painter.drawLine(0, strip, r.width(), strip);
}

int ShowEnquire(const QString& message, int buttonSet, int icon, int focusAnswer) {
    // The newest dialog is reused only while hidden; otherwise a temporary dialog on the stack
    // asks and removes itself from the live list on return.
    TfrmEnquire* dialog = TfrmEnquire::Instance();
    if (dialog && !dialog->isVisible())
        return dialog->Enquire(message, buttonSet, icon, focusAnswer);
    // Before the program's dialog exists, after it is gone, or when a report arrives while
    // it is already asking something, the question gets a dialog of its own rather than
    // overwriting the open one.
    TfrmEnquire own;
    return own.Enquire(message, buttonSet, icon, focusAnswer);
}

int ShowEnquire(const QString& message, const QList<EnquireChoice>& choices, int icon, int focusAnswer) {
    TfrmEnquire* dialog = TfrmEnquire::Instance();
    if (dialog && !dialog->isVisible())
        return dialog->Enquire(message, choices, icon, focusAnswer);
    TfrmEnquire own;
    return own.Enquire(message, choices, icon, focusAnswer);
}
