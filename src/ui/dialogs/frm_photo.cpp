/*
 * Lets the user browse folders and pick picture files. A read-only QFileSystemModel that shows
 * folders only drives the tree. Each change of the tree's current index records the folder being
 * left for Back, stores the new one in selected_, refills the thumbnail model with that folder's
 * pictures and rebuilds the path box from the folder and its ancestors. SelectFolder, the path
 * box, Back and Up all work by moving the tree's current index, so they share that one path. Add
 * copies the selected rows into SelectedFiles and sets Accepted; FormShow clears both and
 * refreshes the list on each showing.
 */
#include "ui/dialogs/frm_photo.h"
#include "app/paths.h"
#include "ui/widgets/dialog_layout.h"
#include "ui/main_window/thumbnail_delegate.h"
#include "ui/main_window/thumbnail_model.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

namespace {
// The top of the tree; Up is disabled here and btnUpClick does nothing.
const QString kRoot = QStringLiteral("/");

// The extensions the picture reader knows, lower case.
const QStringList& PictureExtensions() {
    // Built once, on first call, from the formats the Qt image reader reports plus three common
    // extra spellings, lower-cased and without duplicates, so FillList can compare lower-cased
    // suffixes directly.
    static const QStringList extensions = [] {
        QStringList out;
        for (const QByteArray& format : QImageReader::supportedImageFormats())
            out.append(QString::fromLatin1(format).toLower());
        out.append(QStringLiteral("jpg"));
        out.append(QStringLiteral("jpe"));
        out.append(QStringLiteral("tif"));
        out.removeDuplicates();
        return out;
    }();
    return extensions;
}

// The Pictures folder when it is known and exists as a folder, the home folder otherwise.
QString StartFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QDir::homePath();
}
} // namespace

