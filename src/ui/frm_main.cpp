/*
 * Builds and runs the program's main window: a toolbar, an album column, a photo area with a
 * preview and a thumbnail strip, pop-up menus, shortcuts and a status bar. The constructor makes
 * only the widgets. The model (options, work list, album list, photo list, status bar) is made in
 * FormFirstPaint, queued after the first paint, so handlers check those pointers before use.
 * Changes in the work list come back through the callbacks set in ConnectWorkList. Those callbacks
 * keep the album buttons, the thumbnails, the shown photo index and the counts in step, while
 * commands read the selection and act on albums or photos.
 */
#include "ui/frm_main.h"
#include "app/constants.h"
#include "app/options.h"
#include "app/paths.h"
#include "model/album.h"
#include "model/album_write_error.h"
#include "model/pic_file_proc.h"
#include "model/work_list.h"
#include "platform/profile/profile_file.h"
#include "ui/album_btn.h"
#include "ui/album_icons.h"
#include "ui/album_list.h"
#include "ui/artwork.h"
#include "ui/folder_check.h"
#include "ui/frm_enquire.h"
#include "ui/frm_init.h"
#include "ui/frm_rate1.h"
#include "ui/image_button.h"
#include "ui/photo_list.h"
#include "ui/photo_list_model.h"
#include "ui/photo_list_view.h"
#include "ui/picture_preview.h"
#include "ui/program_dialogs.h"
#include "ui/status_bar.h"
#include "ui/thumb_pool.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <cstdio>

namespace {
// Thumbnails and previews are decoded by a few threads: enough to keep the strip
// filling while the user works, few enough to leave the machine responsive.
int PictureThreads() {
    // Example: with 8 ideal threads, 8 - 1 = 7 is clamped down to 4; with 2, the 1 left is raised
    // to 2, so the pool has between two and four threads.
    return std::clamp(QThread::idealThreadCount() - 1, 2, 4);
}

// Each entry's position is the mode number passed to SortAlbums by the ppmSort menu; the loop in
// BuildMenus reads exactly these eight.
const char* const kAlbumSortEntries[] = {"Name Descent",   "Name Ascend",         "Creator Descent",
                                         "Creator Ascend", "Create Date Descent", "Create Date Ascend",
                                         "Class Descent",  "Class Ascend"};
// As for albums: each position is the mode passed to SortPhotos from ppmSortP, whose loop reads
// exactly these seven.
const char* const kPhotoSortEntries[] = {
    "Name Descent",       "Name Ascend", "File Name Descent", "File Name Ascend", "Create Date Descent",
    "Create Date Ascend", "Random"};

// Makes a named strip for the bars of the work area. The object name lets the skin's style sheet
// address it, and WA_StyledBackground lets the style sheet paint a background on a plain QWidget.
// A height of zero or less leaves the height to the layout.
QWidget* Bar(QWidget* parent, const char* name, int height) {
    auto* bar = new QWidget(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setAttribute(Qt::WA_StyledBackground);
    if (height > 0)
        bar->setFixedHeight(height);
    return bar;
}
} // namespace

// The construction order matters. The thumbnail pool must exist before BuildWorkArea hands it to
// the preview. BuildMenus and BuildShortcuts run after the work area because they attach to
// imgPhoto, lstPhotos and the bar buttons. The model objects stay null until FormFirstPaint.
TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(ProductName + QLatin1Char(' ') + ProductVersion);
    setWindowIcon(ProgramIcon());
    // The application icon is set too, so dialogs and other top-level windows show the same icon.
    qApp->setWindowIcon(windowIcon());
    setMinimumSize(400, 300);
    resize(690, 508);
    // Centres the 690 by 508 window on the primary screen's available area, the part not taken by
    // panels or task bars.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    // AlbumList and PhotoList are still null here, so this first call only builds the image sets
    // and records the scale.
    MakeArtwork();

    // Parented to the window, so Qt deletes the pool together with the window.
    Pictures = new ThumbPool(PictureThreads(), this);
    Dialogs = std::make_unique<TProgramDialogs>(this);
    frmRate1 = std::make_unique<TfrmRate1>(this);
    // The progress window is kept hidden and reused by ShowProgress for adding and rotating
    // photos.
    frmRate1->hide();

    BuildToolbar();
    BuildWorkArea();
    BuildStatusBar();
    BuildMenus();
    BuildShortcuts();
    setAcceptDrops(false);

    // The skin dresses every window of the program, the dialogs included.
    const QString skin = LoadSkin();
    if (!skin.isEmpty())
        qApp->setStyleSheet(skin);
    // From here on every event of the application passes through eventFilter. That is how a wheel
    // over the album column and the hover over the New button are caught, whichever child widget
    // receives them.
    qApp->installEventFilter(this);
}

TfrmMain::~TfrmMain() {
    // Removed first, so no event reaches eventFilter while the members it uses are being released.
    qApp->removeEventFilter(this);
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
    // The model is released in this fixed order inside the destructor body, before Qt deletes the
    // widgets that are children of the window.
    Options.reset();
    WorkList.reset();
    AlbumList.reset();
    PhotoList.reset();
    StatusBar.reset();
    PicFileProc.reset();
}

