/*
 * Modal picture chooser: the folder lives in selected_, and after Execute returns, callers read
 * the chosen files through FileCount and FileAt.
 */
#include "ui/frm_photo.h"

TfrmPhoto::TfrmPhoto(QWidget* parent) : QDialog(parent) {}
TfrmPhoto::~TfrmPhoto() = default;
void TfrmPhoto::SetMultiSelect(bool) {}
int TfrmPhoto::FileCount() const {
    return int(SelectedFiles.size());
}
// QList::value gives an empty string for an index outside 0..FileCount()-1.
QString TfrmPhoto::FileAt(int index) const {
    return SelectedFiles.value(index);
}
// Resets Accepted and SelectedFiles first, so a cancelled run returns false with no files rather
// than the previous choice.
bool TfrmPhoto::Execute() {
    Accepted = false;
    SelectedFiles.clear();
    exec();
    return Accepted;
}
QString TfrmPhoto::CurrentFolder() const {
    return selected_;
}
void TfrmPhoto::SelectFolder(const QString& folder) {
    selected_ = folder;
}
QStringList TfrmPhoto::ListedFiles() const {
    return {};
}
void TfrmPhoto::FormShow() {}
void TfrmPhoto::trePathChanging(const QString&) {}
void TfrmPhoto::trePathChange() {}
void TfrmPhoto::btnBackClick() {}
void TfrmPhoto::btnUpClick() {}
void TfrmPhoto::btnSelectAllClick() {}
void TfrmPhoto::btnAddClick() {}
void TfrmPhoto::btnCancelClick() {
    close();
}
void TfrmPhoto::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
}
void TfrmPhoto::FillList(const QString&) {}
