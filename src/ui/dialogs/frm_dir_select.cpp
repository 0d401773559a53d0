/*
 * Lets the user pick a folder from a tree of the file system or type a path, and offers to create
 * a typed folder that does not exist. Picking in the tree writes the folder into the path box, and
 * OK checks only that box's text. Callers may call SetTitle, SetInfo and SetFolder before Execute
 * and then read Folder. Folder is set only on OK, or by SetFolder when given an existing path.
 */
#include "ui/dialogs/frm_dir_select.h"
#include "app/paths.h"
#include "ui/widgets/dialog_layout.h"
#include "ui/widgets/frm_enquire.h"
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

namespace {
// The file that stands where the path or one of its parents would be a folder; "" when
// there is none (the path can be a folder, or be made one).
QString FileInTheWay(const QString& path) {
    // Walks up from the path to its first existing ancestor. For "/a/b.txt/c" where /a/b.txt is a
    // file, "/a/b.txt/c" does not exist but its parent does and is no folder, so "/a/b.txt" is
    // returned.
    QString at = QDir::cleanPath(QDir::fromNativeSeparators(path));
    while (!at.isEmpty()) {
        const QFileInfo info(at);
        if (info.exists())
            return info.isDir() ? QString() : at;
        const QString up = info.path();
        // At a root, path() returns the path itself, so the walk stops there instead of looping.
        if (up == at)
            break;
        at = up;
    }
    return QString();
}
} // namespace

TfrmDirSelect::TfrmDirSelect(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDirSelect"));
    setModal(true);
    setFixedSize(420, 470);
    SetTitle(QString());

    labInfo = new QLabel(this);
    labInfo->setObjectName(QStringLiteral("labInfo"));
    labInfo->setGeometry(14, 10, 392, 34);
    labInfo->setWordWrap(true);

    model_ = new QFileSystemModel(this);
    // Only folders and drives are listed, with no . or .. entries.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setReadOnly(true); // folders are picked here, never renamed
    model_->setRootPath(QStringLiteral("/"));

    trePath = new QTreeView(this);
    trePath->setObjectName(QStringLiteral("trePath"));
    trePath->setGeometry(14, 48, 392, 318);
    trePath->setModel(model_);
    trePath->setHeaderHidden(true);
    // Only the name column shows; every other column of the model is hidden.
    for (int column = 1; column < model_->columnCount(); ++column)
        trePath->hideColumn(column);
    trePath->setEditTriggers(QAbstractItemView::NoEditTriggers);
    trePath->setSelectionMode(QAbstractItemView::SingleSelection);
    KeepCurrentInView(trePath, model_);
    // Every move in the tree rewrites the path box, replacing anything the user typed.
    connect(trePath->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { trePathChange(); });

    auto* labPath = new QLabel(QStringLiteral("Path:"), this);
    edtPath = new QLineEdit(this);
    edtPath->setObjectName(QStringLiteral("edtPath"));
    edtPath->setGeometry(60, 378, 346, 26);
    PlaceLabelLeftOf(labPath, edtPath);

    btnOK = MakeDialogButton(QStringLiteral("OK"), this, 222, 424);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = MakeDialogButton(QStringLiteral("Cancel"), this, 318, 424);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, &TfrmDirSelect::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmDirSelect::btnCancelClick);
    // Enter in the path field reaches OK through the default button, and only that way.
}

TfrmDirSelect::~TfrmDirSelect() = default;

void TfrmDirSelect::SetTitle(const QString& title) {
    setWindowTitle(title.isEmpty() ? QStringLiteral("Please Select a Folder") : title);
}

void TfrmDirSelect::SetInfo(const QString& info) {
    labInfo->setText(info);
}

void TfrmDirSelect::SetFolder(const QString& path) {
    // Folder keeps only an existing path. The box gets the text either way, so a missing folder
    // can still be confirmed and created through OK.
    if (!path.isEmpty() && FolderExists(path)) {
        Folder = path;
        const QModelIndex index = model_->index(QDir::cleanPath(QDir::fromNativeSeparators(path)));
        if (index.isValid()) {
            // Opens every ancestor so the selected folder can be seen.
            for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
                trePath->expand(up); // each branch loads as it opens
            trePath->setCurrentIndex(index);
            FollowCurrent(trePath);
        }
    } else {
        Folder.clear();
    }
    edtPath->setText(path);
}

bool TfrmDirSelect::Execute() {
    exec();
    return Accepted;
}

void TfrmDirSelect::FormShow() {
    CentreOnDesktop(this);
    FollowCurrent(trePath);
    edtPath->setFocus();
    edtPath->selectAll();
    // Cleared on every showing, so only an OK during this showing makes Execute answer true.
    Accepted = false;
}

void TfrmDirSelect::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

QString TfrmDirSelect::TreeFolder() const {
    const QModelIndex index = trePath->currentIndex();
    if (!index.isValid())
        return QString();
    const QString path = model_->filePath(index);
    // A tree entry that is not an existing folder gives an empty path, which clears the box.
    return FolderExists(path) ? path : QString();
}

void TfrmDirSelect::trePathChange() {
    edtPath->setText(TreeFolder());
}

void TfrmDirSelect::btnOKClick() {
    const QString text = edtPath->text();
    if (text.isEmpty()) {
        ShowEnquire(QStringLiteral("The path must entered."), 1, 0);
        return;
    }
    // For a missing folder the steps run in order: refuse when a file blocks the path, then ask,
    // then create.
    if (!FolderExists(text)) {
        // A file is no folder, and none can be made where it is: say so instead of
        // offering to create one.
        const QString file = FileInTheWay(text);
        if (!file.isEmpty()) {
            // The file is the path itself when it equals the cleaned text, as when "/a/b.txt" is
            // typed; otherwise it is a parent, as with "/a/b.txt/c".
            ShowEnquire(file == QDir::cleanPath(QDir::fromNativeSeparators(text))
                            ? QStringLiteral("The path: ") + text +
                                  QStringLiteral(" is a file, not a folder.")
                            : QStringLiteral("The path: ") + text + QStringLiteral(" can not be a folder: ") +
                                  file + QStringLiteral(" is a file."),
                        1, 0);
            return;
        }
        const int answer = ShowEnquire(QStringLiteral("The folder: ") + text +
                                           QStringLiteral(" does not existed. Do you want create it now?"),
                                       2, 2);
        // Any answer but yes leaves the dialog open with Accepted false.
        if (answer != AnswerYes)
            return;
        // If the folders cannot be created, the dialog stays open so another path can be tried.
        if (!ForceFolders(text)) {
            ShowEnquire(QStringLiteral("Invalid directory: \r\n") + text, 1, 0);
            return;
        }
    }
    // Folder is taken from the typed text through JoinPath, not from the tree. This line is
    // reached only when the folder already existed or was just created.
    Folder = JoinPath(text, QString());
    Accepted = true;
    accept();
}

void TfrmDirSelect::btnCancelClick() {
    reject();
}
