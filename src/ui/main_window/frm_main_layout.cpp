/*
 * Builds the main window's widgets in code and connects their clicks to TfrmMain commands.
 * BuildToolbar fills the top toolbar. BuildWorkArea creates palAlbumArea and palPhotoArea and then
 * calls BuildAlbumArea and BuildPhotoArea, which lay out inside those two widgets, so that order
 * is required. BuildStatusBar sets up the information labels. Every button is a TImageButton whose
 * look is painted by a lambda that forwards to PaintToolButton or PaintBarButton with a fixed
 * symbol, and many widgets get object names that a style sheet can select.
 */
#include "model/album.h"
#include "ui/main_window/album_list.h"
#include "ui/widgets/artwork.h"
#include "ui/main_window/frm_main.h"
#include "ui/widgets/image_button.h"
#include "ui/main_window/photo_list.h"
#include "ui/main_window/photo_list_view.h"
#include "ui/main_window/picture_preview.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Makes a named strip widget. WA_StyledBackground lets a style-sheet background paint on a plain
// QWidget. A height of 0 leaves the height free, which the album strip uses because it fixes its
// width instead.
QWidget* Bar(QWidget* parent, const char* name, int height) {
    auto* bar = new QWidget(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setAttribute(Qt::WA_StyledBackground);
    if (height > 0)
        bar->setFixedHeight(height);
    return bar;
}
} // namespace

// ---------------------------------------------------------------------------------------
// Layout

TImageButton* TfrmMain::AddToolButton(const char* name, const QString& hint, int symbol) {
    // The symbol arrives as an int and is cast back to ToolSymbol. It is captured by value, so
    // each button keeps painting its own symbol.
    const auto tool = static_cast<ToolSymbol>(symbol);
    auto* button = new TImageButton([tool](QPainter& p, const QRect& r, ButtonLook look,
                                           const QString&) { PaintToolButton(p, r, look, tool); },
                                    tlbMain);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setFixedSize(32, 32);
    // Tool buttons never take keyboard focus, so clicking them leaves focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    tlbMain->addWidget(button);
    return button;
}

// Calls that leave out side get the size given by the declaration's default. The pointing-hand
// cursor marks these bar buttons as clickable.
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
    // The toolbar is fixed at 40 pixels, cannot be moved or floated, and shows no right-click
    // menu.
    tlbMain = new QToolBar(this);
    tlbMain->setObjectName(QStringLiteral("tlbMain"));
    tlbMain->setMovable(false);
    tlbMain->setFloatable(false);
    tlbMain->setFixedHeight(40);
    tlbMain->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, tlbMain);

    // The order of these calls is the left-to-right order of the buttons, with the separators
    // splitting them into groups.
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
    btnPlaySlideshow =
        AddToolButton("btnPlaySlideshow", QStringLiteral("Play Slideshow"), int(ToolSymbol::Play));
    btnOptions = AddToolButton("btnOptions", QStringLiteral("Options"), int(ToolSymbol::Options));
    tlbMain->addSeparator();
    btnHelp = AddToolButton("btnHelp", QStringLiteral("Help"), int(ToolSymbol::Help));

    // The end piece stays at the right edge however wide the toolbar grows.
    auto* spring = new QWidget(tlbMain);
    spring->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The spacer only takes up width and lets clicks pass through it.
    spring->setAttribute(Qt::WA_TransparentForMouseEvents);
    tlbMain->addWidget(spring);
    // btnS3 is a 10-pixel end piece with no behaviour attached.
    btnS3 = new QWidget(tlbMain);
    btnS3->setObjectName(QStringLiteral("btnS3"));
    btnS3->setFixedWidth(10);
    tlbMain->addWidget(btnS3);

    // Commands that act on an album are wrapped in lambdas so that SelectedAlbum is read at click
    // time. Each of those commands returns early on a null album.
    connect(btnNewAlbum, &QAbstractButton::clicked, this, &TfrmMain::btnNewAlbumClick);
    connect(btnOpenAlbum, &QAbstractButton::clicked, this, &TfrmMain::btnOpenAlbumClick);
    connect(btnSaveAlbum, &QAbstractButton::clicked, this, [this] { SaveAlbum(SelectedAlbum()); });
    connect(btnSaveAlbumAs, &QAbstractButton::clicked, this, [this] { SaveAlbumAs(SelectedAlbum()); });
    connect(btnDeleteAlbum, &QAbstractButton::clicked, this, [this] { DeleteAlbum(SelectedAlbum()); });
    connect(btnProperty, &QAbstractButton::clicked, this, [this] { AlbumProperties(SelectedAlbum()); });
    connect(btnExprot, &QAbstractButton::clicked, this, &TfrmMain::btnExprotClick);
    connect(btnPlaySlideshow, &QAbstractButton::clicked, this, [this] { PlaySlideshow(SelectedAlbum()); });
    connect(btnOptions, &QAbstractButton::clicked, this, &TfrmMain::btnOptionsClick);
    connect(btnHelp, &QAbstractButton::clicked, this, &TfrmMain::btnHelpClick);
}