// Reads the style sheet from the program folder as UTF-8 text. When the file cannot be opened, it
// writes a note to standard error and returns an empty string. The constructor treats that as no
// skin, and an empty file has the same effect.
QString TfrmMain::LoadSkin() {
    QFile file(JoinPath(GetProgramFolder(), SkinFileName));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // The program works without its skin; it only looks plainer.
        std::fprintf(stderr, "The skin file %s could not be read; using the plain look.\n",
                     qPrintable(file.fileName()));
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

// Composes the start-up note from the product name, version and maker name constants.
QString TfrmMain::WelcomeLine() {
    return QStringLiteral("Welcome to use ") + ProductName + QLatin1Char(' ') + ProductVersion +
           QStringLiteral(".  Copyright (C) ") + MakerName + QStringLiteral(" All rights reserved.");
}

// ---------------------------------------------------------------------------------------
// Layout

TImageButton* TfrmMain::AddToolButton(const char* name, const QString& hint, int symbol) {
    // The symbol arrives as an int and is cast back to ToolSymbol. The painter lambda keeps it by
    // value, so every repaint draws that symbol in whatever look the button passes in; the text
    // argument is ignored.
    const auto tool = static_cast<ToolSymbol>(symbol);
    auto* button = new TImageButton([tool](QPainter& p, const QRect& r, ButtonLook look,
                                           const QString&) { PaintToolButton(p, r, look, tool); },
                                    tlbMain);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    // The buttons are a fixed 36 by 36 inside the 40-pixel toolbar. With no focus policy they
    // never take the keyboard focus away from the work area.
    button->setFixedSize(36, 36);
    button->setFocusPolicy(Qt::NoFocus);
    tlbMain->addWidget(button);
    return button;
}

// Works like AddToolButton but for the smaller buttons of the side and photo bars. The caller
// places the button in its own layout and chooses the side length, and the button shows a
// pointing-hand cursor.
TImageButton* TfrmMain::MakeBarButton(QWidget* parent, const char* name, const QString& hint,
                                      BarSymbol symbol, int side) {
    auto* button = new TImageButton([symbol](QPainter& p, const QRect& r, ButtonLook look,
                                             const QString&) { PaintBarButton(p, r, look, symbol); },
                                    parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setFixedSize(side, side);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void TfrmMain::BuildToolbar() {
    tlbMain = new QToolBar(this);
    tlbMain->setObjectName(QStringLiteral("tlbMain"));
    tlbMain->setMovable(false);
    tlbMain->setFloatable(false);
    tlbMain->setFixedHeight(40);
    // With PreventContextMenu, a right click on the toolbar is not handed on to the main window,
    // which would otherwise offer its menu for hiding toolbars.
    tlbMain->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, tlbMain);

    btnNewAlbum =
        AddToolButton("btnNewAlbum", QStringLiteral("Create a New Album"), int(ToolSymbol::NewAlbum));
    btnOpenAlbum = AddToolButton("btnOpenAlbum", QStringLiteral("Open a Album"), int(ToolSymbol::OpenAlbum));
    btnSaveAlbum = AddToolButton("btnSaveAlbum", QStringLiteral("Save Album"), int(ToolSymbol::SaveAlbum));
    btnSaveAlbumAs =
        AddToolButton("btnSaveAlbumAs", QStringLiteral("Save Album As..."), int(ToolSymbol::SaveAlbumAs));
    btnDeleteAlbum =
        AddToolButton("btnDeleteAlbum", QStringLiteral("Delete Album"), int(ToolSymbol::DeleteAlbum));
    btnProperty = AddToolButton("btnProperty", QStringLiteral("Album Property"), int(ToolSymbol::Property));
    tlbMain->addSeparator();
    btnExprot = AddToolButton("btnExprot", QStringLiteral("Export Album"), int(ToolSymbol::Export));
    btnOptions = AddToolButton("btnOptions", QStringLiteral("Options"), int(ToolSymbol::Options));
    tlbMain->addSeparator();
    btnHelp = AddToolButton("btnHelp", QStringLiteral("Help"), int(ToolSymbol::Help));

    // The end piece stays at the right edge however wide the toolbar grows.
    auto* spring = new QWidget(tlbMain);
    spring->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    spring->setAttribute(Qt::WA_TransparentForMouseEvents);
    tlbMain->addWidget(spring);
    // btnS3 is a plain 10-pixel widget, named so the skin can draw the toolbar's end piece on it.
    btnS3 = new QWidget(tlbMain);
    btnS3->setObjectName(QStringLiteral("btnS3"));
    btnS3->setFixedWidth(10);
    tlbMain->addWidget(btnS3);

    connect(btnNewAlbum, &QAbstractButton::clicked, this, &TfrmMain::btnNewAlbumClick);
    connect(btnOpenAlbum, &QAbstractButton::clicked, this, &TfrmMain::btnOpenAlbumClick);
    // These four act on whichever album is selected at click time. Each called method returns at
    // once when it gets null.
    connect(btnSaveAlbum, &QAbstractButton::clicked, this, [this] { SaveAlbum(SelectedAlbum()); });
    connect(btnSaveAlbumAs, &QAbstractButton::clicked, this, [this] { SaveAlbumAs(SelectedAlbum()); });
    connect(btnDeleteAlbum, &QAbstractButton::clicked, this, [this] { DeleteAlbum(SelectedAlbum()); });
    connect(btnProperty, &QAbstractButton::clicked, this, [this] { AlbumProperties(SelectedAlbum()); });
    connect(btnExprot, &QAbstractButton::clicked, this, &TfrmMain::btnExprotClick);
    connect(btnOptions, &QAbstractButton::clicked, this, &TfrmMain::btnOptionsClick);
    connect(btnHelp, &QAbstractButton::clicked, this, &TfrmMain::btnHelpClick);
}

// The work area is a single row. The album column has a fixed width of 200 pixels and the photo
// area has stretch 1, so only the photo area grows with the window. Both columns are filled once
// they exist.
void TfrmMain::BuildWorkArea() {
    auto* work = new QWidget(this);
    work->setObjectName(QStringLiteral("palWork"));
    auto* row = new QHBoxLayout(work);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    palAlbumArea = new QWidget(work);
    palAlbumArea->setObjectName(QStringLiteral("palAlbumArea"));
    palAlbumArea->setFixedWidth(200);
    palAlbumArea->setAttribute(Qt::WA_StyledBackground);
    palPhotoArea = new QWidget(work);
    palPhotoArea->setObjectName(QStringLiteral("palPhotoArea"));
    palPhotoArea->setAttribute(Qt::WA_StyledBackground);
    row->addWidget(palAlbumArea);
    row->addWidget(palPhotoArea, 1);
    setCentralWidget(work);
    BuildAlbumArea();
    BuildPhotoArea();
}

// Lays out the album column from top to bottom: the combo box of open albums, then a body row
// holding the 34-pixel button strip and the list column. In the list column, palAL sits between
// the two 24-pixel scroll bars and takes all spare height. CreateModel later hands palAL to
// TAlbumList.
void TfrmMain::BuildAlbumArea() {
    auto* column = new QVBoxLayout(palAlbumArea);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QWidget* comboBar = Bar(palAlbumArea, "palAlbumCombo", 34);
    auto* comboRow = new QHBoxLayout(comboBar);
    comboRow->setContentsMargins(6, 5, 6, 5);
    cbbAlbumList = new QComboBox(comboBar);
    cbbAlbumList->setObjectName(QStringLiteral("cbbAlbumList"));
    cbbAlbumList->setToolTip(QStringLiteral("Open albums"));
    comboRow->addWidget(cbbAlbumList);
    column->addWidget(comboBar);

    auto* body = new QWidget(palAlbumArea);
    auto* bodyRow = new QHBoxLayout(body);
    bodyRow->setContentsMargins(0, 0, 0, 0);
    bodyRow->setSpacing(0);
    // The 34-pixel strip beside the column.
    QWidget* strip = Bar(body, "palAlbumStrip", 0);
    strip->setFixedWidth(34);
    auto* stripColumn = new QVBoxLayout(strip);
    stripColumn->setContentsMargins(4, 6, 4, 6);
    stripColumn->setSpacing(6);
    btnShowSelect = MakeBarButton(strip, "btnShowSelect", QStringLiteral("Move to Selected Album"),
                                  BarSymbol::ShowSelect);
    btnSortAlbum = MakeBarButton(strip, "btnSortAlbum", QStringLiteral("Sort"), BarSymbol::Sort);
    stripColumn->addWidget(btnShowSelect);
    stripColumn->addWidget(btnSortAlbum);
    stripColumn->addStretch(1);
    bodyRow->addWidget(strip);

    auto* list = new QWidget(body);
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    palListTopBar = Bar(list, "palListTopBar", 24);
    auto* topRow = new QHBoxLayout(palListTopBar);
    topRow->setContentsMargins(4, 1, 4, 1);
    topRow->setSpacing(4);
    btnListTop =
        MakeBarButton(palListTopBar, "btnListTop", QStringLiteral("Move to Top"), BarSymbol::ListTop, 22);
    btnListBack =
        MakeBarButton(palListTopBar, "btnListBack", QStringLiteral("Move Back"), BarSymbol::ListBack, 22);
    // The stretches on both sides centre the two scroll buttons in the bar; the bottom bar is
    // built the same way.
    topRow->addStretch(1);
    topRow->addWidget(btnListTop);
    topRow->addWidget(btnListBack);
    topRow->addStretch(1);
    palAL = new QWidget(list);
    palAL->setObjectName(QStringLiteral("palAL"));
    palAL->setAttribute(Qt::WA_StyledBackground);
    palListBottomBar = Bar(list, "palListBottomBar", 24);
    auto* bottomRow = new QHBoxLayout(palListBottomBar);
    bottomRow->setContentsMargins(4, 1, 4, 1);
    bottomRow->setSpacing(4);
    btnListBottom = MakeBarButton(palListBottomBar, "btnListBottom", QStringLiteral("Move to Bottom"),
                                  BarSymbol::ListBottom, 22);
    btnListNext =
        MakeBarButton(palListBottomBar, "btnListNext", QStringLiteral("Move Next"), BarSymbol::ListNext, 22);
    bottomRow->addStretch(1);
    bottomRow->addWidget(btnListBottom);
    bottomRow->addWidget(btnListNext);
    bottomRow->addStretch(1);
    listColumn->addWidget(palListTopBar);
    listColumn->addWidget(palAL, 1);
    listColumn->addWidget(palListBottomBar);
    bodyRow->addWidget(list, 1);
    column->addWidget(body, 1);
}

// Lays out the photo area: a bar acting on the photo in the preview, then the scrollable preview,
// then a bar acting on the selected thumbnails, then the thumbnail strip. The upper turn buttons
// rotate only the previewed photo; the lower ones rotate each selected photo.
void TfrmMain::BuildPhotoArea() {
    auto* column = new QVBoxLayout(palPhotoArea);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QWidget* upper = Bar(palPhotoArea, "palPhotoBar", 34);
    auto* upperRow = new QHBoxLayout(upper);
    upperRow->setContentsMargins(6, 3, 6, 3);
    upperRow->setSpacing(4);
    btnLeftTurn = MakeBarButton(upper, "btnLeftTurn", QStringLiteral("Deasil Turn"), BarSymbol::TurnLeft);
    btnRightTurn =
        MakeBarButton(upper, "btnRightTurn", QStringLiteral("Widdershins Turn"), BarSymbol::TurnRight);
    btnAdjust = MakeBarButton(upper, "btnAdjust", QStringLiteral("Adjust"), BarSymbol::Adjust);
    auto* labName = new QLabel(QStringLiteral("Name:"), upper);
    labName->setObjectName(QStringLiteral("labName"));
    edtPhotoName = new QLineEdit(upper);
    edtPhotoName->setObjectName(QStringLiteral("edtPhotoName"));
    edtPhotoName->setToolTip(QStringLiteral("Name of Photo"));
    btnPhotoProperty = MakeBarButton(upper, "btnPhotoProperty", QStringLiteral("Property of Photo"),
                                     BarSymbol::PhotoProperty);
    chkStretch = new QCheckBox(QStringLiteral("Auto Fit"), upper);
    chkStretch->setObjectName(QStringLiteral("chkStretch"));
    chkStretch->setChecked(true);
    upperRow->addWidget(btnLeftTurn);
    upperRow->addWidget(btnRightTurn);
    upperRow->addWidget(btnAdjust);
    upperRow->addSpacing(8);
    upperRow->addWidget(labName);
    upperRow->addWidget(edtPhotoName, 1);
    upperRow->addWidget(btnPhotoProperty);
    upperRow->addSpacing(8);
    upperRow->addWidget(chkStretch);
    column->addWidget(upper);

    scrPhoto = new QScrollArea(palPhotoArea);
    scrPhoto->setObjectName(QStringLiteral("scrPhoto"));
    scrPhoto->setFrameShape(QFrame::NoFrame);
    scrPhoto->setAlignment(Qt::AlignCenter);
    // The preview decodes through the same ThumbPool as the thumbnails, so both share its few
    // threads.
    imgPhoto = new TPicturePreview(Pictures, scrPhoto);
    imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
    scrPhoto->setWidget(imgPhoto);
    // A resizable widget keeps the preview sized to the scroll area's viewport. It grows past the
    // viewport only as far as the preview's own size hints ask.
    scrPhoto->setWidgetResizable(true);
    column->addWidget(scrPhoto, 1);

    QWidget* lower = Bar(palPhotoArea, "palThumbBar", 32);
    auto* lowerRow = new QHBoxLayout(lower);
    lowerRow->setContentsMargins(6, 3, 6, 3);
    lowerRow->setSpacing(4);
    btnLeftTurnL = MakeBarButton(lower, "btnLeftTurnL", QStringLiteral("Deasil Turn"), BarSymbol::TurnLeft);
    btnRightTurnL =
        MakeBarButton(lower, "btnRightTurnL", QStringLiteral("Widdershins Turn"), BarSymbol::TurnRight);
    btnMoveLeft = MakeBarButton(lower, "btnMoveLeft", QStringLiteral("Move Back"), BarSymbol::MoveBack);
    btnMoveRight = MakeBarButton(lower, "btnMoveRight", QStringLiteral("Move Next"), BarSymbol::MoveNext);
    btnSort = MakeBarButton(lower, "btnSort", QStringLiteral("Sort"), BarSymbol::Sort);
    btnAddPhoto = MakeBarButton(lower, "btnAddPhoto", QStringLiteral("Add Photo"), BarSymbol::AddPhoto);
    btnDeletePhoto =
        MakeBarButton(lower, "btnDeletePhoto", QStringLiteral("Delete Photo"), BarSymbol::DeletePhoto);
    btnSelectAll = MakeBarButton(lower, "btnSelectAll", QStringLiteral("Select All"), BarSymbol::SelectAll);
    btnDeselectAll =
        MakeBarButton(lower, "btnDeselectAll", QStringLiteral("Deselect All"), BarSymbol::DeselectAll);
    btnShowSelected =
        MakeBarButton(lower, "btnShowSelected", QStringLiteral("Show Selected"), BarSymbol::ShowSelected);
    for (QWidget* b : {static_cast<QWidget*>(btnLeftTurnL), static_cast<QWidget*>(btnRightTurnL)})
        lowerRow->addWidget(b);
    lowerRow->addSpacing(6);
    lowerRow->addWidget(btnMoveLeft);
    lowerRow->addWidget(btnMoveRight);
    lowerRow->addWidget(btnSort);
    lowerRow->addSpacing(6);
    lowerRow->addWidget(btnAddPhoto);
    lowerRow->addWidget(btnDeletePhoto);
    lowerRow->addSpacing(6);
    lowerRow->addWidget(btnSelectAll);
    lowerRow->addWidget(btnDeselectAll);
    lowerRow->addWidget(btnShowSelected);
    lowerRow->addStretch(1);
    column->addWidget(lower);

    lstPhotos = new TPhotoListView(palPhotoArea);
    lstPhotos->setObjectName(QStringLiteral("lstPhotos"));
    // The strip's height is fixed at 124 + 20 + 14 = 158 pixels, so window growth goes to the
    // preview and not to the strip.
    lstPhotos->setFixedHeight(124 + 2 * 10 + 14);
    column->addWidget(lstPhotos);

    // 0 and 1 choose the two turning directions, in the order the tool tips name them. The same
    // numbers are passed on to the photo's Rotate.
    connect(btnLeftTurn, &QAbstractButton::clicked, this, [this] { RotateShownPhoto(0); });
    connect(btnRightTurn, &QAbstractButton::clicked, this, [this] { RotateShownPhoto(1); });
    connect(btnLeftTurnL, &QAbstractButton::clicked, this, [this] { RotateSelectedPhotos(0); });
    connect(btnRightTurnL, &QAbstractButton::clicked, this, [this] { RotateSelectedPhotos(1); });
    connect(btnAdjust, &QAbstractButton::clicked, this, &TfrmMain::AdjustPhoto);
    connect(btnPhotoProperty, &QAbstractButton::clicked, this, &TfrmMain::PhotoProperties);
    connect(btnDeletePhoto, &QAbstractButton::clicked, this, &TfrmMain::btnDeletePhotoClick);
    connect(btnMoveLeft, &QAbstractButton::clicked, this, &TfrmMain::btnMoveLeftClick);
    connect(btnMoveRight, &QAbstractButton::clicked, this, &TfrmMain::btnMoveRightClick);
    connect(btnSelectAll, &QAbstractButton::clicked, this, &TfrmMain::btnSelectAllClick);
    connect(btnDeselectAll, &QAbstractButton::clicked, this, &TfrmMain::btnDeselectAllClick);
    connect(btnShowSelected, &QAbstractButton::clicked, this, &TfrmMain::btnShowSelectedClick);
    // ShownAlbum is -1 while no album is shown. PhotoList is null before the model exists. In
    // either case adding does nothing.
    connect(btnAddPhoto, &QAbstractButton::clicked, this, [this] {
        if (PhotoList && PhotoList->ShownAlbum >= 0)
            AddPhotos(PhotoList->ShownAlbum);
    });
    // textEdited fires only when the user types, not on setText, so filling the field from
    // OnPhotoChange does not write the name back. The bounds check drops the edit when no photo is
    // previewed, for example when ShownPhoto is -1.
    connect(edtPhotoName, &QLineEdit::textEdited, this, [this](const QString& text) {
        TAlbum* album = ShownAlbum();
        if (album && PhotoList->ShownPhoto >= 0 && PhotoList->ShownPhoto < album->PhotoCount())
            album->Photos[PhotoList->ShownPhoto]->SetName(text);
    });
    connect(chkStretch, &QCheckBox::toggled, this, [this](bool fit) { imgPhoto->SetFit(fit); });
    // Double clicks follow the buttons' enabled state, so the mouse cannot start a command whose
    // button is disabled.
    connect(lstPhotos, &QAbstractItemView::doubleClicked, this, [this] {
        if (btnAdjust->isEnabled())
            AdjustPhoto();
    });
    connect(imgPhoto, &TPicturePreview::DoubleClicked, this, [this] {
        if (btnPhotoProperty->isEnabled())
            PhotoProperties();
    });
    // Files dropped on the strip go through the same duplicate questions and progress as Add
    // Photo, without the file dialog.
    connect(lstPhotos, &TPhotoListView::FilesDropped, this, [this](const QStringList& files) {
        if (PhotoList && PhotoList->ShownAlbum >= 0)
            AddPhotos(PhotoList->ShownAlbum, files);
    });
    // These scroll buttons are connected before AlbumList exists, hence the null checks.
    connect(btnListTop, &QAbstractButton::clicked, this, [this] {
        if (AlbumList)
            AlbumList->ScrollTop();
    });
    connect(btnListBottom, &QAbstractButton::clicked, this, [this] {
        if (AlbumList)
            AlbumList->ScrollBottom();
    });
    connect(btnListBack, &QAbstractButton::clicked, this, [this] {
        if (AlbumList)
            AlbumList->ScrollBack();
    });
    connect(btnListNext, &QAbstractButton::clicked, this, [this] {
        if (AlbumList)
            AlbumList->ScrollNext();
    });
    connect(btnShowSelect, &QAbstractButton::clicked, this, [this] {
        if (AlbumList)
            AlbumList->ScrollToSelected();
    });
}

// The status bar holds the note label, a sunken separator and the photo label. The separator and
// photo label start hidden, and all three are handed to TStatusBar in CreateModel.
void TfrmMain::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("stbMain"));
    bar->setFixedHeight(25);
    bar->setSizeGripEnabled(true);
    labInf1 = new QLabel(bar);
    labInf1->setObjectName(QStringLiteral("labInf1"));
    // Plain text, so album and file names are never interpreted as rich text.
    labInf1->setTextFormat(Qt::PlainText);
    btnInfS = new QFrame(bar);
    btnInfS->setObjectName(QStringLiteral("btnInfS"));
    btnInfS->setFrameShape(QFrame::VLine);
    btnInfS->setFrameShadow(QFrame::Sunken);
    labInf2 = new QLabel(bar);
    labInf2->setObjectName(QStringLiteral("labInf2"));
    labInf2->setTextFormat(Qt::PlainText);
    labInf2->setMinimumWidth(20);
    // The long photo text may be cut, never widen the window.
    labInf2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(labInf1);
    bar->addWidget(btnInfS);
    bar->addWidget(labInf2, 1);
    btnInfS->hide();
    labInf2->hide();
}