TfrmPhoto::TfrmPhoto(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPhoto"));
    setModal(true);
    resize(780, 520);
    setMinimumSize(600, 400);
    setWindowTitle(QStringLiteral("Select a Photo"));

    auto* labPath = new QLabel(QStringLiteral("Current Path:"), this);
    labPath->setObjectName(QStringLiteral("labPath"));
    cbbPath = new QComboBox(this);
    cbbPath->setObjectName(QStringLiteral("cbbPath"));
    cbbPath->setEditable(true);
    cbbPath->setInsertPolicy(QComboBox::NoInsert);
    btnBack = new QToolButton(this);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnBack->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    btnBack->setToolTip(QStringLiteral("Back"));
    btnUp = new QToolButton(this);
    btnUp->setObjectName(QStringLiteral("btnUp"));
    btnUp->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    btnUp->setToolTip(QStringLiteral("Up one level"));

    tree_ = new QFileSystemModel(this);
    // Folders and drives only, without "." and "..": files never appear in the tree and are listed
    // by FillList instead.
    tree_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    tree_->setReadOnly(true); // folders are browsed here, never renamed
    tree_->setRootPath(kRoot);
    trePath = new QTreeView(this);
    trePath->setObjectName(QStringLiteral("trePath"));
    trePath->setModel(tree_);
    trePath->setHeaderHidden(true);
    // Only the name column stays visible; the other columns of the file-system model are hidden.
    for (int column = 1; column < tree_->columnCount(); ++column)
        trePath->hideColumn(column);
    trePath->setEditTriggers(QAbstractItemView::NoEditTriggers);

    thumbs_ = new TThumbnailModel(this);
    lstPhoto = new QListView(this);
    lstPhoto->setObjectName(QStringLiteral("lstPhoto"));
    lstPhoto->setModel(thumbs_);
    lstPhoto->setViewMode(QListView::IconMode);
    lstPhoto->setMovement(QListView::Static);
    lstPhoto->setResizeMode(QListView::Adjust);
    lstPhoto->setUniformItemSizes(true);
    lstPhoto->setIconSize(QSize(96, 96));
    lstPhoto->setWordWrap(false);
    lstPhoto->setTextElideMode(Qt::ElideMiddle);
    lstPhoto->setSelectionRectVisible(true);
    lstPhoto->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstPhoto->setStyleSheet(QStringLiteral("QListView#lstPhoto { background: #ffffff; }"));
    // Cells of one size from the start: a thumbnail still loading and one of any shape
    // take the same room, with the name on the same line.
    delegate_ = new TThumbnailDelegate(96, lstPhoto);
    lstPhoto->setItemDelegate(delegate_);
    lstPhoto->setGridSize(delegate_->CellSize(lstPhoto->fontMetrics()));
    // The thumbnail model gets the screen's pixel ratio along with the cell size.
    thumbs_->SetThumbnailSize(96, devicePixelRatioF());

    btnSelectAll = new QPushButton(QStringLiteral("Select All"), this);
    btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    btnAdd = new QPushButton(QStringLiteral("Add"), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Only Add stays auto-default, so Enter in the list presses Add; Enter in the path box is
    // taken by the event filter first.
    for (QPushButton* button : {btnSelectAll, btnAdd, btnCancel})
        button->setAutoDefault(false);
    btnAdd->setAutoDefault(true);

    // Placement follows the window's size: tree on the left, thumbnails filling the rest.
    labPath->adjustSize();
    // For example, at 780 by 520 the tree is 220 by 416 at (12, 48) and the list 528 by 416 at
    // (240, 48). The visible count is columns times rows plus one, which also covers a partly
    // shown row: a 120 by 130 grid in a 526 by 414 inside gives 4 times (3 + 1), so 16 thumbnails.
    auto place = [this, labPath] {
        const int w = width(), h = height();
        labPath->move(12, 16);
        cbbPath->setGeometry(12 + labPath->width() + 8, 12, w - labPath->width() - 100, 26);
        btnBack->setGeometry(w - 74, 12, 28, 26);
        btnUp->setGeometry(w - 42, 12, 28, 26);
        trePath->setGeometry(12, 48, 220, h - 104);
        lstPhoto->setGeometry(240, 48, w - 252, h - 104);
        btnSelectAll->setGeometry(12, h - 44, 96, 28);
        btnAdd->setGeometry(w - 204, h - 44, 92, 28);
        btnCancel->setGeometry(w - 104, h - 44, 92, 28);
        const QSize grid = lstPhoto->gridSize();
        // The list's inside, known as soon as it is placed (its viewport follows later).
        const QSize area = lstPhoto->contentsRect().size();
        thumbs_->SetVisibleCount(std::max(1, area.width() / grid.width()) *
                                 (std::max(1, area.height() / grid.height()) + 1));
    };
    // Kept so resizeEvent can run the same placement again.
    place_ = place;
    place();

    KeepCurrentInView(trePath, tree_);
    // trePathChanging must see the old selected_ before it is overwritten. An invalid current
    // index leaves selected_ empty, which empties the list and the path box.
    connect(trePath->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                const QString leaving = selected_;
                trePathChanging(leaving);
                selected_ = current.isValid() ? tree_->filePath(current) : QString();
                trePathChange();
            });
    connect(btnBack, &QToolButton::clicked, this, &TfrmPhoto::btnBackClick);
    connect(btnUp, &QToolButton::clicked, this, &TfrmPhoto::btnUpClick);
    connect(btnSelectAll, &QPushButton::clicked, this, &TfrmPhoto::btnSelectAllClick);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmPhoto::btnAddClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmPhoto::btnCancelClick);
    connect(lstPhoto, &QListView::doubleClicked, this, &TfrmPhoto::btnAddClick);
    // Picking one of the listed ancestors moves the tree there; text that is no longer a folder is
    // replaced by the folder shown now.
    connect(cbbPath, &QComboBox::textActivated, this, [this](const QString& text) {
        if (FolderExists(text))
            SelectFolder(text);
        else
            cbbPath->setEditText(selected_);
    });
    // Enter in the path box is the user's way to a typed folder; it never reaches the
    // dialog's default button. The keys of an editable combo box arrive at the box itself
    // (its line edit hands the focus to it) and the box passes them to the line edit
    // directly, past any filter there: the filter sits on the box.
    cbbPath->installEventFilter(this);

    // FormCreate: nothing recorded yet, Back and Up off, the list from the start folder.
    History.clear();
    // Back and Up start off; the first SelectFolder has no folder to leave, so it records nothing,
    // but it fills the list and sets Up through the tree's change signal.
    btnBack->setEnabled(false);
    btnUp->setEnabled(false);
    RecordHistory = true;
    // AlbumName is still empty here, so the title reads "Add Photo - " until a caller calls
    // SetMultiSelect again after setting it.
    SetMultiSelect(true);
    SelectFolder(StartFolder());
}