void TfrmMain::BuildWorkArea() {
    auto* work = new QWidget(this);
    work->setObjectName(QStringLiteral("palWork"));
    auto* row = new QHBoxLayout(work);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    palAlbumArea = new QWidget(work);
    palAlbumArea->setObjectName(QStringLiteral("palAlbumArea"));
    // The album column is fixed at 200 pixels, and the photo area's stretch factor of 1 gives it
    // all the remaining width.
    palAlbumArea->setFixedWidth(200);
    palAlbumArea->setAttribute(Qt::WA_StyledBackground);
    palPhotoArea = new QWidget(work);
    palPhotoArea->setObjectName(QStringLiteral("palPhotoArea"));
    palPhotoArea->setAttribute(Qt::WA_StyledBackground);
    row->addWidget(palAlbumArea);
    row->addWidget(palPhotoArea, 1);
    setCentralWidget(work);
    // Both builders add layouts to palAlbumArea and palPhotoArea, so these must already exist.
    BuildAlbumArea();
    BuildPhotoArea();
}

void TfrmMain::BuildAlbumArea() {
    auto* column = new QVBoxLayout(palAlbumArea);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // A 34-pixel bar holding the combo box of open albums, with margins of 6 and 5 pixels around
    // it.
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
    // Bar was given height 0, so only the width is fixed here.
    strip->setFixedWidth(34);
    auto* stripColumn = new QVBoxLayout(strip);
    stripColumn->setContentsMargins(4, 6, 4, 6);
    stripColumn->setSpacing(6);
    btnShowSelect = MakeBarButton(strip, "btnShowSelect", QStringLiteral("Move to Selected Album"),
                                  BarSymbol::ShowSelect);
    btnSortAlbum = MakeBarButton(strip, "btnSortAlbum", QStringLiteral("Sort"), BarSymbol::Sort);
    stripColumn->addWidget(btnShowSelect);
    stripColumn->addWidget(btnSortAlbum);
    // The stretch keeps the two strip buttons at the top.
    stripColumn->addStretch(1);
    bodyRow->addWidget(strip);

    auto* list = new QWidget(body);
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    // The top and bottom bars are 24 pixels high. Their 22-pixel buttons are centred by stretches
    // on both sides. Their outer corners also bound AlbumWheelArea, the region where the mouse
    // wheel scrolls the album list.
    palListTopBar = Bar(list, "palListTopBar", 24);
    auto* topRow = new QHBoxLayout(palListTopBar);
    topRow->setContentsMargins(4, 1, 4, 1);
    topRow->setSpacing(4);
    btnListTop =
        MakeBarButton(palListTopBar, "btnListTop", QStringLiteral("Move to Top"), BarSymbol::ListTop, 22);
    btnListBack =
        MakeBarButton(palListTopBar, "btnListBack", QStringLiteral("Move Back"), BarSymbol::ListBack, 22);
    topRow->addStretch(1);
    topRow->addWidget(btnListTop);
    topRow->addWidget(btnListBack);
    topRow->addStretch(1);
    // palAL sits between the two bars and takes all remaining height through its stretch factor of
    // 1. This code adds no children to it.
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

void TfrmMain::BuildPhotoArea() {
    auto* column = new QVBoxLayout(palPhotoArea);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // A 34-pixel bar above the picture with the turn and adjust buttons, the photo name field,
    // which stretches, the photo property button and the fit check box.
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
    // It is checked before the toggled connection below is made, so this line triggers no SetFit
    // call.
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
    // The preview is handed Pictures when it is created, and it becomes the scroll area's only
    // widget.
    imgPhoto = new TPicturePreview(Pictures, scrPhoto);
    imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
    scrPhoto->setWidget(imgPhoto);
    // With a resizable widget, the scroll area sizes imgPhoto to its viewport.
    scrPhoto->setWidgetResizable(true);
    column->addWidget(scrPhoto, 1);

    QWidget* lower = Bar(palPhotoArea, "palThumbBar", 32);
    auto* lowerRow = new QHBoxLayout(lower);
    lowerRow->setContentsMargins(6, 3, 6, 3);
    lowerRow->setSpacing(4);
    // A second pair of turn buttons for the thumbnail bar. Unlike the upper pair, which turns the
    // shown photo, these act on the selected photos.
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
    // The lower photo area is 156 pixels: the 32-pixel bar and a 124-pixel strip whose
    // thin scroll bar leaves a whole card's height above it.
    lstPhotos->setStyleSheet(QStringLiteral("QScrollBar:horizontal { height: 6px; }"));
    // 156 minus the 32-pixel bar leaves 124 pixels for the thumbnail strip.
    lstPhotos->setFixedHeight(156 - 32);
    column->addWidget(lstPhotos);

    // 0 and 1 are the two turn directions. The upper buttons call RotateShownPhoto and the lower
    // ones call RotateSelectedPhotos.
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
    // Adding photos needs a shown album; a ShownAlbum of -1 means none is shown.
    connect(btnAddPhoto, &QAbstractButton::clicked, this, [this] {
        if (PhotoList && PhotoList->ShownAlbum >= 0)
            AddPhotos(PhotoList->ShownAlbum);
    });
    // textEdited is not emitted for setText, so only typing renames the photo. The index is
    // checked against PhotoCount before Photos is indexed.
    connect(edtPhotoName, &QLineEdit::textEdited, this, [this](const QString& text) {
        TAlbum* album = ShownAlbum();
        if (album && PhotoList->ShownPhoto >= 0 && PhotoList->ShownPhoto < album->PhotoCount())
            album->Photos[PhotoList->ShownPhoto]->SetName(text);
    });
    connect(chkStretch, &QCheckBox::toggled, this, [this](bool fit) { imgPhoto->SetFit(fit); });
    // The double-click shortcuts follow the enabled state of the matching button, so they work
    // only when that button would.
    connect(lstPhotos, &QAbstractItemView::doubleClicked, this, [this] {
        if (btnAdjust->isEnabled())
            AdjustPhoto();
    });
    connect(imgPhoto, &TPicturePreview::DoubleClicked, this, [this] {
        if (btnPhotoProperty->isEnabled())
            PhotoProperties();
    });
    // Files dropped on the thumbnail list are added to the shown album, and they are ignored when
    // no album is shown.
    connect(lstPhotos, &TPhotoListView::FilesDropped, this, [this](const QStringList& files) {
        if (PhotoList && PhotoList->ShownAlbum >= 0)
            AddPhotos(PhotoList->ShownAlbum, files);
    });
    // Each album-list button checks AlbumList first and then forwards the click to the matching
    // scroll call.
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

void TfrmMain::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("stbMain"));
    // A 25-pixel status bar with a size grip, holding labInf1, a sunken vertical separator and
    // labInf2.
    bar->setFixedHeight(25);
    bar->setSizeGripEnabled(true);
    labInf1 = new QLabel(bar);
    labInf1->setObjectName(QStringLiteral("labInf1"));
    labInf1->setTextFormat(Qt::PlainText);
    btnInfS = new QFrame(bar);
    btnInfS->setObjectName(QStringLiteral("btnInfS"));
    btnInfS->setFrameShape(QFrame::VLine);
    btnInfS->setFrameShadow(QFrame::Sunken);
    labInf2 = new QLabel(bar);
    labInf2->setObjectName(QStringLiteral("labInf2"));
    labInf2->setTextFormat(Qt::PlainText);
    // labInf2 keeps at least 20 pixels even when its text is cut.
    labInf2->setMinimumWidth(20);
    // The long photo text may be cut, never widen the window.
    labInf2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(labInf1);
    bar->addWidget(btnInfS);
    // labInf2 takes the remaining width. It and the separator start hidden, so at first only
    // labInf1 is visible.
    bar->addWidget(labInf2, 1);
    btnInfS->hide();
    labInf2->hide();
}
