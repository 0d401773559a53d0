#pragma once
#include "platform/ui_ports.h"
#include <QPixmap>
#include <QPointer>

class QLabel;

// A picture surface over a QLabel: pictures are painted, scaled, into rectangles of a
// canvas the size of the label, which the label then shows at once. A resized label
// starts a fresh black canvas.
class QtPictureSurfacePort : public IPictureSurfacePort {
public:
    explicit QtPictureSurfacePort(QLabel* label);
    QSize Size() const override;
    void Paint(const QImage& image, const QRect& target) override;
    void Repaint() override;

private:
    QPointer<QLabel> label_;
    QPixmap canvas_;
};
