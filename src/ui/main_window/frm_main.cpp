#include "ui/main_window/frm_main.h"
#include "app/constants.h"
#include "app/options.h"
#include "app/paths.h"
#include "app/program_files.h"
#include "model/album_recovery.h"
#include "model/pic_file_proc.h"
#include "model/work_list.h"
#include "templet/templets.h"
#include "ui/main_window/album_icons.h"
#include "ui/main_window/album_list.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/folder_check.h"
#include "ui/main_window/frm_init.h"
#include "ui/main_window/frm_rate1.h"
#include "ui/main_window/photo_list.h"
#include "ui/main_window/photo_list_view.h"
#include "ui/main_window/program_dialogs.h"
#include "ui/main_window/status_bar.h"
#include "ui/main_window/thumb_pool.h"
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cstdio>

namespace {
// Thumbnails and previews are decoded by a few threads: enough to keep the strip
// filling while the user works, few enough to leave the machine responsive.
int PictureThreads() {
    return std::clamp(QThread::idealThreadCount() - 1, 2, 4);
}
} // namespace

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(ProductName + QLatin1Char(' ') + ProductVersion);
    setWindowIcon(ProgramIcon());
    qApp->setWindowIcon(windowIcon());
    setMinimumSize(400, 300);
    resize(690, 508);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // The opener may find nothing to show the guide only after it has started.
    OpenDocument = [](const QString& document) {
        return OpenWithShell(document, [document] { GuideNotShown(document); });
    };
    MakeArtwork();

    Pictures = new ThumbPool(PictureThreads(), this);
    Dialogs = std::make_unique<TProgramDialogs>(this);
    frmRate1 = std::make_unique<TfrmRate1>(this);
    frmRate1->hide();

    BuildToolbar();
    BuildWorkArea();
    BuildStatusBar();
    BuildMenus();
    BuildShortcuts();
    setAcceptDrops(false);
    // Where the user left it last time (the window system keeps it on a screen).
    const QByteArray geometry = TOptions::LoadWindowGeometry();
    if (!geometry.isEmpty())
        restoreGeometry(geometry);

    // The skin dresses every window of the program, the dialogs included.
    const QString skin = LoadSkin();
    if (!skin.isEmpty())
        qApp->setStyleSheet(skin);
    qApp->installEventFilter(this);
}

TfrmMain::~TfrmMain() {
    qApp->removeEventFilter(this);
    // A window that goes away ends the program cleanly: no copy is left to offer.
    DropRecoveryCopies();
    // The work list's callbacks point here; nothing may call them while going.
    if (WorkList) {
        WorkList->OnAlbumAdded = nullptr;
        WorkList->OnAlbumDeleted = nullptr;
        WorkList->OnAlbumChange = nullptr;
        WorkList->OnSorted = nullptr;
        WorkList->OnPhotoAdded = nullptr;
        WorkList->OnPhotoDeleted = nullptr;
        WorkList->OnPhotoMoved = nullptr;
        WorkList->OnPhotoChange = nullptr;
        WorkList->OnPhotosReordered = nullptr;
    }
    Options.reset();
    WorkList.reset();
    AlbumList.reset();
    PhotoList.reset();
    StatusBar.reset();
    PicFileProc.reset();
}

