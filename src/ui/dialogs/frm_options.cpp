/*
 * Edits the five folders kept in a TOptions through a fixed-size modal dialog. The constructor
 * builds a line edit, a browse button and a label for each folder from a local table, while kRows
 * ties each line edit to its TOptions field and message prefix for showing, saving and the close
 * check. FormShow copies the stored folders into the fields. Save checks every typed folder,
 * stores and saves them, then accepts. Every close passes through done, which runs FormCloseQuery
 * and keeps the dialog open while a stored folder is missing. The browse buttons share one folder
 * dialog: the given frmDirSelect, or one made on first use.
 */
#include "ui/dialogs/frm_options.h"
#include "app/constants.h"
#include "app/options.h"
#include "app/paths.h"
#include "ui/widgets/dialog_layout.h"
#include "ui/dialogs/frm_dir_select.h"
#include "ui/widgets/frm_enquire.h"
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
// One row of the dialog, in the order the checks name them.
struct Row {
    // Pointers to members let one loop serve every row: this->*field picks this dialog's line edit
    // and Options->*stored the matching stored folder.
    QLineEdit* TfrmOptions::*field;
    QString TOptions::*stored;
    const char* prefix;
};

// The checks in btnSaveClick and FormCloseQuery walk this order, so the first failing entry here
// is the one reported and focused.
const Row kRows[] = {
    {&TfrmOptions::edtAlbum, &TOptions::AlbumPath, "The Album Path: "},
    {&TfrmOptions::edtTemplet, &TOptions::TempletPath, "The Templet Path: "},
    {&TfrmOptions::edtOutput, &TOptions::OutputPath, "The Output Path: "},
    {&TfrmOptions::edtFunction, &TOptions::FunctionPath, "The Function Path: "},
    {&TfrmOptions::edtTemp, &TOptions::TempPath, "The Temp Path: "},
};
} // namespace

TfrmOptions::TfrmOptions(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setModal(true);
    setFixedSize(520, 330);
    MakeDialogHeader(this, width(), QStringLiteral("Options..."),
                     QStringLiteral("Please set the directions at follow."));

    auto* grp = new QGroupBox(QStringLiteral("Directions"), this);
    grp->setObjectName(QStringLiteral("grpDirections"));
    grp->setGeometry(14, 70, 492, 204);

    // This table is used only while building: it names the widgets, fills the member pointers and
    // gives each browse button its member-function slot.
    const struct {
        QLineEdit** field;
        QToolButton** button;
        const char* fieldName;
        const char* buttonName;
        const char* label;
        void (TfrmOptions::*browse)();
    } rows[] = {
        {&edtAlbum, &btnAlbum, "edtAlbum", "btnAlbum", "Album Direction:", &TfrmOptions::btnAlbumClick},
        {&edtTemplet, &btnTemplet, "edtTemplet", "btnTemplet",
         "Templet Direcition:", &TfrmOptions::btnTempletClick},
        {&edtOutput, &btnOutput, "edtOutput", "btnOutput", "Output Direction:", &TfrmOptions::btnOutputClick},
        {&edtFunction, &btnFunction, "edtFunction", "btnFunction",
         "Function Direction:", &TfrmOptions::btnFunctionClick},
        {&edtTemp, &btnTemp, "edtTemp", "btnTemp", "Temp Direction:", &TfrmOptions::btnTempClick},
    };
    // Rows start 30 pixels into the group and step 34, so the five tops are 30, 64, 98, 132 and
    // 166; the last row ends at 192, inside the group's 204-pixel height.
    int top = 30;
    for (const auto& row : rows) {
        auto* field = new QLineEdit(grp);
        field->setObjectName(QString::fromLatin1(row.fieldName));
        field->setGeometry(146, top, 294, 26);
        auto* button = new QToolButton(grp);
        button->setObjectName(QString::fromLatin1(row.buttonName));
        button->setText(QStringLiteral("..."));
        button->setToolTip(QStringLiteral("Browse"));
        button->setGeometry(446, top, 30, 26);
        auto* label = new QLabel(QString::fromLatin1(row.label), grp);
        PlaceLabelLeftOf(label, field);
        // The new widgets are written back through row.field and row.button after this, so the
        // members are null until the constructor has run.
        connect(button, &QToolButton::clicked, this, row.browse);
        *row.field = field;
        *row.button = button;
        top += 34;
    }

    btnDefault = MakeDialogButton(QStringLiteral("Set to Default"), this, 14, 288, 120);
    btnDefault->setObjectName(QStringLiteral("btnDefault"));
    btnSave = MakeDialogButton(QStringLiteral("Save"), this, 322, 288);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = MakeDialogButton(QStringLiteral("Cancel"), this, 418, 288);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnDefault, &QPushButton::clicked, this, &TfrmOptions::btnDefaultClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmOptions::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmOptions::btnCancelClick);
}

