/*
 * Runs the preview dialog: a picture view and a control row whose player composes the movie's
 * frames elsewhere and is polled here. Play is the entry point: it reuses an open preview, or
 * draws and records a seed, creates the dialog and starts the player; the dialog stays hidden
 * until the player's Opened signal, when OnOpened shows it, starts playback and starts a 5 ms
 * timer. Each Tick asks the player for the picture due now and refreshes the view, the time, the
 * slider and the play button. Seeds, the last export's settings and the open preview live in
 * function-local statics shared by every preview. Closing or rejecting stops the timer and the
 * player before the dialog goes.
 */
#include "ui/preview/frm_preview.h"
#include "app/random.h"
#include "model/album.h"
#include "templet/templet.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/frm_enquire.h"
#include "ui/preview/preview_player.h"
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {
// The seeds of the last previews, by album and template file.
QMap<QPair<const TAlbum*, QString>, std::uint32_t>& Seeds() {
    // Keyed by the album's address and the template's library path, so a recorded seed can only be
    // found again for the same album object.
    static QMap<QPair<const TAlbum*, QString>, std::uint32_t> seeds;
    return seeds;
}
struct LastExport {
    QString templetLibrary;
    ExportRequest output; // its type, TV standard and shape; an NTSC 4:3 DVD before any export
};
LastExport& Last() {
    // Starts as a default ExportRequest with an empty template path until RememberExport fills it.
    static LastExport last;
    return last;
}
// The one preview open now: a second request raises it instead of opening another.
QPointer<TfrmPreview>& OpenPreview() {
    // A QPointer, so it turns null by itself once the dialog is deleted.
    static QPointer<TfrmPreview> preview;
    return preview;
}
// A click on the position bar jumps to where it was clicked, as in every media player;
// the handle is dragged as usual.
class JumpingSliderStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        // Asks the style to let a left click set the slider's value directly instead of paging
        // toward the click.
        if (hint == QStyle::SH_Slider_AbsoluteSetButtons)
            return Qt::LeftButton;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
constexpr int TickMs = 5;
constexpr int ControlsHideMs = 2000;
} // namespace

TPreviewView::TPreviewView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setMinimumSize(160, 120);
    // paintEvent always fills the whole widget with black first, so Qt need not erase the
    // background beforehand.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPreviewView::SetPicture(const QImage& picture, double aspect) {
    picture_ = picture;
    // A zero or negative aspect falls back to 4:3.
    aspect_ = aspect > 0 ? aspect : 4.0 / 3.0;
    update();
}

// Fits the picture's shape into the widget and centres it: for an 800x400 widget at 4:3, the
// full-width height 600 is too tall, so the height becomes 400, the width 533 and the left edge
// 133; for 640x600 at 16:9 the width stays 640, the height is 360 and the top edge 120.
QRect TPreviewView::PictureRect() const {
    const double w = width(), h = height();
    double pw = w, ph = w / aspect_;
    if (ph > h) {
        ph = h;
        pw = h * aspect_;
    }
    return QRect(int(std::lround((w - pw) / 2)), int(std::lround((h - ph) / 2)), int(std::lround(pw)),
                 int(std::lround(ph)));
}

void TPreviewView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (picture_.isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(PictureRect(), picture_);
}

void TPreviewView::mouseDoubleClickEvent(QMouseEvent*) {
    emit DoubleClicked();
}

