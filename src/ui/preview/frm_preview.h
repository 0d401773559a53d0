#pragma once
// The preview window: the slideshow played as the movie will show it, with a thin
// control bar (play/pause, position, time, the photo's name). The picture keeps the
// movie's display shape, on black. Space plays and pauses, Left and Right go to the
// previous and next photo (where it stands whole on its page), Home to the start, F11 or
// a double-click toggles full screen, Esc leaves full screen and otherwise closes.
#include "export/export_request.h"
#include "movie/movie_frames.h"
#include <QDialog>
#include <QImage>
#include <cstdint>
#include <optional>

class QLabel;
class QPushButton;
class QSlider;
class QTimer;
class TPreviewPlayer;

// The picture area: the current picture scaled to fit at the display shape.
class TPreviewView : public QWidget {
    Q_OBJECT
public:
    explicit TPreviewView(QWidget* parent = nullptr);
    void SetPicture(const QImage& picture, double aspect);
    const QImage& Picture() const { return picture_; }
    // Where the picture stands in the widget.
    QRect PictureRect() const;

signals:
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    double aspect_ = 4.0 / 3.0;
};

class TfrmPreview : public QDialog {
    Q_OBJECT
public:
    TfrmPreview(const ExportRequest& request, std::uint32_t seed, QWidget* parent = nullptr);
    ~TfrmPreview() override;

    // Opens a preview of the export asked for (album, template, output, music): a new
    // seed is drawn and recorded
    // for the album and template (see SeedFor). The window appears once the movie is
    // open; a template that cannot be loaded gives its message instead. The window
    // frees itself when closed. One preview is open at a time: while one is opening or
    // open, it is raised and returned instead.
    static TfrmPreview* Play(const ExportRequest& request, QWidget* parent);
    // The seed the last preview of this album with this template used, so that the
    // export made next from them shows the same random choices.
    static std::optional<std::uint32_t> SeedFor(const TAlbum* album, const TTemplet* templet);
    // The template and movie of the last export, for a preview from the main window:
    // remembered by the wizard when it makes a movie.
    static void RememberExport(const ExportRequest& request);
    // The export to preview for the album and template: the output of the last export
    // (an NTSC 4:3 DVD before any).
    static ExportRequest LastRequest(TAlbum* album, const TTemplet* templet);
    static QString LastTempletLibrary();
    static MovieChoice LastChoice();
    // "m:ss" (or "h:mm:ss") of a number of frames.
    static QString TimeText(long long frames, double rate);

    TPreviewView* imgView = nullptr;
    QWidget* palControls = nullptr;
    QPushButton* btnPlay = nullptr;
    QSlider* sldPosition = nullptr;
    QLabel* labTime = nullptr;
    QLabel* labPhoto = nullptr;
    TPreviewPlayer* Player = nullptr;

    void TogglePlay();
    void ToggleFullScreen();
    // Goes to the first frame of photo k (0 the start).
    void GoToPhoto(int k);
    // The photo on screen now (0 for the cover and the ending).
    int CurrentPhoto() const { return photo_; }
    // The movie frame at which the picture on screen begins; -1 before the first.
    long long ShownFrame() const { return shownFrame_; }

signals:
    // The movie could not be opened; the window closes itself.
    void Failed(const QString& error);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnOpened(bool ok, const QString& error);
    void Tick();
    void ShowControls();

    TAlbum* album_;
    QTimer* timer_ = nullptr;
    QTimer* hideControls_ = nullptr;
    int photo_ = 0;
    long long shownFrame_ = -1;
    bool sliding_ = false;
    bool closing_ = false;
};
