#pragma once
#include "ui/main_window/main_dialogs.h"
#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QTimer;
class QToolBar;
class TAlbum;
class TAlbumRecovery;
class TAlbumList;
class TImageButton;
class TOptions;
class TPhotoList;
class TPhotoListView;
class TPicFileProc;
class TPicturePreview;
class TStatusBar;
class TTemplets;
class TWorkList;
class TfrmInit;
class TfrmRate1;
class ThumbPool;
enum class BarSymbol;

// The main window. It owns the running program's options, work list, list controllers
// and picture processor, turns every button, menu entry and mouse action into calls on
// the album model, and passes every change of the model on to the album column, the
// photo area and the status bar. On its first paint it runs the start-up: splash,
// options, folder check.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    QToolBar* tlbMain = nullptr;
    TImageButton* btnNewAlbum = nullptr;
    TImageButton* btnOpenAlbum = nullptr;
    TImageButton* btnSaveAlbum = nullptr;
    TImageButton* btnSaveAlbumAs = nullptr;
    TImageButton* btnDeleteAlbum = nullptr;
    TImageButton* btnProperty = nullptr;
    TImageButton* btnExprot = nullptr;
    TImageButton* btnPlaySlideshow = nullptr;
    TImageButton* btnOptions = nullptr;
    TImageButton* btnHelp = nullptr;
    QWidget* btnS3 = nullptr;

    // The album column.
    QWidget* palAlbumArea = nullptr;
    QComboBox* cbbAlbumList = nullptr;
    TImageButton* btnShowSelect = nullptr;
    TImageButton* btnSortAlbum = nullptr;
    QWidget* palListTopBar = nullptr;
    TImageButton* btnListTop = nullptr;
    TImageButton* btnListBack = nullptr;
    QWidget* palAL = nullptr;
    QWidget* palListBottomBar = nullptr;
    TImageButton* btnListBottom = nullptr;
    TImageButton* btnListNext = nullptr;

    // The photo area.
    QWidget* palPhotoArea = nullptr;
    TImageButton* btnLeftTurn = nullptr;
    TImageButton* btnRightTurn = nullptr;
    TImageButton* btnAdjust = nullptr;
    QLineEdit* edtPhotoName = nullptr;
    TImageButton* btnPhotoProperty = nullptr;
    QCheckBox* chkStretch = nullptr;
    QScrollArea* scrPhoto = nullptr;
    TPicturePreview* imgPhoto = nullptr;
    TImageButton* btnLeftTurnL = nullptr;
    TImageButton* btnRightTurnL = nullptr;
    TImageButton* btnMoveLeft = nullptr;
    TImageButton* btnMoveRight = nullptr;
    TImageButton* btnSort = nullptr;
    TImageButton* btnAddPhoto = nullptr;
    TImageButton* btnDeletePhoto = nullptr;
    TImageButton* btnSelectAll = nullptr;
    TImageButton* btnDeselectAll = nullptr;
    TImageButton* btnShowSelected = nullptr;
    TPhotoListView* lstPhotos = nullptr;

    QLabel* labInf1 = nullptr;
    QFrame* btnInfS = nullptr;
    QLabel* labInf2 = nullptr;

    QMenu* ppmAlbum = nullptr;
    QAction* mnuSelected = nullptr;
    QAction* mnuAddAlbum = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuSaveAll = nullptr;
    QAction* mnuDelete = nullptr;
    QAction* mnuAddPhotos = nullptr;
    QAction* mnuProperty = nullptr;
    QAction* mnuPlaySlideshow = nullptr;
    QMenu* ppmSort = nullptr;
    QMenu* ppmSortP = nullptr;
    QMenu* popP = nullptr;
    QAction* mnuPhotoProperty = nullptr;
    QAction* mnuPhotoAdjust = nullptr;

    // The album button backgrounds, the album icons and the icon chooser backgrounds.
    QList<QPixmap> imlAlbum;
    QList<QPixmap> imlListIcom;
    QList<QPixmap> imlIcon;

    // The splash shown at start-up; set by the program before the window is shown.
    TfrmInit* frmInit = nullptr;
    // Album files named on the command line; opened after the start-up, each as File/Open
    // opens it, so a bad one gets the same message and the others still open.
    QStringList StartAlbumFiles;

    // Created on the first paint; live as long as the window.
    std::unique_ptr<TOptions> Options;
    std::unique_ptr<TWorkList> WorkList;
    std::unique_ptr<TAlbumList> AlbumList;
    std::unique_ptr<TPhotoList> PhotoList;
    std::unique_ptr<TStatusBar> StatusBar;
    std::unique_ptr<TPicFileProc> PicFileProc;
    // Decodes thumbnails and previews off the user-interface thread.
    ThumbPool* Pictures = nullptr;
    // The progress window of the long loops (adding and rotating photos).
    std::unique_ptr<TfrmRate1> frmRate1;
    // Recovery copies of the albums with unsaved changes (created at start-up).
    std::unique_ptr<TAlbumRecovery> Recovery;
    // How often the copies are brought up to date, and how soon after a change an album
    // that has no copy yet gets its first; tests choose their own.
    static int RecoveryIntervalMs;
    static int RecoveryFirstCopyMs;
    // The modal windows the commands open; tests put scripted answers here.
    std::unique_ptr<TMainDialogs> Dialogs;

    bool StartedUp() const { return startedUp_; }

    static QString WelcomeLine();
    static QString LoadSkin();

    void FormFirstPaint();
    // Opened when folders of the options are missing at start-up.
    void ShowOptionsDialog(const QStringList& missingFolders);

    // Commands.
    void btnNewAlbumClick();
    void btnOpenAlbumClick();
    void OpenAlbumFile(const QString& fileName);
    void OpenStartAlbumFiles();
    void SaveAlbum(TAlbum* album);
    void SaveAlbumAs(TAlbum* album);
    void DeleteAlbum(TAlbum* album);
    void AlbumProperties(TAlbum* album);
    void btnExprotClick();
    // "Play Slideshow": the album played with the template of the last export (the
    // catalogue's first before any), in that export's format.
    void PlaySlideshow(TAlbum* album);
    // The template catalogue of the slideshows, built on the first one.
    std::unique_ptr<TTemplets> SlideshowTemplets;
    void btnOptionsClick();
    void btnHelpClick();
    // Opens a document with the desktop's program for it; false when none could. Tests
    // put a fake here.
    std::function<bool(const QString&)> OpenDocument;
    // The message that the user guide could not be shown, with where to find it.
    static void GuideNotShown(const QString& help);
    // The message after opening an album whose photos or music were left out for missing
    // files.
    static QString MissingPhotosMessage(const QString& albumName, const QStringList& files,
                                        const QStringList& music = {});
    // Adds photos to the album at index: the chosen files of the add photo dialog, or
    // the given files (dropped on the thumbnail list).
    void AddPhotos(int albumIndex, const std::optional<QStringList>& files = std::nullopt);
    void RotateShownPhoto(int direction);
    void RotateSelectedPhotos(int direction);
    void AdjustPhoto();
    void PhotoProperties();
    void btnDeletePhotoClick();
    void btnMoveLeftClick();
    void btnMoveRightClick();
    void btnSelectAllClick();
    void btnDeselectAllClick();
    void btnShowSelectedClick();
    void SortAlbums(int mode);
    void SortPhotos(int mode);
    void mnuSelectedClick();
    // The selected album (of the album list's selected button) and the shown album.
    TAlbum* SelectedAlbum() const;
    TAlbum* ShownAlbum() const;
    // The album column's wheel area in global coordinates.
    QRect AlbumWheelArea() const;
    // Wheel over the album column: away from the user moves back, towards moves next.
    bool FormMouseWheel(const QPoint& globalPos, int delta);
    // Whether the window may close (asks when something is modified).
    bool FormCloseQuery();
    // Writes the copies of the modified albums that changed since their last copy, and
    // removes the rest.
    void KeepRecoveryCopies();

