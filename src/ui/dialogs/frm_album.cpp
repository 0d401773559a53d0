/*
 * Lets the user enter a new album's name, creator, description, icon and music, or edit an
 * existing album's, in one modal dialog. Callers set PropertyMode (and Album in property mode) and
 * then call Execute. Each showing runs showEvent, FormShow and ApplyMode, which fill or clear the
 * fields and reset Accepted; only a Create or Apply click that passes the checks sets it true. The
 * icon chooser is built on the first paint, so GetIconIndex answers 0 until then. Wheel turns
 * anywhere in the dialog are caught by an event filter and only ever move the chooser's bar, one
 * icon per notch.
 */
#include "ui/dialogs/frm_album.h"
#include "model/album.h"
#include "ui/main_window/album_icons.h"
#include "ui/widgets/dialog_layout.h"
#include "ui/widgets/frm_enquire.h"
#include "ui/widgets/icon_btn.h"
#include "ui/widgets/icon_list.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

TfrmAlbum::TfrmAlbum(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAlbum"));
    setModal(true);
    setFixedSize(470, 530);
    setWindowTitle(QStringLiteral("Create New Album"));

    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setGeometry(116, 16, 336, 26);
    edtCreator = new QLineEdit(this);
    edtCreator->setObjectName(QStringLiteral("edtCreator"));
    edtCreator->setGeometry(116, 50, 336, 26);
    memDescription = new QPlainTextEdit(this);
    memDescription->setObjectName(QStringLiteral("memDescription"));
    memDescription->setGeometry(116, 84, 336, 78);
    memDescription->setTabChangesFocus(true);
    labName_ = new QLabel(QStringLiteral("Album Name:"), this);
    labCreator_ = new QLabel(QStringLiteral("Creator:"), this);
    labDescription_ = new QLabel(QStringLiteral("Description:"), this);
    PlaceLabelLeftOf(labName_, edtName);
    PlaceLabelLeftOf(labCreator_, edtCreator);
    PlaceLabelLeftOf(labDescription_, memDescription);

    auto* labIcon = new QLabel(QStringLiteral("Select a Icon for album:"), this);
    labIcon->move(116, 172);
    labIcon->adjustSize();

    // Two icons show at a time; the scroll bar moves the column a whole icon per step.
    palIconList = new QWidget(this);
    palIconList->setObjectName(QStringLiteral("palIconList"));
    palIconList->setGeometry(116, 194, IconBackWidth, 2 * IconBackHeight);
    palIconList->setAutoFillBackground(true);
    QPalette palette = palIconList->palette();
    palette.setColor(QPalette::Window, QColor(0xf4, 0xf7, 0xfb));
    palIconList->setPalette(palette);
    scbList = new QScrollBar(Qt::Vertical, this);
    scbList->setObjectName(QStringLiteral("scbList"));
    scbList->setGeometry(116 + IconBackWidth + 2, 194, 17, 2 * IconBackHeight);
    // Starts with an empty range, so every wheel step clamps to 0 until the range is widened.
    scbList->setRange(0, 0);

    chkAddPhotoNow = new QCheckBox(QStringLiteral("Add photo at once after album created."), this);
    chkAddPhotoNow->setObjectName(QStringLiteral("chkAddPhotoNow"));
    // Built here so lstMusic exists before any showing calls ShowMusic, and so its widgets are
    // among the children that get the wheel filter below.
    BuildMusicList();

    chkAddPhotoNow->move(116, 440);
    chkAddPhotoNow->adjustSize();

    btnCreate = MakeDialogButton(QStringLiteral("Create"), this, 268, 484);
    btnCreate->setObjectName(QStringLiteral("btnCreate"));
    btnCreate->setDefault(true);
    btnCancel = MakeDialogButton(QStringLiteral("Cancel"), this, 364, 484);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnCreate, &QPushButton::clicked, this, &TfrmAlbum::btnCreateClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmAlbum::btnCancelClick);

    // The wheel belongs to the dialog wherever the pointer is: it scrolls the chooser
    // when over it and does nothing elsewhere.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

TfrmAlbum::~TfrmAlbum() {
    // Cuts the worker reads off first, so a result that arrives later is dropped instead of
    // reaching a dialog being destroyed.
    StopMusicReads();
    // Releases the chooser while palIconList and scbList, which are destroyed later with the
    // QDialog base, still exist.
    IconList.reset();
}

bool TfrmAlbum::Execute() {
    exec();
    // The result of exec is not used. Accepted stays false after Cancel, Escape or closing the
    // window, because ApplyMode cleared it when the dialog was shown.
    return Accepted;
}

QString TfrmAlbum::GetAlbumName() const {
    return edtName->text();
}

QString TfrmAlbum::GetCreator() const {
    return edtCreator->text();
}

QString TfrmAlbum::GetDescription() const {
    return memDescription->toPlainText();
}

int TfrmAlbum::GetIconIndex() const {
    return IconList ? IconList->SelectedIcon() : 0;
}

bool TfrmAlbum::GetAddPhotoNow() const {
    return chkAddPhotoNow->isChecked();
}