// Builds the four pop-up menus. ppmAlbum is given to TAlbumList in CreateModel. Its entries act on
// the album of PopupButton, read when an entry is chosen, rather than on SelectedAlbum.
void TfrmMain::BuildMenus() {
    ppmAlbum = new QMenu(this);
    ppmAlbum->setObjectName(QStringLiteral("ppmAlbum"));
    mnuSelected = ppmAlbum->addAction(QStringLiteral("Selected"));
    mnuSelected->setCheckable(true);
    ppmAlbum->addSeparator();
    mnuAddAlbum = ppmAlbum->addAction(QStringLiteral("Add Album..."));
    mnuSave = ppmAlbum->addAction(QStringLiteral("Save"));
    mnuSaveAll = ppmAlbum->addAction(QStringLiteral("Save All"));
    mnuDelete = ppmAlbum->addAction(QStringLiteral("Delete..."));
    ppmAlbum->addSeparator();
    mnuAddPhotos = ppmAlbum->addAction(QStringLiteral("Add Photos..."));
    mnuProperty = ppmAlbum->addAction(QStringLiteral("Property..."));
    // The Selected tick is refreshed each time the menu opens, so it shows the state of the button
    // the menu belongs to.
    connect(ppmAlbum, &QMenu::aboutToShow, this, [this] {
        TAlbumBtn* button = AlbumList ? AlbumList->PopupButton() : nullptr;
        mnuSelected->setChecked(button && button->Selected);
    });
    // Yields null when there is no album list or no popup button. The album commands below return
    // on null, and Add Photos checks for it itself.
    const auto popupAlbum = [this]() -> TAlbum* {
        TAlbumBtn* button = AlbumList ? AlbumList->PopupButton() : nullptr;
        return button ? button->Album : nullptr;
    };
    connect(mnuSelected, &QAction::triggered, this, &TfrmMain::mnuSelectedClick);
    connect(mnuAddAlbum, &QAction::triggered, this, &TfrmMain::btnNewAlbumClick);
    connect(mnuSave, &QAction::triggered, this, [this, popupAlbum] { SaveAlbum(popupAlbum()); });
    connect(mnuDelete, &QAction::triggered, this, [this, popupAlbum] { DeleteAlbum(popupAlbum()); });
    connect(mnuAddPhotos, &QAction::triggered, this, [this, popupAlbum] {
        if (TAlbum* album = popupAlbum())
            AddPhotos(album->Index);
    });
    connect(mnuProperty, &QAction::triggered, this, [this, popupAlbum] { AlbumProperties(popupAlbum()); });

    ppmSort = new QMenu(this);
    ppmSort->setObjectName(QStringLiteral("ppmSort"));
    // Eight entries, one per kAlbumSortEntries item; each lambda captures its own loop index as
    // the sort mode.
    for (int mode = 0; mode < 8; ++mode)
        connect(ppmSort->addAction(QString::fromLatin1(kAlbumSortEntries[mode])), &QAction::triggered, this,
                [this, mode] { SortAlbums(mode); });
    ppmSortP = new QMenu(this);
    ppmSortP->setObjectName(QStringLiteral("ppmSortP"));
    // Seven entries, one per kPhotoSortEntries item, each bound to its own mode.
    for (int mode = 0; mode < 7; ++mode)
        connect(ppmSortP->addAction(QString::fromLatin1(kPhotoSortEntries[mode])), &QAction::triggered, this,
                [this, mode] { SortPhotos(mode); });
    // Both sort menus pop up at the mouse position rather than under their buttons.
    connect(btnSortAlbum, &QAbstractButton::clicked, this, [this] { ppmSort->popup(QCursor::pos()); });
    connect(btnSort, &QAbstractButton::clicked, this, [this] { ppmSortP->popup(QCursor::pos()); });

    popP = new QMenu(this);
    popP->setObjectName(QStringLiteral("popP"));
    mnuPhotoProperty = popP->addAction(QStringLiteral("Photo preperty..."));
    mnuPhotoAdjust = popP->addAction(QStringLiteral("Photo adjust.."));
    connect(mnuPhotoProperty, &QAction::triggered, this, [this] {
        if (btnPhotoProperty->isEnabled())
            PhotoProperties();
    });
    connect(mnuPhotoAdjust, &QAction::triggered, this, [this] {
        if (btnAdjust->isEnabled())
            AdjustPhoto();
    });
    // With CustomContextMenu the preview only emits a signal carrying widget coordinates. These
    // are mapped to screen coordinates for popup.
    imgPhoto->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(imgPhoto, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popP->popup(imgPhoto->mapToGlobal(at)); });
}

