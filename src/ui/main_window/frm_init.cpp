/*
 * Builds the frameless, always-on-top start-up splash: a picture, two plain-text status lines and
 * a Close button. On its first show it centres itself, maximizes the main window and starts one
 * worker thread, handing it the options and two label ports that wrap the status labels. Close
 * stays disabled, and closing, Escape and reject are refused until the worker's finished signal,
 * queued back to this thread, sets done_ and shows the welcome texts. The destructor waits for the
 * worker while still processing events.
 */
#include "ui/main_window/frm_init.h"
#include "app/constants.h"
#include "app/init_thread.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/image_button.h"
#include "ui/ports/qt_label_port.h"
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace {
// The picture fills the top 200 pixels; the two 16-pixel lines start at 203 and 219, and Close (26
// high, from 205) ends at 231, inside 238.
constexpr int kWidth = 480;
constexpr int kHeight = 238;
} // namespace

TfrmInit::TfrmInit(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmInit"));
    setWindowTitle(ProductName);
    setFixedSize(kWidth, kHeight);
    setModal(true);
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, Qt::white);
    setPalette(page);

    imgSplash = new QLabel(this);
    imgSplash->setObjectName(QStringLiteral("imgSplash"));
    imgSplash->setGeometry(0, 0, kWidth, 200);
    imgSplash->setPixmap(MakePicture(QSize(kWidth, 200), devicePixelRatioF(),
                                     [](QPainter& p, const QRect& r) { PaintSplashPicture(p, r); }));

    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(12);
    labTitle = new QLabel(this);
    labTitle->setObjectName(QStringLiteral("labTitle"));
    labTitle->setGeometry(10, 203, 449, 16);
    QFont bold = font;
    bold.setBold(true);
    labTitle->setFont(bold);
    // Plain text, so product names and addresses are never taken as markup.
    labTitle->setTextFormat(Qt::PlainText);
    labTitle->setStyleSheet(QStringLiteral("color: rgb(51, 102, 153); background: transparent;"));
    labContent = new QLabel(this);
    labContent->setObjectName(QStringLiteral("labContent"));
    labContent->setGeometry(10, 219, 449, 16);
    labContent->setFont(font);
    labContent->setTextFormat(Qt::PlainText);
    labContent->setStyleSheet(QStringLiteral("color: rgb(70, 78, 90); background: transparent;"));

    btnClose = new TImageButton(&PaintCaptionButton, this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setText(QStringLiteral("Close"));
    // Right-aligned with an 8-pixel margin: x = 480 - 79 - 8 = 393.
    btnClose->setGeometry(kWidth - 79 - 8, 205, 79, 26);
    connect(btnClose, &QAbstractButton::clicked, this, &TfrmInit::btnCloseClick);

    // The worker gets raw pointers to these ports; they are destroyed only after the destructor
    // body has waited for the worker.
    titlePort_ = std::make_unique<QtLabelPort>(labTitle);
    contentPort_ = std::make_unique<QtLabelPort>(labContent);
}

TfrmInit::~TfrmInit() {
    // The worker hands its label changes to this thread and waits for them, so keep
    // serving those while it finishes.
    if (worker_) {
        // Polls in 10 ms steps so queued label updates keep running between checks.
        while (!worker_->wait(10))
            QCoreApplication::processEvents();
    }
}

void TfrmInit::showEvent(QShowEvent* event) {
    // Falls back to the primary screen when the dialog has none yet; available geometry leaves out
    // task bars.
    if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
    FormShow();
}

void TfrmInit::FormShow() {
    // The main window is maximized beneath the splash, which stays on top.
    if (MainWindow)
        MainWindow->setWindowState(MainWindow->windowState() | Qt::WindowMaximized);
    // The worker runs once; showing the splash again keeps its finished state.
    if (worker_)
        return;
    btnClose->setEnabled(false);
    worker_ = new TInitThread(Options, titlePort_.get(), contentPort_.get(), this);
    // finished is raised on the worker; the queued connection runs the handler here.
    connect(worker_, &QThread::finished, this, &TfrmInit::InitThreadDone, Qt::QueuedConnection);
    worker_->start();
}

void TfrmInit::InitThreadDone() {
    // finished is emitted before the thread has fully stopped; waiting makes sure run has returned
    // before done_ is set.
    if (worker_)
        worker_->wait();
    labTitle->setText(QStringLiteral("Welcome to use ") + ProductName + QLatin1Char(' ') + ProductVersion);
    labContent->setText(MakerName + QStringLiteral("  ") + HomePageAddress);
    // Set before Close is enabled, so closeEvent, reject and Escape let the dialog go from here
    // on.
    done_ = true;
    btnClose->setEnabled(true);
    btnClose->setFocus();
}

void TfrmInit::btnCloseClick() {
    close();
}

void TfrmInit::closeEvent(QCloseEvent* event) {
    // Whoever closes the splash goes on to read the options: not before they are loaded.
    if (worker_ && !done_) {
        // Ignoring the event keeps the splash open.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfrmInit::reject() {
    if (worker_ && !done_)
        return;
    QDialog::reject();
}

void TfrmInit::keyPressEvent(QKeyEvent* event) {
    // Swallows Escape while the worker runs, before QDialog can turn it into a reject.
    if (event->key() == Qt::Key_Escape && worker_ && !done_) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmInit::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::black);
    // A one-pixel frame on the left, right and bottom; the picture closes the top.
    painter.drawLine(0, 0, 0, height() - 1);
    // width() - 1 and height() - 1 are the last pixel column and row.
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
}
