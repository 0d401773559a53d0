#pragma once
#include <QDialog>
#include <QStringList>
#include <functional>

class QComboBox;
class QFileSystemModel;
class QListView;
class QPushButton;
class QToolButton;
class QTreeView;
class TThumbnailDelegate;
class TThumbnailModel;

// Browses folders and picks picture files: a folder tree with a path box, Back and Up,
// and the thumbnails of the pictures in the selected folder. Thumbnails are decoded off
// the user-interface thread.
class TfrmPhoto : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPhoto(QWidget* parent = nullptr);
    ~TfrmPhoto() override;

    QTreeView* trePath = nullptr;
    QComboBox* cbbPath = nullptr;
    QToolButton* btnBack = nullptr;
    QToolButton* btnUp = nullptr;
    QListView* lstPhoto = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnCancel = nullptr;

    bool Accepted = false;
    QStringList SelectedFiles;
    QStringList History; // tree folders visited, a stack for Back
    bool RecordHistory = true;
    QString AlbumName;

    void SetMultiSelect(bool multi);
    int FileCount() const;
    QString FileAt(int index) const;

    // Shows the dialog modally; answers Accepted.
    bool Execute();

    // The folder selected in the tree, with its trailing "/" ("" for none).
    QString CurrentFolder() const;
    // Selects a folder in the tree, as a click on it would.
    void SelectFolder(const QString& folder);
    // The file names shown as thumbnails, in list order.
    QStringList ListedFiles() const;
    // The thumbnails of the listed files.
    TThumbnailModel* Thumbnails() const;

    void FormShow();
    void trePathChanging(const QString& leaving);
    void trePathChange();
    void btnBackClick();
    void btnUpClick();
    void btnSelectAllClick();
    void btnAddClick();
    void btnCancelClick();
    // Enter in the path box: the tree moves to the typed folder ("~" is the home folder);
    // anything that is not a folder stays in the box, selected.
    void cbbPathEnter();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FillList(const QString& folder);
    QFileSystemModel* tree_ = nullptr;
    TThumbnailModel* thumbs_ = nullptr;
    TThumbnailDelegate* delegate_ = nullptr;
    QString selected_; // the folder the tree shows now
    std::function<void()> place_;
};
