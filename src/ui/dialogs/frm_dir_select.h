#pragma once
#include <QDialog>

class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

// Picks a folder from a folder tree or a typed path, offering to create a typed folder
// that does not exist. The chosen folder ends with "/".
class TfrmDirSelect : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDirSelect(QWidget* parent = nullptr);
    ~TfrmDirSelect() override;

    QTreeView* trePath = nullptr;
    QLabel* labInfo = nullptr;
    QLineEdit* edtPath = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    bool Accepted = false;
    QString Folder;

    // The caption, or "Please Select a Folder" when the text is empty.
    void SetTitle(const QString& title);
    void SetInfo(const QString& info);
    void SetFolder(const QString& path);

    // Shows the dialog modally; answers Accepted.
    bool Execute();

    void FormShow();
    void trePathChange();
    void btnOKClick();
    void btnCancelClick();

    // The folder the tree has selected ("" for none).
    QString TreeFolder() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QFileSystemModel* model_ = nullptr;
};
