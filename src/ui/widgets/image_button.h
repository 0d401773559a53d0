#pragma once
#include <QAbstractButton>
#include <QPixmap>
#include <array>
#include <functional>

// How an image button looks at a moment; each look has its own picture.
enum class ButtonLook { Normal, Hot, Down, Disabled };

// A button drawn from pictures rather than by the style: one picture per look, made by
// an artist function from the button's size and caption, so a caption is part of its
// picture. Pictures are redrawn only when the size, caption or screen scale changes.
class TImageButton : public QAbstractButton {
    Q_OBJECT
public:
    using Artist =
        std::function<void(QPainter& painter, const QRect& area, ButtonLook look, const QString& caption)>;

    explicit TImageButton(Artist artist, QWidget* parent = nullptr);

    // The picture the button shows for a look, at the current size and caption.
    QPixmap Picture(ButtonLook look);
    ButtonLook CurrentLook() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Artist artist_;
    bool hot_ = false;
    std::array<QPixmap, 4> pictures_;
    QSize madeFor_;
    QString madeWith_;
    qreal madeAt_ = 0;
};
