#pragma once
#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QWidget;
class TAlbum;
class TIconList;

// The album dialog: name, creator, description and icon of a new album (create mode) or
// of an existing one (property mode). Callers set the mode (and in property mode the
// album) before every showing and read the getters after it closes.
class TfrmAlbum : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAlbum(QWidget* parent = nullptr);
    ~TfrmAlbum() override;

    QLineEdit* edtName = nullptr;
    QLineEdit* edtCreator = nullptr;
    QPlainTextEdit* memDescription = nullptr;
    QWidget* palIconList = nullptr;
    QScrollBar* scbList = nullptr;
    QCheckBox* chkAddPhotoNow = nullptr;
    QPushButton* btnCreate = nullptr;
    QPushButton* btnCancel = nullptr;

    bool PropertyMode = false;
    TAlbum* Album = nullptr; // the album edited in property mode, not owned
    bool Accepted = false;
    std::unique_ptr<TIconList> IconList; // built on the first paint

    // Shows the dialog modally; answers Accepted.
    bool Execute();

    QString GetAlbumName() const;
    QString GetCreator() const;
    QString GetDescription() const;
    int GetIconIndex() const;
    bool GetAddPhotoNow() const;

    void FormShow();
    void FormPaint();
    void btnCreateClick();
    void btnCancelClick();
    // Applies PropertyMode and Album to the fields, the chooser and the buttons.
    void ApplyMode();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void FormMouseWheel(QWheelEvent* event);
    QLabel* labName_ = nullptr;
    QLabel* labCreator_ = nullptr;
    QLabel* labDescription_ = nullptr;
    int wheelTurned_ = 0; // part of a notch turned so far (touchpads send small steps)
};
