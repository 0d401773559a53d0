#pragma once
// One album in the album column: a 155 x 100 picture button composed from a background
// (normal, under the mouse, selected), the album's icon and its name.
#include <QAbstractButton>
#include <QList>
#include <QPixmap>
#include <functional>

class TAlbum;

class TAlbumBtn : public QAbstractButton {
    Q_OBJECT
public:
    using AlbumCallback = std::function<void(TAlbum*)>;

    explicit TAlbumBtn(QWidget* parent = nullptr);

    QList<QPixmap> BackImages; // 0 normal, 1 mouse over, 2 selected or pressed
    QList<QPixmap> IconImages; // one per album class
    TAlbum* Album = nullptr;   // not owned
    bool Selected = false;
    AlbumCallback OnSelect;
    AlbumCallback OnDeselect;

    // Hint, not-selected look and pressed picture.
    void DrawNew();
    // Hint, the look that matches Selected, and the pressed picture.
    void Refresh();
    void Select();
    void Deselect();

    // "Name: ...", "Created by ...", "(n photos in album)" on three lines.
    static QString HintFor(const TAlbum& album);
    // The name as it fits the button: whole, or cut and ended with "...".
    static QString FitName(const QString& name, const QFontMetrics& metrics, int width);
    static QFont NameFont();

    // The pictures the button shows: 0 normal, 1 mouse over, 2 pressed.
    QPixmap Picture(int which) const { return pictures_[which]; }
    // The name drawn on the button at present.
    QString DrawnName() const { return drawnName_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool CanDraw();
    QPixmap Compose(int back, int shift, const QColor& nameColour);
    void DrawSelectedLook();
    void DrawNotSelectedLook();
    void DrawPressed();
    QPixmap pictures_[3];
    QString drawnName_;
    bool hot_ = false;
};
