/*
 * Edits one picture file: quarter turns, red-eye removal, and brightness and contrast, then writes
 * the result back to the same file. LoadPicture must run first: it keeps the file's bytes in
 * original_ and the decoded picture in picture_, and resets the sliders and the change flag. Turns
 * and red-eye work change picture_ at once and set changed_. The sliders only change the preview's
 * display and are applied to picture_ when Apply saves. SavePicture encodes in memory by the
 * file's extension, carries the JPEG metadata over from the original bytes, and replaces the file
 * only through a QSaveFile commit.
 */
#include "ui/dialogs/frm_photo_adjust.h"
#include "model/jpeg_file.h"
#include "platform/picture/picture_reader.h"
#include "ui/widgets/dialog_layout.h"
#include "ui/widgets/frm_enquire.h"
#include "ui/dialogs/picture_adjust.h"
#include "ui/dialogs/picture_view.h"
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImageWriter>
#include <QPushButton>
#include <QSaveFile>
#include <QSlider>
#include <QTransform>
#include <QVBoxLayout>
#include <optional>

namespace {
// Work on a camera-sized picture can take a moment: the pointer says so meanwhile.
struct BusyCursor {
    // The override cursor is set for the object's lifetime; overrides stack, so each object's
    // destructor undoes just its own.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The writer's format for a file name's extension.
QByteArray FormatFor(const QString& fileName) {
    // For example, "IMG.JPG" gives "jpeg" and "scan.tif" gives "tiff"; a suffix the writer does
    // not support gives an empty format, which makes SavePicture fail.
    QByteArray suffix = QFileInfo(fileName).suffix().toLower().toLatin1();
    if (suffix == "jpg" || suffix == "jpe" || suffix == "jfif")
        suffix = "jpeg";
    else if (suffix == "tif")
        suffix = "tiff";
    return QImageWriter::supportedImageFormats().contains(suffix) ? suffix : QByteArray();
}

// The slider starts at the middle value 0, and its page step equals the tick, so Page Up moves
// brightness by 50.
QSlider* MakeSlider(QGroupBox* group, int minimum, int maximum, int tick) {
    auto* slider = new QSlider(Qt::Horizontal, group);
    slider->setRange(minimum, maximum);
    slider->setTickInterval(tick);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setPageStep(tick);
    slider->setValue(0);
    // The layout is installed on the group itself, so each group holds exactly this one slider.
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(10, 4, 10, 6);
    layout->addWidget(slider);
    return slider;
}
} // namespace

TfrmPhotoAdjust::TfrmPhotoAdjust(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPhotoAdjust"));
    setWindowTitle(QStringLiteral("Adjust Picture"));
    setModal(true);
    setFixedSize(580, 300);

    imgPreview = new TPictureView(this);
    imgPreview->setGeometry(16, 16, 250, 250);

    auto* grpContrast = new QGroupBox(QStringLiteral("Contrast"), this);
    grpContrast->setGeometry(282, 12, 282, 66);
    // Contrast runs from -100 to 100 in ticks of 5, brightness from -250 to 250 in ticks of 50.
    tckConstrast = MakeSlider(grpContrast, -100, 100, 5);
    tckConstrast->setObjectName(QStringLiteral("tckConstrast"));
    auto* grpBrightness = new QGroupBox(QStringLiteral("Brightness"), this);
    grpBrightness->setGeometry(282, 84, 282, 66);
    tckBrightness = MakeSlider(grpBrightness, -250, 250, 50);
    tckBrightness->setObjectName(QStringLiteral("tckBrightness"));

    btnRL = MakeDialogButton(QStringLiteral("Rotate Left"), this, 282, 162, 136);
    btnRL->setObjectName(QStringLiteral("btnRL"));
    btnRR = MakeDialogButton(QStringLiteral("Rotate Right"), this, 428, 162, 136);
    btnRR->setObjectName(QStringLiteral("btnRR"));
    btnRE = MakeDialogButton(QStringLiteral("Remove Red Eyes"), this, 282, 198, 136);
    btnRE->setObjectName(QStringLiteral("btnRE"));
    btnRE->setToolTip(QStringLiteral("Drag over the eyes in the picture first; without a choice the whole "
                                     "picture is searched for red eyes."));
    btnReload = MakeDialogButton(QStringLiteral("Reload File"), this, 428, 198, 136);
    btnReload->setObjectName(QStringLiteral("btnReload"));
    btnApply = MakeDialogButton(QStringLiteral("Apply"), this, 376, 248);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    btnApply->setDefault(true);
    btnCancel = MakeDialogButton(QStringLiteral("Cancel"), this, 476, 248);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    connect(tckBrightness, &QSlider::valueChanged, this, &TfrmPhotoAdjust::tckBrightnessChange);
    connect(tckConstrast, &QSlider::valueChanged, this, &TfrmPhotoAdjust::tckConstrastChange);
    connect(btnRL, &QPushButton::clicked, this, &TfrmPhotoAdjust::btnRLClick);
    connect(btnRR, &QPushButton::clicked, this, &TfrmPhotoAdjust::btnRRClick);
    connect(btnRE, &QPushButton::clicked, this, &TfrmPhotoAdjust::btnREClick);
    connect(btnReload, &QPushButton::clicked, this, &TfrmPhotoAdjust::btnReloadClick);
    connect(btnApply, &QPushButton::clicked, this, &TfrmPhotoAdjust::btnApplyClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmPhotoAdjust::btnCancelClick);
}

TfrmPhotoAdjust::~TfrmPhotoAdjust() = default;

bool TfrmPhotoAdjust::LoadPicture(const QString& fileName) {
    // Setting the sliders to 0 emits valueChanged when they were moved, which also resets the
    // preview's display adjustments.
    tckBrightness->setValue(0);
    tckConstrast->setValue(0);
    PictureFile = fileName;
    Accepted = false;
    changed_ = false;
    picture_ = QImage();
    // Cleared before reading, so a failure keeps nothing from the previous file.
    original_.clear();
    QFile file(fileName);
    QString error;
    if (file.open(QIODevice::ReadOnly)) {
        original_ = file.readAll();
        picture_ = ReadPictureFromData(original_, QSize(), &error);
    } else {
        error = file.errorString();
    }
    imgPreview->SetPicture(picture_);
    // On failure the preview shows an empty picture, but PictureFile is kept, so Reload tries the
    // same file again.
    if (picture_.isNull()) {
        original_.clear();
        ShowEnquire(QStringLiteral("The file: ") + fileName +
                        QStringLiteral(" can not be read as a picture. ") + error,
                    1, 0);
        return false;
    }
    return true;
}

bool TfrmPhotoAdjust::Execute() {
    CentreOnDesktop(this);
    // Accepted is reset here, but the picture is not reloaded; LoadPicture has to be called before
    // this.
    Accepted = false;
    exec();
    return Accepted;
}

void TfrmPhotoAdjust::tckBrightnessChange() {
    // Only the display changes; picture_ stays as it is until Apply.
    imgPreview->SetDisplayOffset(tckBrightness->value());
}

void TfrmPhotoAdjust::tckConstrastChange() {
    imgPreview->SetDisplayContrast(tckConstrast->value());
}

void TfrmPhotoAdjust::Turn(int degrees) {
    if (picture_.isNull())
        return;
    // Quarter turns map pixels onto pixels, so the fast quality loses nothing here.
    picture_ = picture_.transformed(QTransform().rotate(degrees), Qt::FastTransformation);
    changed_ = true;
    imgPreview->SetPicture(picture_);
}

void TfrmPhotoAdjust::btnRLClick() {
    Turn(-90);
}

void TfrmPhotoAdjust::btnRRClick() {
    Turn(90);
}

void TfrmPhotoAdjust::btnREClick() {
    if (picture_.isNull())
        return;
    int changed = 0;
    // Held in an optional so the wait cursor can end before any message box.
    std::optional<BusyCursor> busy(std::in_place);
    if (!imgPreview->Selection().isEmpty()) {
        changed = RemoveRedEyes(picture_, imgPreview->Selection());
    } else {
        // Each eye found is grown by one pixel on every side: a 10 by 8 area at (40, 30) becomes
        // 12 by 10 at (39, 29).
        for (const QRect& eye : FindRedEyes(picture_))
            changed += RemoveRedEyes(picture_, eye.adjusted(-1, -1, 1, 1));
    }
    busy.reset();
    // With nothing changed, picture_ and changed_ stay as they were.
    if (changed == 0) {
        ShowEnquire(
            imgPreview->Selection().isEmpty()
                ? QStringLiteral("No red eyes were found. Drag over the eyes in the picture and try again.")
                : QStringLiteral("No red eyes were found in the chosen area."),
            1, 2);
        return;
    }
    changed_ = true;
    // The selection is read before SetPicture and put back after it, so the chosen area stays
    // marked for another try.
    const QRect keep = imgPreview->Selection();
    imgPreview->SetPicture(picture_);
    imgPreview->SetSelection(keep);
}

void TfrmPhotoAdjust::btnReloadClick() {
    // Rereading the file discards every turn and red-eye change and resets the sliders.
    LoadPicture(PictureFile);
}

void TfrmPhotoAdjust::btnApplyClick() {
    if (picture_.isNull()) {
        ShowEnquire(QStringLiteral("The file: ") + PictureFile +
                        QStringLiteral(" can not be read as a picture."),
                    1, 0);
        return;
    }
    const bool sliders = tckBrightness->value() != 0 || tckConstrast->value() != 0;
    // Nothing changed: writing again would only cost quality.
    if (sliders || changed_) {
        std::optional<BusyCursor> busy(std::in_place);
        // The sliders are applied to a copy; picture_ itself keeps the unadjusted pixels.
        const QImage result =
            sliders ? AdjustBrightnessContrast(picture_, tckBrightness->value(), tckConstrast->value(), 0)
                    : picture_;
        busy.reset();
        // When saving fails, the dialog stays open with Accepted false.
        if (!SavePicture(result))
            return;
    }
    // Accepted is set even when nothing needed writing.
    Accepted = true;
    accept();
}

void TfrmPhotoAdjust::btnCancelClick() {
    reject();
}

bool TfrmPhotoAdjust::SavePicture(const QImage& picture) {
    std::optional<BusyCursor> busy(std::in_place);
    const QByteArray format = FormatFor(PictureFile);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // Quality 95 applies to JPEG and WebP; other formats keep the writer's default.
    if (format == "jpeg" || format == "webp")
        writer.setQuality(95);
    // An empty format fails without writing anything.
    bool ok = !format.isEmpty() && writer.write(picture);
    buffer.close();
    // Metadata is copied only from a JPEG original into a JPEG result; when the copy yields
    // nothing, the encoded bytes are written without it.
    if (ok && format == "jpeg" && IsJpeg(original_)) {
        // The camera's metadata stays with the picture; its pixels are upright now.
        if (auto withMetadata = CopyJpegMetadata(original_, bytes)) {
            bytes = std::move(*withMetadata);
            ResetJpegOrientation(bytes);
        }
    }
    if (ok) {
        QSaveFile file(PictureFile);
        // QSaveFile writes to a temporary file and replaces the picture only on commit, and a
        // short write counts as a failure, so any failed step leaves the old file in place.
        ok = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    }
    // The wait cursor ends before the message is shown.
    busy.reset();
    if (!ok) {
        ShowEnquire(QStringLiteral("The file: ") + PictureFile +
                        QStringLiteral(" can not be saved. The picture file is unchanged."),
                    1, 0);
        return false;
    }
    return true;
}
