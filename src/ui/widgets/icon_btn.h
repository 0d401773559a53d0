#pragma once
#include <QAbstractButton>
#include <QList>
#include <QPixmap>

// One button of the icon chooser: a background with an album icon at (3, 1). It keeps
// three pictures (normal, mouse over, pressed) and swaps them when it is selected.
class TIconBtn : public QAbstractButton {
    Q_OBJECT
public:
    // backs: the three backgrounds; icons: the album icons; index: the icon it shows.
    TIconBtn(const QList<QPixmap>& backs, const QList<QPixmap>& icons, int index, QWidget* parent = nullptr);

    int IconIndex() const { return iconIndex_; }
    bool Selected = false;

    // The pressed picture: background 2 with the icon.
    void DrawPressed();
    void Select();
    void Deselect();

    // The picture shown for the current state (for tests and drawing).
    QPixmap NormalPicture() const { return normal_; }
    QPixmap HotPicture() const { return hot_; }
    QPixmap PressedPicture() const { return pressed_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPixmap Compose(int back) const;
    QList<QPixmap> backs_;
    QList<QPixmap> icons_;
    int iconIndex_ = 0;
    QPixmap normal_, hot_, pressed_;
    bool hotNow_ = false;
};
