#pragma once
#include <QMainWindow>
#include <memory>

class QFrame;
class QLabel;
class QToolBar;
class TImageButton;
class TOptions;
class TfrmInit;

// The main window. It owns the running program's options (and, as they arrive, the
// work list, list controllers and picture processor), carries the album toolbar and the
// status bar, and on its first paint runs the start-up: splash, options, folder check.
// The album column goes into palAlbumArea and the photo area into palPhotoArea.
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
    TImageButton* btnOptions = nullptr;
    TImageButton* btnHelp = nullptr;
    QWidget* btnS3 = nullptr;

    QWidget* palAlbumArea = nullptr;
    QWidget* palPhotoArea = nullptr;

    QLabel* labInf1 = nullptr;
    QFrame* btnInfS = nullptr;
    QLabel* labInf2 = nullptr;

    // The splash shown at start-up; set by the program before the window is shown.
    TfrmInit* frmInit = nullptr;

    // Created on the first paint; lives as long as the window.
    std::unique_ptr<TOptions> Options;

    // True once the start-up of the first paint has run to its end.
    bool StartedUp() const { return startedUp_; }

    // "Welcome to use Zendra Pictavo 4.0" and the maker's notice.
    static QString WelcomeLine();
    // The skin style sheet from the program folder; empty when the file is missing.
    static QString LoadSkin();

    // The start-up steps of the first paint.
    void FormFirstPaint();
    // Opened when folders of the options are missing at start-up.
    void ShowOptionsDialog(const QStringList& missingFolders);
    void btnHelpClick();

signals:
    void FirstPaintDone();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TImageButton* AddToolButton(const char* name, const QString& hint, int symbol);
    void BuildToolbar();
    void BuildStatusBar();
    void BuildWorkArea();
    bool firstPaint_ = true;
    bool startedUp_ = false;
};
