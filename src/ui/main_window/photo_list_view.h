#pragma once
// The thumbnail strip: one row, scrolled sideways, several thumbnails selectable. A click
// changes the selection when the button is released, so that a press may still become a
// drag without changing it. Picture files dropped on it from a file manager are handed
// on as a list of paths.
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
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // A left press waiting for its release: where it was and with which keys held.
    bool pressPending_ = false;
    QPointF pressedAt_;
    Qt::KeyboardModifiers pressedWith_;
};
