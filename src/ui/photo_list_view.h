#pragma once
// The thumbnail strip: one row, scrolled sideways, several thumbnails selectable. Picture
// files dropped on it from a file manager are handed on as a list of paths.
#include <QListView>

class TPhotoListView : public QListView {
    Q_OBJECT
public:
    explicit TPhotoListView(QWidget* parent = nullptr);
    // The selected rows in ascending order.
    QList<int> SelectedRows() const;
    // The row with the keyboard focus frame; -1 for none.
    int CurrentRow() const;

signals:
    void FilesDropped(const QStringList& files);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