TfrmPreview::TfrmPreview(const ExportRequest& request, std::uint32_t seed, QWidget* parent)
    : QDialog(parent), album_(request.album) {
    TAlbum* const album = request.album;
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Preview - ") + (album ? album->Name : QString()));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    resize(720, 560);
    setMouseTracking(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    imgView = new TPreviewView(this);
    imgView->setObjectName(QStringLiteral("imgView"));
    column->addWidget(imgView, 1);

    palControls = new QWidget(this);
    palControls->setObjectName(QStringLiteral("palControls"));
    palControls->setMouseTracking(true);
    auto* row = new QHBoxLayout(palControls);
    row->setContentsMargins(6, 2, 6, 2);
    btnPlay = new QPushButton(QStringLiteral("Play"), palControls);
    btnPlay->setObjectName(QStringLiteral("btnPlay"));
    btnPlay->setFocusPolicy(Qt::NoFocus);
    sldPosition = new QSlider(Qt::Horizontal, palControls);
    sldPosition->setObjectName(QStringLiteral("sldPosition"));
    sldPosition->setFocusPolicy(Qt::NoFocus);
    auto* jumping = new JumpingSliderStyle;
    // Parented to the slider, so the style is deleted together with it.
    jumping->setParent(sldPosition);
    sldPosition->setStyle(jumping);
    labTime = new QLabel(QStringLiteral("0:00 / 0:00"), palControls);
    labTime->setObjectName(QStringLiteral("labTime"));
    labPhoto = new QLabel(palControls);
    labPhoto->setObjectName(QStringLiteral("labPhoto"));
    labPhoto->setMinimumWidth(120);
    row->addWidget(btnPlay);
    row->addWidget(sldPosition, 1);
    row->addWidget(labTime);
    row->addWidget(labPhoto);
    column->addWidget(palControls);

    Player = new TPreviewPlayer(request, seed, this);
    connect(Player, &TPreviewPlayer::Opened, this, &TfrmPreview::OnOpened);
    connect(btnPlay, &QPushButton::clicked, this, &TfrmPreview::TogglePlay);
    connect(imgView, &TPreviewView::DoubleClicked, this, &TfrmPreview::ToggleFullScreen);
    // While the handle is held, Tick leaves the slider alone so it does not pull the handle back
    // under the mouse.
    connect(sldPosition, &QSlider::sliderPressed, this, [this] { sliding_ = true; });
    connect(sldPosition, &QSlider::sliderReleased, this, [this] { sliding_ = false; });
    connect(sldPosition, &QSlider::valueChanged, this, [this](int value) {
        // Values that Tick sets are blocked by a QSignalBlocker, and a value already equal to the
        // player's position is ignored, so only the user's moves lead to a seek.
        if (!Player->IsOpen() || value == Player->Position())
            return;
        Player->Seek(value);
    });
    timer_ = new QTimer(this);
    // A precise timer keeps the 5 ms poll close to its interval, so a new picture is noticed soon
    // after it is due.
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setInterval(TickMs);
    connect(timer_, &QTimer::timeout, this, &TfrmPreview::Tick);
    hideControls_ = new QTimer(this);
    hideControls_->setSingleShot(true);
    hideControls_->setInterval(ControlsHideMs);
    connect(hideControls_, &QTimer::timeout, this, [this] {
        // The single-shot timer is restarted by every mouse move, so the bar goes only after
        // ControlsHideMs without movement, and only in full screen.
        if (isFullScreen())
            palControls->hide();
    });
    imgView->installEventFilter(this);
    imgView->setFocus();
}

TfrmPreview::~TfrmPreview() {
    // The player is a child of the dialog and still exists here; it is stopped before it is
    // deleted.
    if (Player)
        Player->Stop();
}

TfrmPreview* TfrmPreview::Play(const ExportRequest& request, QWidget* parent) {
    // closing_ leaves out a preview that is being closed or has failed to open, so a new one can
    // be opened in its place.
    if (TfrmPreview* open = OpenPreview(); open && !open->closing_) {
        // Still opening, or open: that one comes to the front.
        if (open->isVisible()) {
            open->raise();
            open->activateWindow();
        }
        return open;
    }
    const std::uint32_t seed = NewRandomSeed();
    // The seed is recorded only when both an album and a template are given; otherwise it is used
    // for this preview alone.
    if (request.album && request.templet.IsSet())
        Seeds()[qMakePair(static_cast<const TAlbum*>(request.album), request.templet.libraryPath)] = seed;
    auto* window = new TfrmPreview(request, seed, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // The album cannot change under the preview: the windows behind it wait.
    window->setWindowModality(Qt::ApplicationModal);
    // Recorded before Start, so a second request made while the movie is still opening finds this
    // window.
    OpenPreview() = window;
    window->Player->Start();
    return window;
}

std::optional<std::uint32_t> TfrmPreview::SeedFor(const TAlbum* album, const TTemplet* templet) {
    if (!album || !templet)
        return std::nullopt;
    const auto it = Seeds().constFind(qMakePair(album, templet->LibraryPath));
    if (it == Seeds().constEnd())
        return std::nullopt;
    return *it;
}

void TfrmPreview::RememberExport(const ExportRequest& request) {
    ExportRequest output;
    output.type = request.type;
    output.tvStandard = request.tvStandard;
    output.aspectRatio = request.aspectRatio;
    Last() = {request.templet.libraryPath, output};
}

ExportRequest TfrmPreview::LastRequest(TAlbum* album, const TTemplet* templet) {
    ExportRequest request = Last().output;
    request.album = album;
    request.templet = TempletChoice::Of(templet);
    return request;
}

QString TfrmPreview::LastTempletLibrary() {
    return Last().templetLibrary;
}

MovieChoice TfrmPreview::LastChoice() {
    return Last().output.Movie();
}

QString TfrmPreview::TimeText(long long frames, double rate) {
    // Whole seconds, rounded down: 4500 frames at 25 per second give 180 s, "3:00"; 90000 frames
    // give "1:00:00"; a rate of zero gives "0:00".
    const long long seconds = rate > 0 ? static_cast<long long>(std::floor(frames / rate)) : 0;
    const long long h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    if (h > 0)
        return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}

void TfrmPreview::OnOpened(bool ok, const QString& error) {
    if (!ok) {
        // The window was never shown and will not be closed by the user, so it marks itself
        // closing and deletes itself when it frees itself on close.
        closing_ = true;
        emit Failed(error);
        ShowEnquire(QStringLiteral("The slideshow cannot be played: ") + error, 1, EnquireIconError);
        Player->Stop();
        if (testAttribute(Qt::WA_DeleteOnClose))
            deleteLater();
        return;
    }
    // Blocked so that setting the range does not make the slider's valueChanged seek.
    const QSignalBlocker quiet(sldPosition);
    // The slider runs over frame numbers from 0 to the last frame; an empty movie gives the range
    // 0 to 0.
    sldPosition->setRange(0, static_cast<int>(std::max<long long>(0, Player->Course().frames - 1)));
    // Page Up and Page Down move ten seconds of frames, 250 at 25 per second.
    sldPosition->setPageStep(static_cast<int>(Player->FrameRate() * 10));
    show();
    imgView->setFocus();
    Player->Play();
    btnPlay->setText(QStringLiteral("Pause"));
    timer_->start();
}

void TfrmPreview::Tick() {
    TMovieFrames::Picture picture;
    // The picture is swapped only when a different frame span begins or its image is another one,
    // so an unchanged picture is not repainted every 5 ms.
    if (Player->Current(&picture) &&
        (picture.first != shownFrame_ || picture.image.cacheKey() != imgView->Picture().cacheKey())) {
        imgView->SetPicture(picture.image, Player->DisplayAspect());
        shownFrame_ = picture.first;
        photo_ = picture.photo;
        // Photos are numbered from 1; 0 and numbers past the album's count, such as the cover or
        // the ending, show no name.
        const QString name = album_ && photo_ > 0 && photo_ <= album_->PhotoCount()
                                 ? album_->Photos[static_cast<std::size_t>(photo_ - 1)]->Name
                                 : QString();
        labPhoto->setText(name);
    }
    const long long at = Player->Position();
    QString time = TimeText(at, Player->FrameRate()) + QStringLiteral(" / ") +
                   TimeText(Player->Course().frames, Player->FrameRate());
    if (Player->Silent())
        time += QStringLiteral("  (no sound)");
    labTime->setText(time);
    // Set with signals blocked, so following the playback does not itself cause a seek.
    if (!sliding_) {
        const QSignalBlocker quiet(sldPosition);
        sldPosition->setValue(static_cast<int>(at));
    }
    btnPlay->setText(Player->Playing() ? QStringLiteral("Pause") : QStringLiteral("Play"));
}

void TfrmPreview::TogglePlay() {
    if (Player->Playing())
        Player->Pause();
    else
        Player->Play();
    // Refreshes the button's text and the display at once instead of waiting for the next timer
    // tick.
    Tick();
}

void TfrmPreview::ToggleFullScreen() {
    if (isFullScreen()) {
        showNormal();
        palControls->show();
    } else {
        showFullScreen();
        hideControls_->start();
    }
}

void TfrmPreview::GoToPhoto(int k) {
    // Where the photo stands whole on its page, its transition over.
    const auto& shown = Player->Course().photoShown;
    long long frame = 0;
    // k is held to the number of recorded photos and counted from 1: with photoShown {100, 300,
    // 500}, k = 2 goes to frame 300 and k = 5 to 500; k = 0 or an empty list goes to frame 0.
    if (k > 0 && !shown.empty())
        frame = shown[static_cast<std::size_t>(std::min<int>(k, int(shown.size())) - 1)];
    Player->Seek(frame);
    // Set at once, so a second key press counts from the photo asked for even before its picture
    // arrives.
    photo_ = k;
    Tick();
}

void TfrmPreview::keyPressEvent(QKeyEvent* event) {
    // The number of photos the Right key may step through, taken from the course's photo starts.
    const int photos = static_cast<int>(Player->Course().photoStarts.size());
    switch (event->key()) {
    case Qt::Key_Space:
        TogglePlay();
        return;
    case Qt::Key_Left: {
        // To the start of the photo on screen when it has been on a while, else the one before.
        const auto& shown = Player->Course().photoShown;
        const int k = photo_;
        // One second is FrameRate frames: at 25 per second with the photo shown from frame 300,
        // position 330 goes back to frame 300 while position 310 goes to the photo before.
        const bool intoIt = k > 0 && k <= static_cast<int>(shown.size()) &&
                            Player->Position() > shown[static_cast<std::size_t>(k - 1)] +
                                                     static_cast<long long>(Player->FrameRate());
        GoToPhoto(intoIt ? k : std::max(0, k - 1));
        return;
    }
    case Qt::Key_Right:
        if (photo_ < photos)
            GoToPhoto(photo_ + 1);
        return;
    case Qt::Key_Home:
        GoToPhoto(0);
        return;
    case Qt::Key_F11:
        ToggleFullScreen();
        return;
    case Qt::Key_Escape:
        // Full screen is left first; Esc in a window closes it.
        if (isFullScreen()) {
            ToggleFullScreen();
            return;
        }
        // The dialog's own handling of Esc calls reject, which stops playback and closes.
        QDialog::keyPressEvent(event);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

bool TfrmPreview::eventFilter(QObject* watched, QEvent* event) {
    // Mouse moves over the picture show the control bar again in full screen; the event still goes
    // on to its normal handling.
    if (watched == imgView && event->type() == QEvent::MouseMove)
        ShowControls();
    return QDialog::eventFilter(watched, event);
}

void TfrmPreview::mouseMoveEvent(QMouseEvent* event) {
    ShowControls();
    QDialog::mouseMoveEvent(event);
}

void TfrmPreview::ShowControls() {
    // In a window the control bar always stays visible, so nothing is started.
    if (!isFullScreen())
        return;
    palControls->show();
    hideControls_->start();
}

void TfrmPreview::closeEvent(QCloseEvent* event) {
    closing_ = true;
    // The timer stops first so no Tick runs against a player that is being stopped.
    timer_->stop();
    Player->Stop();
    QDialog::closeEvent(event);
}

void TfrmPreview::reject() {
    // Esc and other rejections close without a close event, so the same stopping steps are
    // repeated here.
    closing_ = true;
    timer_->stop();
    Player->Stop();
    QDialog::reject();
}