TfrmPhoto::~TfrmPhoto() = default;

bool TfrmPhoto::eventFilter(QObject* watched, QEvent* event) {
    // Only Return and Enter on the box are consumed; every other key passes on unchanged.
    if (watched == cbbPath && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cbbPathEnter();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmPhoto::cbbPathEnter() {
    // For example, "~/pics" becomes the home folder plus "/pics", and "sub" while "/home/a" is
    // shown becomes "/home/a/sub"; a relative path with no folder shown, or an empty one, falls
    // through to the refusal.
    QString typed = cbbPath->currentText().trimmed();
    if (typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/")))
        typed = QDir::homePath() + typed.mid(1);
    else if (!typed.isEmpty() && QDir::isRelativePath(typed) && !selected_.isEmpty())
        typed = QDir(selected_).absoluteFilePath(typed); // from the folder shown now
    if (!typed.isEmpty() && FolderExists(typed)) {
        SelectFolder(typed);
        return;
    }
    // Not a folder: the text stays for the user to mend, marked so it shows it was refused.
    cbbPath->lineEdit()->selectAll();
    QApplication::beep();
}

void TfrmPhoto::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // place_ is empty until the constructor stores it, so a resize arriving earlier is skipped.
    if (place_)
        place_();
}

void TfrmPhoto::SetMultiSelect(bool multi) {
    lstPhoto->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection
                                     : QAbstractItemView::SingleSelection);
    btnSelectAll->setEnabled(multi);
    if (multi) {
        setWindowTitle(QStringLiteral("Add Photo - ") + AlbumName);
        btnAdd->setText(QStringLiteral("Add"));
    } else {
        setWindowTitle(QStringLiteral("Select a Photo"));
        btnAdd->setText(QStringLiteral("OK"));
    }
}

int TfrmPhoto::FileCount() const {
    return int(SelectedFiles.size());
}

QString TfrmPhoto::FileAt(int index) const {
    // An index out of range answers an empty string.
    return SelectedFiles.value(index);
}

bool TfrmPhoto::Execute() {
    exec();
    return Accepted;
}

void TfrmPhoto::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TfrmPhoto::FormShow() {
    CentreOnDesktop(this);
    lstPhoto->setGridSize(delegate_->CellSize(lstPhoto->fontMetrics())); // the skin's font now
    FollowCurrent(trePath);
    // Cleared on every showing, so a Cancel never returns the files of an earlier run.
    SelectedFiles.clear();
    Accepted = false;
    // The folder may have changed since the last visit.
    if (!selected_.isEmpty())
        FillList(selected_);
    lstPhoto->setFocus();
}

QString TfrmPhoto::CurrentFolder() const {
    // The empty case is tested first, so JoinPath is never given an empty folder.
    return selected_.isEmpty() ? QString() : JoinPath(selected_, QString());
}

void TfrmPhoto::SelectFolder(const QString& folder) {
    // cleanPath drops "." and "..", doubled separators and a trailing separator: "/home/a/../b/"
    // becomes "/home/b".
    QString path = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    if (path.isEmpty())
        return;
    // A path the model cannot resolve, such as one that does not exist, leaves the tree and the
    // list as they are.
    const QModelIndex index = tree_->index(path);
    if (!index.isValid())
        return;
    // Every ancestor is expanded so the new current item is visible in the tree.
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        trePath->expand(up); // each branch loads as it opens
    // The change signal fires only when the index differs, so selecting the folder already shown
    // neither refills the list nor records history.
    trePath->setCurrentIndex(index);
    FollowCurrent(trePath);
}

QStringList TfrmPhoto::ListedFiles() const {
    return thumbs_->Files();
}

TThumbnailModel* TfrmPhoto::Thumbnails() const {
    return thumbs_;
}

void TfrmPhoto::trePathChanging(const QString& leaving) {
    // Only a folder that still exists is pushed, and RecordHistory is set back to true afterwards,
    // so turning it off skips exactly one change. Visiting A, then B, then A again pushes A and B,
    // so the stack can hold repeats.
    if (!leaving.isEmpty() && FolderExists(leaving) && RecordHistory) {
        History.append(leaving);
        btnBack->setEnabled(true);
    }
    RecordHistory = true;
}

void TfrmPhoto::trePathChange() {
    FillList(selected_);
    btnUp->setEnabled(!selected_.isEmpty() && selected_ != kRoot);
    // The path box lists the way up from the folder, nearest first.
    const QSignalBlocker quiet(cbbPath);
    cbbPath->clear();
    // For "/home/a/pics" the items are "/home/a/pics", "/home/a", "/home" and "/"; cdUp fails at
    // the root and ends the loop, and an empty selection adds nothing.
    for (QDir dir(selected_); !selected_.isEmpty();) {
        cbbPath->addItem(style()->standardIcon(QStyle::SP_DirIcon), dir.absolutePath());
        if (!dir.cdUp())
            break;
    }
    cbbPath->setCurrentIndex(0);
}

void TfrmPhoto::FillList(const QString& folder) {
    QStringList files;
    if (!folder.isEmpty()) {
        const QDir dir(folder);
        // Files are sorted by name, case ignored and locale-aware, and kept by lower-cased suffix,
        // so "IMG.JPG" matches "jpg".
        const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot,
                                                        QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
        const QStringList& extensions = PictureExtensions();
        for (const QFileInfo& entry : entries)
            if (extensions.contains(entry.suffix().toLower()))
                files.append(entry.absoluteFilePath());
    }
    // The model's file list is replaced as a whole, and the view goes back to the top for the new
    // folder.
    thumbs_->SetFiles(files);
    lstPhoto->scrollToTop();
}

void TfrmPhoto::btnBackClick() {
    if (History.isEmpty())
        return;
    // Off so the folder being left is not pushed back onto the stack that is being popped.
    RecordHistory = false;
    const QString folder = History.takeLast();
    SelectFolder(folder);
    RecordHistory = true; // also when the folder was already the selected one
    btnBack->setEnabled(!History.isEmpty());
    trePath->setFocus();
}

void TfrmPhoto::btnUpClick() {
    if (selected_.isEmpty() || selected_ == kRoot)
        return;
    QDir dir(selected_);
    // cdUp fails at the root, and then nothing is selected.
    if (dir.cdUp())
        SelectFolder(dir.absolutePath());
    btnUp->setEnabled(selected_ != kRoot);
    trePath->setFocus();
}

void TfrmPhoto::btnSelectAllClick() {
    lstPhoto->selectAll();
    lstPhoto->setFocus();
}

void TfrmPhoto::btnAddClick() {
    SelectedFiles.clear();
    // selectedIndexes comes in the selection model's order, which need not be list order. A double
    // click also lands here, after its item has been selected.
    for (const QModelIndex& index : lstPhoto->selectionModel()->selectedIndexes())
        SelectedFiles.append(CollapseBackslashes(thumbs_->FileAt(index.row())));
    Accepted = true;
    // With nothing selected the dialog still accepts, with SelectedFiles empty and Accepted true.
    accept();
}

void TfrmPhoto::btnCancelClick() {
    reject();
}
