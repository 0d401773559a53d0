/*
 * Edits the name, description and picture file of one photo in a fixed-size modal dialog. The
 * caller fills the fields with the Set methods, calls Execute and reads the Get methods
 * afterwards. Execute answers Accepted, which FormShow clears on every showing and only Apply
 * sets, once FileExists takes the chosen path. The file field is read-only and changes only
 * through the browse button, which borrows a photo browser from PhotoBrowser or else makes its own
 * once and reuses it.
 */
#include "ui/dialogs/frm_photo_property.h"
#include "app/paths.h"
#include "ui/widgets/dialog_layout.h"
#include "ui/widgets/frm_enquire.h"
#include "ui/dialogs/frm_photo.h"
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

TfrmPhotoProperty::TfrmPhotoProperty(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPhotoProperty"));
    setWindowTitle(QStringLiteral("Photo Property"));
    setModal(true);
    setFixedSize(470, 250);

    edtName = new QLineEdit(this);
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setGeometry(100, 16, 352, 26);
    edtDes = new QPlainTextEdit(this);
    edtDes->setObjectName(QStringLiteral("edtDes"));
    edtDes->setGeometry(100, 50, 352, 96);
    // Tab moves on to the file field instead of typing a tab into the description.
    edtDes->setTabChangesFocus(true);
    edtFile = new QLineEdit(this);
    edtFile->setObjectName(QStringLiteral("edtFile"));
    edtFile->setGeometry(100, 154, 316, 26);
    edtFile->setReadOnly(true);
    btnFileSelect = new QToolButton(this);
    btnFileSelect->setObjectName(QStringLiteral("btnFileSelect"));
    btnFileSelect->setText(QStringLiteral("..."));
    btnFileSelect->setToolTip(QStringLiteral("Choose another picture file"));
    btnFileSelect->setGeometry(422, 154, 30, 26);
    PlaceLabelLeftOf(new QLabel(QStringLiteral("Name:"), this), edtName);
    PlaceLabelLeftOf(new QLabel(QStringLiteral("Description:"), this), edtDes);
    PlaceLabelLeftOf(new QLabel(QStringLiteral("File:"), this), edtFile);

    btnClear = MakeDialogButton(QStringLiteral("Clear"), this, 18, 204);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnApply = MakeDialogButton(QStringLiteral("Apply"), this, 268, 204);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    // Default, so Enter in the name field applies.
    btnApply->setDefault(true);
    btnCancel = MakeDialogButton(QStringLiteral("Cancel"), this, 364, 204);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnFileSelect, &QToolButton::clicked, this, &TfrmPhotoProperty::btnFileSelectClick);
    connect(btnClear, &QPushButton::clicked, this, &TfrmPhotoProperty::btnClearClick);
    connect(btnApply, &QPushButton::clicked, this, &TfrmPhotoProperty::btnApplyClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmPhotoProperty::btnCancelClick);
}

TfrmPhotoProperty::~TfrmPhotoProperty() = default;

void TfrmPhotoProperty::SetPhotoName(const QString& name) {
    edtName->setText(name);
}

void TfrmPhotoProperty::SetPhotoDescription(const QString& description) {
    edtDes->setPlainText(description);
}

void TfrmPhotoProperty::SetPhotoFile(const QString& file) {
    edtFile->setText(file);
}

QString TfrmPhotoProperty::GetPhotoName() const {
    return edtName->text();
}

QString TfrmPhotoProperty::GetPhotoDescription() const {
    return edtDes->toPlainText();
}

QString TfrmPhotoProperty::GetPhotoFile() const {
    return edtFile->text();
}

bool TfrmPhotoProperty::Execute() {
    exec();
    return Accepted;
}

// FormShow runs on every showing, after the base class has handled the event, so a second Execute
// on the same dialog starts with Accepted false again.
void TfrmPhotoProperty::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TfrmPhotoProperty::FormShow() {
    CentreOnDesktop(this);
    Accepted = false;
    edtName->setFocus();
}

// The file stays: Clear empties only the two texts.
void TfrmPhotoProperty::btnClearClick() {
    edtName->clear();
    edtDes->clear();
}

// A PhotoBrowser that is unset or gives null falls back to the dialog's own browser, made on first
// need with this dialog as parent so Qt deletes it with the dialog; later clicks get the same one.
TfrmPhoto* TfrmPhotoProperty::PhotoDialog() {
    if (PhotoBrowser)
        if (TfrmPhoto* shared = PhotoBrowser())
            return shared;
    if (!ownPhoto_)
        ownPhoto_ = new TfrmPhoto(this);
    return ownPhoto_;
}

void TfrmPhotoProperty::btnFileSelectClick() {
    TfrmPhoto* dialog = PhotoDialog();
    // One file only, since just FileAt(0) is taken.
    dialog->SetMultiSelect(false);
    // The new picture is most likely beside the old one: start in the photo's folder.
    // The folder browsed last stays one Back away.
    const QString folder = QFileInfo(edtFile->text()).absolutePath();
    // With no file yet, the browser stays in whatever folder it already shows.
    if (!edtFile->text().isEmpty() && FolderExists(folder))
        dialog->SelectFolder(folder);
    // A cancelled browser, or one with no file chosen, leaves the field unchanged.
    if (dialog->Execute() && dialog->FileCount() > 0)
        edtFile->setText(dialog->FileAt(0));
}

void TfrmPhotoProperty::btnApplyClick() {
    const QString file = edtFile->text();
    // The dialog stays open with Accepted still false, so the user can pick another file or
    // cancel.
    if (!FileExists(file)) {
        ShowEnquire(QStringLiteral("The file: ") + file + QStringLiteral(" not a correct picture file."), 1,
                    0);
        return;
    }
    Accepted = true;
    accept();
}

void TfrmPhotoProperty::btnCancelClick() {
    // Accepted stays false as FormShow left it, so Execute answers false.
    reject();
}
