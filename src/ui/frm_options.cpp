/*
 * Modal options dialog: Execute runs it with exec() and returns once it closes, Cancel closes it,
 * the close query lets every close through, and DirSelect returns the frmDirSelect member as it
 * is.
 */
#include "ui/frm_options.h"

TfrmOptions::TfrmOptions(QWidget* parent) : QDialog(parent) {}
TfrmOptions::~TfrmOptions() = default;
void TfrmOptions::Execute() {
    exec();
}
void TfrmOptions::FormShow() {}
void TfrmOptions::btnDefaultClick() {}
void TfrmOptions::btnSaveClick() {}
void TfrmOptions::btnCancelClick() {
    close();
}
// Always true, so closing is never refused.
bool TfrmOptions::FormCloseQuery() {
    return true;
}
void TfrmOptions::btnAlbumClick() {}
void TfrmOptions::btnTempletClick() {}
void TfrmOptions::btnOutputClick() {}
void TfrmOptions::btnFunctionClick() {}
void TfrmOptions::btnTempClick() {}
void TfrmOptions::done(int result) {
    QDialog::done(result);
}
void TfrmOptions::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
}
void TfrmOptions::Browse(QLineEdit*, const QString&) {}
TfrmDirSelect* TfrmOptions::DirSelect() {
    return frmDirSelect;
}
