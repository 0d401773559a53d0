#pragma once
// Shows the photos of one album as thumbnails, one of them in the preview, and switches
// the photo controls on and off to match: the photo buttons need a shown album, the
// selection buttons a selected thumbnail, the single-photo buttons a shown photo.
#include <QObject>
#include <QString>

class QCheckBox;
class QLineEdit;
class QWidget;
class TPhotoListModel;
class TPhotoListView;
class TPicturePreview;
class TWorkList;
class ThumbPool;

// The sixteen controls the photo list switches.
struct TPhotoControls {
    QWidget* btnLeftTurn = nullptr;
    QWidget* btnRightTurn = nullptr;
    QWidget* btnAdjust = nullptr;
    QLineEdit* edtPhotoName = nullptr;
    QWidget* btnPhotoProperty = nullptr;
    QCheckBox* chkStretch = nullptr;
    QWidget* btnLeftTurnL = nullptr;
    QWidget* btnRightTurnL = nullptr;
    QWidget* btnMoveLeft = nullptr;
    QWidget* btnMoveRight = nullptr;
    QWidget* btnSort = nullptr;
    QWidget* btnAddPhoto = nullptr;
    QWidget* btnDeletePhoto = nullptr;
    QWidget* btnShowSelected = nullptr;
    QWidget* btnSelectAll = nullptr;
    QWidget* btnDeselectAll = nullptr;
};

class TPhotoList : public QObject {
    Q_OBJECT
public:
    TPhotoList(TWorkList* workList, TPhotoListView* lstPhotos, TPicturePreview* imgPhoto, ThumbPool* pool,
               const TPhotoControls& controls, QObject* parent = nullptr);
    ~TPhotoList() override;

    int ShownAlbum = -1;
    int ShownPhoto = -1;

    void ShowAlbum(int index);
    void Clear();
    int AddThumbnail(int albumIndex, int photoIndex);
    void ShowPhoto(int index);
    void HidePhoto();
    void ThumbnailSelected(int position);
    void SelectionChanged();
    int SelectedCount() const;
    int ThumbnailCount() const;
    void RefreshThumbnail(int position);
    void ReloadPreview();
    QString SelectionText() const;

    // Keeping the strip in line with the album.
    void RemoveThumbnail(int position);
    void MoveThumbnail(int from, int to);

    TPhotoListModel* Model() const { return model_; }
    // Thumbnails are decoded for the screen's scale.
    void SetScale(qreal scale);

signals:
    // The picture of the thumbnail at position has been read (its facts are known), or
    // its file vanished or came back.
    void ThumbnailLoaded(int position);

protected:
    // The window coming to the front: the strip looks again at which files are there.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetSelectionControls(bool on);
    TWorkList* workList_;
    TPhotoListView* list_;
    TPicturePreview* preview_;
    TPhotoListModel* model_;
    TPhotoControls c_;
};