signals:
    void FirstPaintDone();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TImageButton* AddToolButton(const char* name, const QString& hint, int symbol);
    TImageButton* MakeBarButton(QWidget* parent, const char* name, const QString& hint, BarSymbol symbol,
                                int side = 26);
    void BuildToolbar();
    void BuildStatusBar();
    void BuildWorkArea();
    void BuildAlbumArea();
    void BuildPhotoArea();
    void BuildMenus();
    void BuildShortcuts();
    void CreateModel();
    void ConnectWorkList();
    void SetAlbumButtons(bool on);
    // Play Slideshow is offered for a selected album with photos.
    void UpdatePlayCommands();
    void AlbumSelected(TAlbum* album, int index);
    void AlbumDeselected(TAlbum* album, int index);
    void ThumbnailClicked();
    void UpdatePhotoCounts();
    void ShowProgress(const QString& caption, const QString& group, int maximum);
    void CloseProgress();
    void FocusList();
    // Draws the image sets again for the scale of the window's screen.
    void MakeArtwork();
    // Makes the window's minimum the larger of 400 x 300 and what its contents need.
    void ApplyMinimumSize();
    // Recovery: the start-up offer, the timer, and removing copies no longer needed.
    void StartRecovery();
    void OfferRecovery();
    void SettleRecoveryCopies();
    void DropRecoveryCopies();
    // A change of the work list: an album without a copy gets its first one soon.
    void RecoveryChangeSeen();
    // Album files are the same when their canonical paths are.
    static QString SameFileKey(const QString& fileName);
    // Whether the start-up restored the album of this file from its recovery copy.
    bool RestoredFromCopy(const QString& fileName) const;
    // Says in the status line which albums the start-up restored.
    void ShowRestoredNote();
    QTimer* recoveryTimer_ = nullptr;
    QTimer* recoverySoon_ = nullptr;
    QStringList restoredFiles_;
    QString restoredNote_;
    bool recoveryFailed_ = false;
    bool firstPaint_ = true;
    // Wheel turns not yet amounting to a whole notch (120), so a smooth wheel or a
    // touchpad moves one album per notch.
    int wheelRest_ = 0;
    bool startedUp_ = false;
    qreal artworkScale_ = 0;
};