QString TfrmMain::LoadSkin() {
    QFile file(JoinPath(ProgramDataFolder(), SkinFileName));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // The program works without its skin; it only looks plainer.
        std::fprintf(stderr, "The skin file %s could not be read; using the plain look.\n",
                     qPrintable(file.fileName()));
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

QString TfrmMain::WelcomeLine() {
    return QStringLiteral("Welcome to use ") + ProductName + QLatin1Char(' ') + ProductVersion +
           QStringLiteral(".  Copyright (C) ") + MakerName + QStringLiteral(" All rights reserved.");
}

void TfrmMain::MakeArtwork() {
    const qreal scale = windowHandle() ? windowHandle()->devicePixelRatio() : qApp->devicePixelRatio();
    if (qFuzzyCompare(scale, artworkScale_))
        return;
    artworkScale_ = scale;
    imlAlbum = AlbumBackImages(scale);
    imlListIcom = AlbumIconImages(scale);
    imlIcon = IconBackImages(scale);
    if (AlbumList)
        AlbumList->SetImages(imlAlbum, imlListIcom);
    if (PhotoList)
        PhotoList->SetScale(scale);
}

void TfrmMain::ApplyMinimumSize() {
    // The contents' own minimum, with the skin's fonts in force: below it labels would
    // be cut and buttons pushed over each other.
    const QSize need = layout() ? layout()->minimumSize() : QSize();
    setMinimumSize(std::max(400, need.width()), std::max(300, need.height()));
}

void TfrmMain::showEvent(QShowEvent* event) {
    ApplyMinimumSize();
    QMainWindow::showEvent(event);
    if (QWindow* window = windowHandle()) {
        // Moved to a screen of another scale: everything drawn is drawn again to match.
        connect(window, &QWindow::screenChanged, this, &TfrmMain::MakeArtwork, Qt::UniqueConnection);
        MakeArtwork();
    }
}

// ---------------------------------------------------------------------------------------
// Start-up

void TfrmMain::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    if (!firstPaint_)
        return;
    firstPaint_ = false;
    // The start-up shows modal windows; it runs just after this paint, not inside it.
    QMetaObject::invokeMethod(this, &TfrmMain::FormFirstPaint, Qt::QueuedConnection);
}

void TfrmMain::CreateModel() {
    Options = std::make_unique<TOptions>();
    WorkList = std::make_unique<TWorkList>();
    ConnectWorkList();
    AlbumList = std::make_unique<TAlbumList>(palAL, imlAlbum, imlListIcom, cbbAlbumList, ppmAlbum);
    AlbumList->OnAlbumSelected = [this](TAlbum* album, int index) { AlbumSelected(album, index); };
    AlbumList->OnAlbumDeselected = [this](TAlbum* album, int index) { AlbumDeselected(album, index); };
    TPhotoControls controls;
    controls.btnLeftTurn = btnLeftTurn;
    controls.btnRightTurn = btnRightTurn;
    controls.btnAdjust = btnAdjust;
    controls.edtPhotoName = edtPhotoName;
    controls.btnPhotoProperty = btnPhotoProperty;
    controls.chkStretch = chkStretch;
    controls.btnLeftTurnL = btnLeftTurnL;
    controls.btnRightTurnL = btnRightTurnL;
    controls.btnMoveLeft = btnMoveLeft;
    controls.btnMoveRight = btnMoveRight;
    controls.btnSort = btnSort;
    controls.btnAddPhoto = btnAddPhoto;
    controls.btnDeletePhoto = btnDeletePhoto;
    controls.btnShowSelected = btnShowSelected;
    controls.btnSelectAll = btnSelectAll;
    controls.btnDeselectAll = btnDeselectAll;
    PhotoList = std::make_unique<TPhotoList>(WorkList.get(), lstPhotos, imgPhoto, Pictures, controls);
    StatusBar = std::make_unique<TStatusBar>(WorkList.get(), AlbumList.get(), PhotoList.get(), labInf1,
                                             labInf2, btnInfS);
    connect(lstPhotos->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmMain::ThumbnailClicked);
    connect(PhotoList.get(), &TPhotoList::ThumbnailLoaded, this, [this](int position) {
        if (PhotoList->SelectedCount() == 1 && lstPhotos->SelectedRows().first() == position)
            UpdatePhotoCounts();
    });
}

void TfrmMain::FormFirstPaint() {
    SetAlbumButtons(false);
    CreateModel();

    chkStretch->setChecked(true);
    PhotoList->Clear();
    StatusBar->Reset();
    StatusBar->ShowNote(WelcomeLine());

    PicFileProc = std::make_unique<TPicFileProc>();

    if (frmInit) {
        frmInit->Options = Options.get();
        frmInit->MainWindow = this;
        frmInit->exec();
    } else {
        // Without a splash the same preparation runs here, on the user-interface thread.
        SetSystemConstants();
        Options->Load();
    }

    const QStringList missing = MissingOptionFolders(*Options);
    if (!missing.isEmpty())
        ShowOptionsDialog(missing);

    WorkList->ClearModified();
    StartRecovery();
    OpenStartAlbumFiles();
    ShowRestoredNote();
    startedUp_ = true;
    emit FirstPaintDone();
}

void TfrmMain::ShowOptionsDialog(const QStringList& missingFolders) {
    if (missingFolders.isEmpty() || !Options)
        return;
    Dialogs->EditOptions(*Options);
}