// Binds the standard New, Open, Save and Delete keys. Shortcuts scoped to the window fire anywhere
// in it. Delete is scoped to the thumbnail strip and its children, so pressing Delete in the name
// field edits text instead of deleting photos. Each action first checks its button, so a key does
// nothing while that command is disabled.
void TfrmMain::BuildShortcuts() {
    const auto bind = [this](const QKeySequence& keys, QWidget* scope, auto action) {
        auto* shortcut = new QShortcut(keys, scope);
        shortcut->setContext(scope == this ? Qt::WindowShortcut : Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    bind(QKeySequence::New, this, [this] {
        if (btnNewAlbum->isEnabled())
            btnNewAlbumClick();
    });
    bind(QKeySequence::Open, this, [this] {
        if (btnOpenAlbum->isEnabled())
            btnOpenAlbumClick();
    });
    bind(QKeySequence::Save, this, [this] {
        if (btnSaveAlbum->isEnabled())
            SaveAlbum(SelectedAlbum());
    });
    bind(QKeySequence::Delete, lstPhotos, [this] {
        if (btnDeletePhoto->isEnabled())
            btnDeletePhotoClick();
    });
}

// Rebuilds the album, icon and background images for the device pixel ratio of the window's
// screen. Before the window has a handle, it falls back to the application's ratio. Example:
// moving from a 1.0 screen to a 2.0 screen rebuilds everything at 2.0, while a screen change at
// the same ratio returns at the fuzzy compare. Once the lists exist, they receive the new images
// or scale.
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

// The window handle is certain to exist only once the window is shown, so the screen signal is
// connected here. UniqueConnection stops repeated shows from connecting it more than once.
void TfrmMain::showEvent(QShowEvent* event) {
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
    // Only the first paint starts the program. firstPaint_ is cleared before the queued call, so
    // later paints just draw.
    if (!firstPaint_)
        return;
    firstPaint_ = false;
    // The start-up shows modal windows; it runs just after this paint, not inside it.
    QMetaObject::invokeMethod(this, &TfrmMain::FormFirstPaint, Qt::QueuedConnection);
}

// Creates the model in dependency order: the options, then the work list with its callbacks, then
// the album list (which needs palAL and the images from MakeArtwork). The photo list follows,
// needing the work list and the thumbnail pool, and last the status bar, which reads all three.
// FormFirstPaint calls this once.
void TfrmMain::CreateModel() {
    Options = std::make_unique<TOptions>();
    WorkList = std::make_unique<TWorkList>();
    ConnectWorkList();
    AlbumList = std::make_unique<TAlbumList>(palAL, imlAlbum, imlListIcom, cbbAlbumList, ppmAlbum);
    AlbumList->OnAlbumSelected = [this](TAlbum* album, int index) { AlbumSelected(album, index); };
    AlbumList->OnAlbumDeselected = [this](TAlbum* album, int index) { AlbumDeselected(album, index); };
    // TPhotoControls gathers the photo area's widgets, so TPhotoList can reach them without
    // knowing the window.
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
    // A thumbnail that finishes loading refreshes the counts only when it is the single selected
    // thumbnail. Loads of any other thumbnail leave the status bar alone.
    connect(PhotoList.get(), &TPhotoList::ThumbnailLoaded, this, [this](int position) {
        if (PhotoList->SelectedCount() == 1 && lstPhotos->SelectedRows().first() == position)
            UpdatePhotoCounts();
    });
}

// Runs once, just after the first paint. The album buttons stay disabled until an album is
// selected. The model is made, and the strip and status bar are reset. Options are then loaded,
// either inside frmInit's modal window when frmInit is set or directly on this thread otherwise.
// Any missing option folders open the options dialog.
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

    // Whatever start-up changed is not counted as the user's work, so closing at once asks
    // nothing.
    WorkList->ClearModified();
    startedUp_ = true;
    emit FirstPaintDone();
}

// Only whether the list is empty matters; the folder names themselves are not shown. The method
// returns when Options does not exist yet.
void TfrmMain::ShowOptionsDialog(const QStringList& missingFolders) {
    if (missingFolders.isEmpty() || !Options)
        return;
    Dialogs->EditOptions(*Options);
}

// ---------------------------------------------------------------------------------------
// Work list reactions

void TfrmMain::ConnectWorkList() {
    // Sets every work-list callback so the album list, photo list and status bar follow the model.
    // The callbacks use AlbumList, PhotoList and StatusBar without checks, which CreateModel
    // creates right after this call. The destructor clears the callbacks.
    TWorkList& w = *WorkList;
    w.OnAlbumAdded = [this](TAlbum* album, int) {
        AlbumList->AddButton(album);
        StatusBar->ShowAlbumCounts();
    };
    // Deleting may remove the only selected album, so the album buttons follow the remaining
    // selection count.
    w.OnAlbumDeleted = [this](TWorkList*, int index) {
        AlbumList->RemoveButton(index);
        SetAlbumButtons(AlbumList->SelectedCount() > 0);
        StatusBar->ShowAlbumCounts();
    };
    w.OnAlbumChange = [this](TAlbum*, int index, int code) {
        // Only change codes 0 to 5 redraw the album's button; any other code is ignored.
        if (code >= 0 && code <= 5)
            AlbumList->RefreshAlbum(index);
    };
    w.OnSorted = [this](TWorkList* list) {
        // Indices are still the old ones here: find the shown album by its old index.
        TAlbum* shown = nullptr;
        for (const auto& album : list->Albums)
            if (album->Index == PhotoList->ShownAlbum)
                shown = album.get();
        AlbumList->Reorder(*list);
        // The shown album is found by pointer before Reorder, and its Index is read after Reorder.
        // If it was not found, -1 leaves no album shown.
        PhotoList->ShownAlbum = shown ? shown->Index : -1;
    };
    // Thumbnails are added only for the album on screen. Other albums just have their hint
    // refreshed.
    w.OnPhotoAdded = [this](TPhoto*, int albumIndex, int photoIndex) {
        if (albumIndex == PhotoList->ShownAlbum)
            PhotoList->AddThumbnail(albumIndex, photoIndex);
        AlbumList->RefreshHint(albumIndex); // the hint counts the photos
        UpdatePhotoCounts();
    };
    w.OnPhotoDeleted = [this](TAlbum*, int albumIndex, int photoIndex) {
        AlbumList->RefreshHint(albumIndex);
        if (albumIndex != PhotoList->ShownAlbum)
            return;
        PhotoList->RemoveThumbnail(photoIndex);
        // Example: with photo 5 previewed, deleting photo 2 makes ShownPhoto 4, deleting photo 5
        // hides the preview, and deleting photo 7 leaves it at 5.
        if (photoIndex == PhotoList->ShownPhoto)
            PhotoList->HidePhoto();
        else if (photoIndex < PhotoList->ShownPhoto)
            PhotoList->ShownPhoto -= 1; // the same photo, one place earlier
        UpdatePhotoCounts();
    };
    w.OnPhotoMoved = [this](TAlbum*, int albumIndex, int from, int to) {
        if (albumIndex != PhotoList->ShownAlbum)
            return;
        PhotoList->MoveThumbnail(from, to);
        // The preview keeps showing the same photo, now at its new place, so the name
        // field and the photo commands still act on the photo the user sees.
        int& shown = PhotoList->ShownPhoto;
        // Example: with ShownPhoto 3, moving photo 1 to 5 shifts it back to 2, and moving photo 6
        // to 2 pushes it on to 4. Moving photo 3 itself makes ShownPhoto follow it to the new
        // index.
        if (shown == from)
            shown = to;
        else if (from < shown && shown <= to)
            shown -= 1;
        else if (to <= shown && shown < from)
            shown += 1;
        UpdatePhotoCounts();
    };
    w.OnPhotoChange = [this](TPhoto* photo, int albumIndex, int photoIndex, int code) {
        if (albumIndex != PhotoList->ShownAlbum)
            return;
        // File name and rotation changes redraw the thumbnail, and for the previewed photo they
        // also reload the preview. A name change updates the name field. Other codes are ignored.
        switch (code) {
        case TPhoto::ChangeFileName:
        case TPhoto::ChangeRotated:
            PhotoList->RefreshThumbnail(photoIndex);
            if (photoIndex == PhotoList->ShownPhoto)
                PhotoList->ReloadPreview();
            break;
        case TPhoto::ChangeName:
            // The text is compared first so that a name the user is typing, which returns here
            // through SetName, does not reset the field and its cursor. The blocker keeps the
            // field's signals quiet while the text is set.
            if (photoIndex == PhotoList->ShownPhoto && edtPhotoName->text() != photo->Name) {
                const QSignalBlocker quiet(edtPhotoName);
                edtPhotoName->setText(photo->Name);
            }
            break;
        default:
            break;
        }
    };
    // After a reorder the strip is rebuilt whole. It is cleared and ShownAlbum reset to -1 before
    // ShowAlbum shows the same album again.
    w.OnPhotosReordered = [this](TAlbum*, int albumIndex) {
        PhotoList->Clear();
        PhotoList->ShownAlbum = -1;
        PhotoList->ShowAlbum(albumIndex);
        UpdatePhotoCounts();
    };
}

// These five commands need a selected album; the other toolbar buttons stay enabled.
void TfrmMain::SetAlbumButtons(bool on) {
    for (TImageButton* button : {btnSaveAlbum, btnSaveAlbumAs, btnDeleteAlbum, btnProperty, btnExprot})
        button->setEnabled(on);
}

// Selecting an album shows its photos and enables the album commands. Deselecting clears the photo
// area with -1 and disables them.
void TfrmMain::AlbumSelected(TAlbum*, int index) {
    PhotoList->ShowAlbum(index);
    SetAlbumButtons(true);
    StatusBar->ShowAlbumCounts();
    UpdatePhotoCounts();
}

void TfrmMain::AlbumDeselected(TAlbum*, int) {
    PhotoList->ShowAlbum(-1);
    SetAlbumButtons(false);
    StatusBar->ShowAlbumCounts();
    UpdatePhotoCounts();
}

// Example: with one thumbnail selected, that one is shown. With several selected, the focus row is
// shown, or the first selected row when there is no focus row. An empty selection only reports the
// change.
void TfrmMain::ThumbnailClicked() {
    if (!PhotoList)
        return;
    const QList<int> selected = lstPhotos->SelectedRows();
    if (!selected.isEmpty())
        // The one selected thumbnail is the one to show, wherever the focus frame is.
        PhotoList->ThumbnailSelected(
            selected.size() == 1 || lstPhotos->CurrentRow() < 0 ? selected.first() : lstPhotos->CurrentRow());
    else
        PhotoList->SelectionChanged();
    UpdatePhotoCounts();
}

void TfrmMain::UpdatePhotoCounts() {
    if (StatusBar)
        StatusBar->ShowPhotoCounts();
}

// Null before CreateModel and when no album is selected.
TAlbum* TfrmMain::SelectedAlbum() const {
    return AlbumList ? AlbumList->SelectedAlbum() : nullptr;
}

// Resolves PhotoList's index against the work list. Both -1 and an out-of-range index give null,
// so callers need to check only the pointer.
TAlbum* TfrmMain::ShownAlbum() const {
    if (!PhotoList || !WorkList)
        return nullptr;
    const int index = PhotoList->ShownAlbum;
    return index >= 0 && index < WorkList->AlbumCount() ? WorkList->Albums[index].get() : nullptr;
}

// ---------------------------------------------------------------------------------------
// Album commands

void TfrmMain::btnNewAlbumClick() {
    if (!WorkList)
        return;
    // EditAlbum with null asks for a new album, and a cancelled dialog gives no fields. The index
    // that AddAlbum returns lets photos be added at once when the dialog asked for that.
    const std::optional<TAlbumFields> fields = Dialogs->EditAlbum(nullptr);
    if (!fields)
        return;
    const int index =
        WorkList->AddAlbum(fields->name, fields->creator, fields->iconIndex, fields->description);
    if (fields->addPhotoNow)
        AddPhotos(index);
}

// The file dialog starts in the options' album folder; an empty name means it was cancelled.
void TfrmMain::btnOpenAlbumClick() {
    if (!WorkList)
        return;
    const QString fileName = Dialogs->OpenAlbumFile(Options->AlbumPath);
    if (fileName.isEmpty())
        return;
    OpenAlbumFile(fileName);
}

// A file counts as an album only if it loads, is a regular file, and has non-empty Name, Creator
// and Description keys in its Album section. An empty album is then added and selected, and
// LoadFromFile fills it in place.
void TfrmMain::OpenAlbumFile(const QString& fileName) {
    ProfileFile profile;
    const bool read = profile.Load(fileName) && QFileInfo(fileName).isFile();
    const auto key = [&](const char* name) {
        return profile.ReadString(QStringLiteral("Album"), QLatin1String(name));
    };
    if (!read || key("Name").isEmpty() || key("Creator").isEmpty() || key("Description").isEmpty()) {
        ShowEnquire(QStringLiteral("Can not open the file or the file is not an album file."), 1,
                    EnquireIconError);
        return;
    }
    const int index = WorkList->AddAlbum(QString(), QString(), 0, QString());
    AlbumList->SelectAlbum(index);
    if (TAlbum* album = WorkList->GetAlbum(index))
        album->LoadFromFile(fileName);
}

// An album that was never saved has no file name and goes through Save As. A failed write shows
// the error's message and leaves the album marked modified.
void TfrmMain::SaveAlbum(TAlbum* album) {
    if (!album)
        return;
    if (album->FileName.isEmpty()) {
        SaveAlbumAs(album);
        return;
    }
    try {
        album->SaveToFile(album->FileName);
    } catch (const AlbumWriteError& error) {
        ShowEnquire(error.Message(), 1, EnquireIconError);
        return;
    }
    // What is saved cannot be lost by closing: the close query asks only about the rest.
    album->ClearModified();
}

// The chosen name receives the abm extension, and an existing file is replaced only after a Yes.
void TfrmMain::SaveAlbumAs(TAlbum* album) {
    if (!album)
        return;
    QString name = Dialogs->SaveAlbumFile(Options->AlbumPath, album->Name);
    if (name.isEmpty())
        return;
    name = EnsureExtension(name, QStringLiteral("abm"));
    if (QFileInfo::exists(name) && ShowEnquire(QStringLiteral("The file: ") + name +
                                                   QStringLiteral(" has existed, do you want overcast it?"),
                                               2, EnquireIconQuestion) != AnswerYes)
        return;
    try {
        album->SaveToFile(name);
    } catch (const AlbumWriteError& error) {
        // Nothing was written; the album keeps its old file name.
        ShowEnquire(error.Message(), 1, EnquireIconError);
        return;
    }
    // The new name is kept, and the modification cleared, only after the write has succeeded.
    album->FileName = name;
    album->ClearModified();
}

// Example: with album 4 shown, deleting album 2 makes ShownAlbum 3, which is still the same album.
// Deleting album 4 clears the strip first, so nothing shows a deleted album. Deleting album 6
// leaves ShownAlbum at 4.
void TfrmMain::DeleteAlbum(TAlbum* album) {
    if (!album)
        return;
    if (ShowEnquire(QStringLiteral("Do you want delete this album? (") + album->Name + QLatin1Char(')'), 2,
                    EnquireIconQuestion) != AnswerYes)
        return;
    const int index = album->Index;
    const int shown = PhotoList->ShownAlbum;
    if (index == shown) {
        PhotoList->Clear();
        PhotoList->ShownAlbum = -1;
    }
    WorkList->DeleteAlbum(index);
    if (index < shown)
        PhotoList->ShownAlbum = shown - 1; // still the same album
    UpdatePhotoCounts();
}

void TfrmMain::AlbumProperties(TAlbum* album) {
    if (!album)
        return;
    const std::optional<TAlbumFields> fields = Dialogs->EditAlbum(album);
    if (!fields)
        return;
    // Notifications are held off while the four fields change; then a single refresh reports them
    // together.
    album->NotifyEnabled = false;
    album->SetName(fields->name);
    album->SetCreator(fields->creator);
    album->SetDescription(fields->description);
    album->SetClass(fields->iconIndex);
    album->NotifyEnabled = true;
    album->NotifyRefresh();
}

// An album with no photos is refused before the export dialog opens. The dialog gets the output,
// template and temp folders from the options.
void TfrmMain::btnExprotClick() {
    TAlbum* album = SelectedAlbum();
    if (!album)
        return;
    if (album->PhotoCount() == 0) {
        ShowEnquire(QStringLiteral("You can not export the selected album because the album is empty."), 1,
                    EnquireIconError);
        return;
    }
    Dialogs->ExportAlbum(*album, Options->OutputPath, Options->TempletPath, Options->TempPath);
}

void TfrmMain::btnOptionsClick() {
    if (Options)
        Dialogs->EditOptions(*Options);
}

void TfrmMain::btnHelpClick() {
    OpenWithShell(JoinPath(GetProgramFolder(), HelpFileName));
}

// Toggles the selection of the album the menu belongs to. Selecting goes through the button's
// click, so it takes the same path as a mouse click.
void TfrmMain::mnuSelectedClick() {
    TAlbumBtn* button = AlbumList ? AlbumList->PopupButton() : nullptr;
    if (!button)
        return;
    if (button->Selected)
        button->Deselect();
    else
        button->click();
}

void TfrmMain::SortAlbums(int mode) {
    if (WorkList)
        WorkList->SortAlbums(mode);
}

// Sorts the album on screen, if there is one; the focus returns to the strip either way.
void TfrmMain::SortPhotos(int mode) {
    if (TAlbum* album = ShownAlbum())
        album->SortPhotos(mode);
    FocusList();
}

// ---------------------------------------------------------------------------------------
// Photo commands

void TfrmMain::ShowProgress(const QString& caption, const QString& group, int maximum) {
    // Prepares the shared progress window with empty lines and the position reset. repaint draws
    // it at once, because the work that follows runs on this thread. Callers pass the last
    // position they will set as the maximum.
    frmRate1->SetTitle(caption);
    frmRate1->SetGroupCaption(group);
    frmRate1->SetLine1(QString());
    frmRate1->SetLine2(QString());
    frmRate1->SetMinimum(0);
    frmRate1->SetMaximum(maximum);
    frmRate1->ResetPosition();
    frmRate1->show();
    frmRate1->repaint();
}

void TfrmMain::CloseProgress() {
    frmRate1->hide();
}

void TfrmMain::FocusList() {
    lstPhotos->setFocus();
}

// Adds files to the album at albumIndex, taken from given when it is set (dropped files) and
// otherwise from the photo dialog. The album is selected first unless it already is. For a file
// already in the album, the user is asked Yes, Yes to all, No or No to all, and the "to all"
// answers hold for the rest of the list.
void TfrmMain::AddPhotos(int albumIndex, const std::optional<QStringList>& given) {
    if (!WorkList || albumIndex < 0 || albumIndex >= WorkList->AlbumCount())
        return;
    TAlbum* album = WorkList->Albums[albumIndex].get();
    if (AlbumList->SelectedCount() == 0 || AlbumList->SelectedAlbum() != album)
        AlbumList->SelectAlbum(albumIndex);

    const std::optional<QStringList> files = given ? given : Dialogs->ChoosePhotos(album->Name);
    if (files && !files->isEmpty()) {
        bool yesToAll = false, noToAll = false;
        repaint();
        const int count = int(files->size());
        // Positions run from 0 to count - 1, so the maximum is count - 1. For 5 files the bar goes
        // from 0 to 4 and is full after the last file.
        ShowProgress(QStringLiteral("Adding Photos to Album"), QStringLiteral("Adding Photos to Album"),
                     count - 1);
        for (int k = 0; k < count; ++k) {
            const QString& path = files->at(k);
            const QString number = QString::number(k + 1);
            const auto adding = [&] {
                frmRate1->SetLine1(QStringLiteral("Adding ") + number + QStringLiteral(" of ") +
                                   QString::number(count) + QStringLiteral(" photo(s)."));
                frmRate1->SetLine2(QStringLiteral("File: ") + path);
                album->AddPhoto(path);
            };
            // A new file is added without asking. After Yes to all, duplicates are added too;
            // after No to all, they are skipped with a note.
            if (!album->HasPhotoFile(path) || yesToAll) {
                adding();
            } else if (noToAll) {
                frmRate1->SetLine1(QStringLiteral("Abandon an existent photo."));
                frmRate1->SetLine2(QStringLiteral("File: ") + path);
            } else {
                const int answer =
                    ShowEnquire(QStringLiteral("The file ") + path +
                                    QStringLiteral(" existed in the album, do you want add it again?"),
                                4, EnquireIconQuestion);
                if (answer == AnswerYes || answer == AnswerYesAll) {
                    adding();
                    yesToAll = yesToAll || answer == AnswerYesAll;
                } else if (answer == AnswerNoAll) {
                    noToAll = true;
                }
            }
            frmRate1->SetPosition(k);
        }
        PhotoList->SelectionChanged();
    }
    // This also runs for an empty or cancelled choice: the progress window is hidden and the
    // current thumbnail is scrolled into view.
    CloseProgress();
    btnShowSelectedClick();
}

// Rotates only the previewed photo, using the options' rotate mode and the shared PicFileProc.
// Returns when no photo is previewed.
void TfrmMain::RotateShownPhoto(int direction) {
    TAlbum* album = ShownAlbum();
    if (!album || PhotoList->ShownPhoto < 0 || PhotoList->ShownPhoto >= album->PhotoCount())
        return;
    album->Photos[PhotoList->ShownPhoto]->Rotate(direction, Options->RotateMode, *PicFileProc);
}

// Rotates each selected photo in turn. Rows beyond the album's photo count are skipped and not
// counted, so the running number counts only rotated files.
void TfrmMain::RotateSelectedPhotos(int direction) {
    TAlbum* album = ShownAlbum();
    if (!album)
        return;
    const QList<int> selected = lstPhotos->SelectedRows();
    ShowProgress(QStringLiteral("Rotating Photo(s)"), QStringLiteral("Rotating..."),
                 int(selected.size()) - 1);
    int counted = 0;
    for (int i : selected) {
        if (i >= album->PhotoCount())
            continue;
        ++counted;
        frmRate1->SetLine1(QStringLiteral("Rotating ") + QString::number(counted) + QStringLiteral(" of ") +
                           QString::number(selected.size()) + QStringLiteral(" file(s)."));
        frmRate1->SetLine2(QStringLiteral("File: ") + album->Photos[i]->FileName);
        album->Photos[i]->Rotate(direction, Options->RotateMode, *PicFileProc);
        frmRate1->SetPosition(counted);
    }
    CloseProgress();
    FocusList();
}

// Opens the adjust dialog on the previewed photo's file. When the dialog reports a change, the
// thumbnail and the preview are reloaded.
void TfrmMain::AdjustPhoto() {
    TAlbum* album = ShownAlbum();
    const int shown = PhotoList ? PhotoList->ShownPhoto : -1;
    if (!album || shown < 0 || shown >= album->PhotoCount())
        return;
    if (Dialogs->AdjustPicture(album->Photos[shown]->FileName)) {
        PhotoList->RefreshThumbnail(shown);
        PhotoList->ReloadPreview();
    }
}

// The dialog edits copies of the name, description and file. After OK, all three are written
// through the photo's setters.
void TfrmMain::PhotoProperties() {
    TAlbum* album = ShownAlbum();
    const int shown = PhotoList ? PhotoList->ShownPhoto : -1;
    if (!album || shown < 0 || shown >= album->PhotoCount())
        return;
    TPhoto* photo = album->Photos[shown].get();
    const std::optional<TPhotoFields> fields =
        Dialogs->EditPhoto({photo->Name, photo->Description, photo->FileName});
    if (!fields)
        return;
    photo->SetName(fields->name);
    photo->SetDescription(fields->description);
    photo->SetFileName(fields->file);
}

void TfrmMain::btnDeletePhotoClick() {
    TAlbum* album = ShownAlbum();
    if (!album)
        return;
    // Example: selected rows 1 and 3 are deleted as 3, then 1. Deleting 1 first would move the
    // photo at 3 to row 2.
    const QList<int> selected = lstPhotos->SelectedRows();
    if (ShowEnquire(QStringLiteral("Do you want delete the ") + QString::number(selected.size()) +
                        QStringLiteral(" selected photo?"),
                    2, EnquireIconQuestion) == AnswerYes) {
        // From the last to the first, so no deletion shifts one still to come.
        for (auto it = selected.rbegin(); it != selected.rend(); ++it)
            album->DeletePhoto(*it);
    }
    FocusList();
}

// Moves the selected photos into a block starting one place before the first of them, keeping
// their order. Example: rows 2 and 4 end at rows 1 and 2. When row 0 is selected, the block starts
// at 0, so rows 0 and 3 end at 0 and 1.
void TfrmMain::btnMoveLeftClick() {
    TAlbum* album = ShownAlbum();
    const QList<int> selected = lstPhotos->SelectedRows();
    if (album && !selected.isEmpty()) {
        int target = selected.first() == 0 ? 0 : selected.first() - 1;
        for (int from : selected) {
            album->MovePhoto(from, target);
            ++target;
        }
    }
    FocusList();
}

// Mirrors the left move, working back from the last selected photo. Example: with 6 photos, rows 1
// and 3 end at rows 3 and 4. When the last photo is selected, the block ends at the last row.
void TfrmMain::btnMoveRightClick() {
    TAlbum* album = ShownAlbum();
    const QList<int> selected = lstPhotos->SelectedRows();
    if (album && !selected.isEmpty()) {
        const int last = selected.last();
        int target = last == album->PhotoCount() - 1 ? last : last + 1;
        for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
            album->MovePhoto(*it, target);
            --target;
        }
    }
    FocusList();
}

