/*
 * Builds the album dialog's three text fields and reads them back after a modal showing; most
 * handlers and event overrides only pass through to QDialog or do nothing. Execute clears Accepted
 * before exec, so it answers true only if something during the showing sets it, and the icon index
 * falls back to 0 while no icon list exists.
 */
#include "ui/frm_album.h"
#include "ui/icon_list.h"
#include <QLineEdit>
#include <QPlainTextEdit>

TfrmAlbum::TfrmAlbum(QWidget* parent) : QDialog(parent) {
    edtName = new QLineEdit(this);
    edtCreator = new QLineEdit(this);
    memDescription = new QPlainTextEdit(this);
}
TfrmAlbum::~TfrmAlbum() = default;
bool TfrmAlbum::Execute() {
    Accepted = false;
    exec();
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
    return false;
}
void TfrmAlbum::FormShow() {}
void TfrmAlbum::FormPaint() {}
void TfrmAlbum::btnCreateClick() {}
// Closing leaves Accepted false, so Execute answers false.
void TfrmAlbum::btnCancelClick() {
    close();
}
void TfrmAlbum::ApplyMode() {}
void TfrmAlbum::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
}
void TfrmAlbum::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
}
bool TfrmAlbum::eventFilter(QObject* watched, QEvent* event) {
    return QDialog::eventFilter(watched, event);
}
void TfrmAlbum::wheelEvent(QWheelEvent* event) {
    QDialog::wheelEvent(event);
}
void TfrmAlbum::FormMouseWheel(QWheelEvent*) {}