TfrmOptions::~TfrmOptions() = default;

void TfrmOptions::Execute() {
    exec();
}

void TfrmOptions::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TfrmOptions::FormShow() {
    CentreOnDesktop(this);
    // Without Options the fields keep whatever text they already had.
    if (!Options)
        return;
    for (const Row& row : kRows)
        (this->*row.field)->setText(Options->*row.stored);
}

void TfrmOptions::btnDefaultClick() {
    if (!Options)
        return;
    // The fields are filled straight from the Default* values rather than read back from Options,
    // and Options is changed here, not only on Save.
    Options->ResetToDefaults();
    edtAlbum->setText(DefaultAlbumPath);
    edtTemplet->setText(DefaultTempletPath);
    edtOutput->setText(DefaultOutputPath);
    edtFunction->setText(DefaultFunctionPath);
    edtTemp->setText(DefaultTempPath);
}

void TfrmOptions::btnSaveClick() {
    if (!Options)
        return;
    // All five folders are checked before any is stored, so one missing folder leaves Options
    // untouched; the message names the first bad row in kRows order and focuses its field.
    for (const Row& row : kRows) {
        QLineEdit* field = this->*row.field;
        if (!FolderExists(field->text())) {
            ShowEnquire(
                QString::fromLatin1(row.prefix) + field->text() + QStringLiteral(" does not existed."), 1, 0);
            field->setFocus();
            return;
        }
    }
    Options->SetTempletPath(edtTemplet->text());
    Options->SetAlbumPath(edtAlbum->text());
    Options->SetTempPath(edtTemp->text());
    Options->SetOutputPath(edtOutput->text());
    Options->SetFunctionPath(edtFunction->text());
    Options->Save();
    // accept() goes through done, so FormCloseQuery checks the folders just stored and saves once
    // more before the dialog closes.
    accept();
}

void TfrmOptions::btnCancelClick() {
    reject();
}

bool TfrmOptions::FormCloseQuery() {
    if (!Options)
        return true;
    for (const Row& row : kRows) {
        // The stored values are checked, not the fields: the failing field is set back to the
        // stored, missing folder, so the user corrects what is actually kept.
        const QString stored = Options->*row.stored;
        if (!FolderExists(stored)) {
            QLineEdit* field = this->*row.field;
            field->setText(stored);
            ShowEnquire(QString::fromLatin1(row.prefix) + stored +
                            QStringLiteral(" does not existed. You must set a existed folder."),
                        1, 0);
            field->setFocus();
            return false;
        }
    }
    // Reached on every permitted close, Cancel included, so the options are written each time the
    // dialog closes.
    Options->Save();
    return true;
}

// Every way out (Save, Cancel, Escape, the title bar) comes through here, so the
// close check runs on each of them.
void TfrmOptions::done(int result) {
    // Returning without calling QDialog::done leaves exec() running and the dialog open.
    if (!FormCloseQuery())
        return;
    QDialog::done(result);
}

void TfrmOptions::btnAlbumClick() {
    Browse(edtAlbum, QStringLiteral("Select a folder for album path."));
}

void TfrmOptions::btnTempletClick() {
    Browse(edtTemplet, QStringLiteral("Select a folder for templet path."));
}

void TfrmOptions::btnOutputClick() {
    Browse(edtOutput, QStringLiteral("Select a folder for output path."));
}

void TfrmOptions::btnFunctionClick() {
    Browse(edtFunction, QStringLiteral("Select a folder for function path."));
}

void TfrmOptions::btnTempClick() {
    Browse(edtTemp, QStringLiteral("Select a folder for temp path."));
}

// A given frmDirSelect is used each time; otherwise one dialog, parented to this one so Qt deletes
// it along with it, is made on first use and kept for later browses.
TfrmDirSelect* TfrmOptions::DirSelect() {
    if (frmDirSelect)
        return frmDirSelect;
    if (!ownDirSelect_)
        ownDirSelect_ = new TfrmDirSelect(this);
    return ownDirSelect_;
}

void TfrmOptions::Browse(QLineEdit* field, const QString& info) {
    TfrmDirSelect* dialog = DirSelect();
    dialog->SetTitle(QStringLiteral("Options Setting"));
    dialog->SetInfo(info);
    // The folder dialog opens at the field's current text, and the field changes only when that
    // dialog reports Accepted.
    dialog->SetFolder(field->text());
    if (dialog->Execute())
        field->setText(dialog->Folder);
}