// After selecting or clearing everything, the change is reported to PhotoList and the counts
// directly.
void TfrmMain::btnSelectAllClick() {
    lstPhotos->selectAll();
    FocusList();
    PhotoList->SelectionChanged();
    UpdatePhotoCounts();
}

void TfrmMain::btnDeselectAllClick() {
    lstPhotos->clearSelection();
    FocusList();
    PhotoList->SelectionChanged();
    UpdatePhotoCounts();
}

// Scrolls the strip so the current thumbnail sits in the middle. With no current thumbnail, only
// the focus moves.
void TfrmMain::btnShowSelectedClick() {
    const QModelIndex current = lstPhotos->currentIndex();
    if (current.isValid())
        lstPhotos->scrollTo(current, QAbstractItemView::PositionAtCenter);
    FocusList();
}

// ---------------------------------------------------------------------------------------
// Mouse, keyboard and closing

QRect TfrmMain::AlbumWheelArea() const {
    // The rectangle in screen coordinates runs from the top scroll bar's top-left corner to the
    // bottom scroll bar's bottom-right corner, so it spans the album list between them.
    const QPoint topLeft = palListTopBar->mapToGlobal(QPoint(0, 0));
    const QPoint bottomRight =
        palListBottomBar->mapToGlobal(QPoint(palListBottomBar->width() - 1, palListBottomBar->height() - 1));
    return QRect(topLeft, bottomRight);
}

