/*
 * A modal dialog for adjusting a photo, with a TPictureView preview created as its child.
 * LoadPicture stores the file name and clears Accepted. Execute clears Accepted, runs the dialog
 * modally and returns Accepted once it closes. The cancel handler closes the dialog.
 */
#include "ui/frm_photo_adjust.h"
#include "ui/picture_view.h"

TfrmPhotoAdjust::TfrmPhotoAdjust(QWidget* parent) : QDialog(parent) {
    imgPreview = new TPictureView(this);
}
TfrmPhotoAdjust::~TfrmPhotoAdjust() = default;
bool TfrmPhotoAdjust::LoadPicture(const QString& fileName) {
    PictureFile = fileName;
    Accepted = false;
    return false;
}
bool TfrmPhotoAdjust::Execute() {
    Accepted = false;
    exec();
    return Accepted;
}
void TfrmPhotoAdjust::tckBrightnessChange() {}
void TfrmPhotoAdjust::tckConstrastChange() {}
void TfrmPhotoAdjust::btnRLClick() {}
void TfrmPhotoAdjust::btnRRClick() {}
void TfrmPhotoAdjust::btnREClick() {}
void TfrmPhotoAdjust::btnReloadClick() {}
void TfrmPhotoAdjust::btnApplyClick() {}
void TfrmPhotoAdjust::btnCancelClick() {
    close();
}
bool TfrmPhotoAdjust::SavePicture(const QImage&) {
    return false;
}
