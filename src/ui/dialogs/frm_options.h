#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TOptions;
class TfrmDirSelect;

// Edits the five application folders of the options. It refuses to store a folder that
// does not exist and refuses to close while a stored folder is missing.
class TfrmOptions : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOptions(QWidget* parent = nullptr);
    ~TfrmOptions() override;

    QLineEdit* edtAlbum = nullptr;
    QLineEdit* edtTemplet = nullptr;
    QLineEdit* edtOutput = nullptr;
    QLineEdit* edtFunction = nullptr;
    QLineEdit* edtTemp = nullptr;
    QToolButton* btnAlbum = nullptr;
    QToolButton* btnTemplet = nullptr;
    QToolButton* btnOutput = nullptr;
    QToolButton* btnFunction = nullptr;
    QToolButton* btnTemp = nullptr;
    QPushButton* btnDefault = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

    // The program's options, not owned; set before the dialog is shown.
    TOptions* Options = nullptr;
    // The folder dialog the browse buttons open, not owned; one is made on demand when
    // none is given.
    TfrmDirSelect* frmDirSelect = nullptr;

    // Shows the dialog modally; the result is in the options afterwards.
    void Execute();

    void FormShow();
    void btnDefaultClick();
    void btnSaveClick();
    void btnCancelClick();
    // True when the dialog may close (every stored folder exists; the options are then
    // written); otherwise names the first missing one and answers false.
    bool FormCloseQuery();
    void btnAlbumClick();
    void btnTempletClick();
    void btnOutputClick();
    void btnFunctionClick();
    void btnTempClick();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Browse(QLineEdit* field, const QString& info);
    TfrmDirSelect* DirSelect();
    TfrmDirSelect* ownDirSelect_ = nullptr;
};
