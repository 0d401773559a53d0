#pragma once
#include <QImage>
#include <QWidget>

// Shows one picture zoomed to fit, with a display-only brightness offset and contrast,
// and lets the user drag a rectangle over it (for red-eye removal).
class TPictureView : public QWidget {
    Q_OBJECT
public:
    explicit TPictureView(QWidget* parent = nullptr);

    void SetPicture(const QImage& picture);
    QImage Picture() const { return picture_; }
    // Added to red, green and blue on display only.
    void SetDisplayOffset(int offset);
    // -100 to 100, on display only.
    void SetDisplayContrast(int contrast);
    int DisplayOffset() const { return offset_; }
    int DisplayContrast() const { return contrast_; }

    // The dragged rectangle in picture pixels; empty when nothing is selected.
    QRect Selection() const { return selection_; }
    void SetSelection(const QRect& area);
    void ClearSelection();

    // What the view draws for the picture, with the display adjustments.
    QImage DisplayedPicture() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRectF PictureArea() const;
    QPoint ToPicture(const QPointF& point) const;
    void Remake();
    QImage picture_;
    QImage shown_; // scaled and adjusted, for painting
    int offset_ = 0;
    int contrast_ = 0;
    QRect selection_;
    QPoint dragFrom_;
    bool dragging_ = false;
};
