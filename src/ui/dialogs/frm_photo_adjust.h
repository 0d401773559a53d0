#pragma once
#include <QDialog>
#include <QImage>

class QPushButton;
class QSlider;
class TPictureView;

// Brightness, contrast, quarter turns and red-eye removal of one picture file. The
// sliders change only what is shown until Apply, which writes the file in its own
// format (a JPEG keeps its metadata).
class TfrmPhotoAdjust : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPhotoAdjust(QWidget* parent = nullptr);
    ~TfrmPhotoAdjust() override;

    TPictureView* imgPreview = nullptr;
    QSlider* tckConstrast = nullptr;
    QSlider* tckBrightness = nullptr;
    QPushButton* btnRL = nullptr;
    QPushButton* btnRR = nullptr;
    QPushButton* btnRE = nullptr;
    QPushButton* btnReload = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnCancel = nullptr;

    bool Accepted = false; // true once the file has been rewritten
    QString PictureFile;

    // Loads the file into the view; false (with a message shown) when it cannot be read.
    bool LoadPicture(const QString& fileName);
    // Shows the dialog modally; answers Accepted.
    bool Execute();

    // The picture data as it stands (turns and red-eye fixes, not the sliders).
    QImage Picture() const { return picture_; }

    void tckBrightnessChange();
    void tckConstrastChange();
    void btnRLClick();
    void btnRRClick();
    void btnREClick();
    void btnReloadClick();
    void btnApplyClick();
    void btnCancelClick();

private:
    bool SavePicture(const QImage& picture);
    void Turn(int degrees);
    bool changed_ = false; // turned or red eyes removed since loading
    QImage picture_;
    QByteArray original_; // the file's bytes as loaded, for its metadata
};
