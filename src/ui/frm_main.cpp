#include "ui/frm_main.h"
#include "app/constants.h"
#include "app/options.h"
#include "app/paths.h"
#include "ui/artwork.h"
#include "ui/folder_check.h"
#include "ui/frm_enquire.h"
#include "ui/frm_init.h"
#include "ui/image_button.h"
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <cstdio>

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(ProductName + QLatin1Char(' ') + ProductVersion);
    setMinimumSize(400, 300);
    resize(690, 508);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    BuildToolbar();
    BuildWorkArea();
    BuildStatusBar();

    // The skin dresses every window of the program, the dialogs included.
    const QString skin = LoadSkin();
    if (!skin.isEmpty())
        qApp->setStyleSheet(skin);
}

TfrmMain::~TfrmMain() = default;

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

QString TfrmMain::WelcomeLine() {
    return QStringLiteral("Welcome to use ") + ProductName + QLatin1Char(' ') + ProductVersion +
           QStringLiteral(".  Copyright (C) ") + MakerName + QStringLiteral(" All rights reserved.");
}

TImageButton* TfrmMain::AddToolButton(const char* name, const QString& hint, int symbol) {
    const auto tool = static_cast<ToolSymbol>(symbol);
    auto* button = new TImageButton([tool](QPainter& p, const QRect& r, ButtonLook look,
                                           const QString&) { PaintToolButton(p, r, look, tool); },
                                    tlbMain);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setFixedSize(36, 36);
    button->setFocusPolicy(Qt::NoFocus);
    tlbMain->addWidget(button);
    return button;
}

void TfrmMain::BuildToolbar() {
    tlbMain = new QToolBar(this);
    tlbMain->setObjectName(QStringLiteral("tlbMain"));
    tlbMain->setMovable(false);
    tlbMain->setFloatable(false);
    tlbMain->setFixedHeight(40);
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
    btnS3 = new QWidget(tlbMain);
    btnS3->setObjectName(QStringLiteral("btnS3"));
    btnS3->setFixedWidth(10);
    tlbMain->addWidget(btnS3);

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
    palAlbumArea->setFixedWidth(200);
    palAlbumArea->setAttribute(Qt::WA_StyledBackground);
    palPhotoArea = new QWidget(work);
    palPhotoArea->setObjectName(QStringLiteral("palPhotoArea"));
    palPhotoArea->setAttribute(Qt::WA_StyledBackground);
    row->addWidget(palAlbumArea);
    row->addWidget(palPhotoArea, 1);
    setCentralWidget(work);
}

void TfrmMain::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("stbMain"));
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
    labInf2->setMinimumWidth(20);
    bar->addWidget(labInf1);
    bar->addWidget(btnInfS);
    bar->addWidget(labInf2, 1);
    btnInfS->hide();
    labInf2->hide();
}

void TfrmMain::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    if (!firstPaint_)
        return;
    firstPaint_ = false;
    // The start-up shows modal windows; it runs just after this paint, not inside it.
    QMetaObject::invokeMethod(this, &TfrmMain::FormFirstPaint, Qt::QueuedConnection);
}

void TfrmMain::FormFirstPaint() {
    for (TImageButton* button : {btnSaveAlbum, btnSaveAlbumAs, btnDeleteAlbum, btnProperty, btnExprot})
        button->setEnabled(false);

    Options = std::make_unique<TOptions>();

    labInf1->setText(WelcomeLine());
    labInf1->show();
    btnInfS->hide();
    labInf2->hide();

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

    startedUp_ = true;
    emit FirstPaintDone();
}

void TfrmMain::ShowOptionsDialog(const QStringList& missingFolders) {
    // Until the options dialog joins the program, the user at least learns which
    // folders are missing; the dialog will open here for them to be corrected.
    if (missingFolders.isEmpty())
        return;
    ShowEnquire(QStringLiteral("These folders of the options do not exist:\n") + missingFolders.join('\n'), 0,
                EnquireIconInformation);
}

void TfrmMain::btnHelpClick() {
    OpenWithShell(JoinPath(GetProgramFolder(), HelpFileName));
}