void TfrmAlbum::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TfrmAlbum::FormShow() {
    CentreOnDesktop(this);
    // Runs on every showing and fills the fields before the focus goes to the name box, so the
    // mode must be set before Execute.
    ApplyMode();
    edtName->setFocus();
}

void TfrmAlbum::ApplyMode() {
    if (PropertyMode) {
        setWindowTitle(QStringLiteral("Property of Album"));
        // A property-mode showing with a null Album gives empty fields, icon 0 and no music.
        edtName->setText(Album ? Album->Name : QString());
        edtCreator->setText(Album ? Album->Creator : QString());
        memDescription->setPlainText(Album ? Album->Description : QString());
        if (IconList)
            IconList->SelectIcon(Album ? Album->Class : 0);
        ShowMusic(Album ? Album->MusicFiles : QStringList());
        // Unchecked as well as hidden, so GetAddPhotoNow answers false for an existing album.
        chkAddPhotoNow->setChecked(false);
        chkAddPhotoNow->setEnabled(false);
        chkAddPhotoNow->hide();
        btnCreate->setText(QStringLiteral("Apply"));
    } else {
        setWindowTitle(QStringLiteral("Create New Album"));
        edtName->clear();
        edtCreator->clear();
        memDescription->clear();
        // Clears the list; length reads still pending for the old lines then find no line to
        // update.
        ShowMusic({});
        if (IconList)
            IconList->SelectIcon(0);
        btnCreate->setText(QStringLiteral("Create"));
        chkAddPhotoNow->setEnabled(true);
        chkAddPhotoNow->setChecked(true);
        chkAddPhotoNow->show();
    }
    // Reset on every showing, so a dialog reused after a Create does not answer true again when it
    // is cancelled.
    Accepted = false;
}

void TfrmAlbum::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    FormPaint();
}

void TfrmAlbum::FormPaint() {
    if (IconList)
        return;
    IconList = std::make_unique<TIconList>(IconBackImages(devicePixelRatioF()),
                                           AlbumIconImages(devicePixelRatioF()), palIconList, scbList);
    IconList->Build();
    // These buttons did not exist when the constructor installed the filter, so wheel turns over
    // them are caught here the same way as over the rest of the dialog.
    for (TIconBtn* button : IconList->Buttons)
        button->installEventFilter(this);
    // The chooser did not exist when the mode was applied: select its icon now, keeping
    // whatever the user may already have typed.
    if (IconList->Buttons.isEmpty())
        return;
    // Property mode with an Album selects the album's Class; every other case selects icon 0.
    IconList->SelectIcon(PropertyMode && Album ? Album->Class : 0);
}

void TfrmAlbum::btnCreateClick() {
    // Checked in order: name, creator, description. The first empty one gets a message and the
    // focus, and the dialog stays open with Accepted still false.
    if (edtName->text().isEmpty()) {
        ShowEnquire(QStringLiteral("Album name must entered."), 1, 0);
        edtName->setFocus();
        return;
    }
    if (edtCreator->text().isEmpty()) {
        ShowEnquire(QStringLiteral("Creator must entered."), 1, 0);
        edtCreator->setFocus();
        return;
    }
    if (memDescription->toPlainText().isEmpty()) {
        ShowEnquire(QStringLiteral("Description must entered."), 1, 0);
        memDescription->setFocus();
        return;
    }
    Accepted = true;
    accept();
}

void TfrmAlbum::btnCancelClick() {
    reject();
}

bool TfrmAlbum::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        FormMouseWheel(static_cast<QWheelEvent*>(event));
        // Returning true stops the event at every watched widget, so it never reaches the widget
        // under the pointer.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAlbum::wheelEvent(QWheelEvent* event) {
    FormMouseWheel(event);
}

void TfrmAlbum::FormMouseWheel(QWheelEvent* event) {
    event->accept();
    const QPoint global = event->globalPosition().toPoint();
    // Both the icon panel and its scroll bar count, each tested in its own coordinates from the
    // pointer's screen position.
    const bool overChooser = palIconList->rect().contains(palIconList->mapFromGlobal(global)) ||
                             scbList->rect().contains(scbList->mapFromGlobal(global));
    if (!overChooser) {
        // Leaving the chooser drops any partly turned notch, so it does not add to the next turn
        // over it.
        wheelTurned_ = 0;
        return;
    }
    // For example, a touchpad sending 40, 40 and 40 reaches 120 on the third event: the bar moves
    // one step up and the remainder goes back to 0.
    wheelTurned_ += event->angleDelta().y();
    // One step per notch of 120; finer wheels add up to a notch first.
    while (wheelTurned_ >= 120) {
        wheelTurned_ -= 120;
        // A positive delta moves the bar back one icon toward the top; a negative one moves it
        // down.
        scbList->setValue(std::max(scbList->minimum(), scbList->value() - 1));
    }
    while (wheelTurned_ <= -120) {
        wheelTurned_ += 120;
        scbList->setValue(std::min(scbList->maximum(), scbList->value() + 1));
    }
}