// Scrolls the album list when the wheel is over it. A positive delta (wheel turned away from the
// user) scrolls back, and a negative one scrolls next. It returns true and consumes the event even
// for a zero vertical delta, such as a horizontal wheel, which scrolls nothing.
bool TfrmMain::FormMouseWheel(const QPoint& globalPos, int delta) {
    if (!AlbumList || !AlbumWheelArea().contains(globalPos))
        return false;
    if (delta > 0)
        AlbumList->ScrollBack();
    else if (delta < 0)
        AlbumList->ScrollNext();
    return true;
}

// Only wheel events in widgets of this window are considered, so dialogs scroll normally. A wheel
// over the album list is consumed here whatever child lies under the pointer, and all other events
// continue as usual.
bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (FormMouseWheel(wheel->globalPosition().toPoint(), wheel->angleDelta().y())) {
            wheel->accept();
            return true;
        }
        return false;
    }
    // The status bar explains the first step to a new user (this filter sees every
    // object's events, the New button's among them).
    if (watched == btnNewAlbum && StatusBar) {
        if (event->type() == QEvent::Enter)
            StatusBar->ShowNote(QStringLiteral("Create a new album."));
        else if (event->type() == QEvent::Leave)
            StatusBar->RestoreNote();
    }
    return QMainWindow::eventFilter(watched, event);
}

// Asks only when the work list reports unsaved changes; Yes means close and lose them.
bool TfrmMain::FormCloseQuery() {
    if (!WorkList || !WorkList->IsModified())
        return true;
    return ShowEnquire(QStringLiteral("Do you want abort the modification?"), 2, EnquireIconQuestion) ==
           AnswerYes;
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery()) {
        // Pending decode jobs are cancelled before the close is accepted, so none of them
        // completes for a window that is going away.
        Pictures->CancelPending();
        event->accept();
    } else {
        event->ignore();
    }
}
