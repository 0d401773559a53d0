/*
 * A modal dialog showing a photo's name, description and file in three edit fields that the
 * constructor creates. The setters fill the fields and the getters read them back. A caller
 * therefore sets the values, calls Execute and reads the getters afterwards. Execute clears
 * Accepted, blocks in exec until the dialog closes and returns Accepted. PhotoDialog hands out the
 * frmPhoto pointer as it is stored.
 */
#include "ui/frm_photo_property.h"
#include <QLineEdit>
#include <QPlainTextEdit>

TfrmPhotoProperty::TfrmPhotoProperty(QWidget* parent) : QDialog(parent) {
    edtName = new QLineEdit(this);
    edtDes = new QPlainTextEdit(this);
    edtFile = new QLineEdit(this);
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
    Accepted = false;
    exec();
    return Accepted;
}
void TfrmPhotoProperty::FormShow() {}
void TfrmPhotoProperty::btnClearClick() {}
void TfrmPhotoProperty::btnFileSelectClick() {}
void TfrmPhotoProperty::btnApplyClick() {}
void TfrmPhotoProperty::btnCancelClick() {
    close();
}
void TfrmPhotoProperty::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
}
TfrmPhoto* TfrmPhotoProperty::PhotoDialog() {
    return frmPhoto;
}
