/*
 * A modal dialog for choosing a folder: SetFolder stores the starting folder, SetTitle falls back
 * to a default title when given an empty one, and Execute runs the dialog and returns the Accepted
 * flag.
 */
#include "ui/frm_dir_select.h"

TfrmDirSelect::TfrmDirSelect(QWidget* parent) : QDialog(parent) {}
TfrmDirSelect::~TfrmDirSelect() = default;
void TfrmDirSelect::SetTitle(const QString& title) {
    setWindowTitle(title.isEmpty() ? QStringLiteral("Please Select a Folder") : title);
}
void TfrmDirSelect::SetInfo(const QString&) {}
void TfrmDirSelect::SetFolder(const QString& path) {
    Folder = path;
}
bool TfrmDirSelect::Execute() {
    // Accepted is cleared on each run, so a result from an earlier run does not carry over.
    Accepted = false;
    exec();
    return Accepted;
}
void TfrmDirSelect::FormShow() {}
void TfrmDirSelect::trePathChange() {}
void TfrmDirSelect::btnOKClick() {}
void TfrmDirSelect::btnCancelClick() {
    close();
}
QString TfrmDirSelect::TreeFolder() const {
    return {};
}
void TfrmDirSelect::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
}
