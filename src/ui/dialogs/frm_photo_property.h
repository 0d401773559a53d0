#pragma once
#include <QDialog>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TfrmPhoto;

// Name, description and picture file of one photo.
class TfrmPhotoProperty : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPhotoProperty(QWidget* parent = nullptr);
    ~TfrmPhotoProperty() override;

    QLineEdit* edtName = nullptr;
    QPlainTextEdit* edtDes = nullptr;
    QLineEdit* edtFile = nullptr;
    QToolButton* btnFileSelect = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnCancel = nullptr;

    bool Accepted = false;
    // Gives the program's one photo browser, used to pick another file; it opens in the
    // photo's folder, with the history the user left it with. Without it the dialog makes
    // a browser of its own on first use.
    std::function<TfrmPhoto*()> PhotoBrowser;

    void SetPhotoName(const QString& name);
    void SetPhotoDescription(const QString& description);
    void SetPhotoFile(const QString& file);
    QString GetPhotoName() const;
    QString GetPhotoDescription() const;
    QString GetPhotoFile() const;

    // Shows the dialog modally; answers Accepted.
    bool Execute();

    void FormShow();
    void btnClearClick();
    void btnFileSelectClick();
    void btnApplyClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TfrmPhoto* PhotoDialog();
    TfrmPhoto* ownPhoto_ = nullptr;
};
