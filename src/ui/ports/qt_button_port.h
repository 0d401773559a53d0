#pragma once
#include "platform/ui_ports.h"
#include <QPointer>

class QAbstractButton;

// A button port over any Qt button (our image buttons included); each change repaints
// the button at once.
class QtButtonPort : public IButtonPort {
public:
    explicit QtButtonPort(QAbstractButton* button);
    ~QtButtonPort() override;
    QtButtonPort(const QtButtonPort&) = delete;
    QtButtonPort& operator=(const QtButtonPort&) = delete;
    void SetEnabled(bool enabled) override;
    void SetVisible(bool visible) override;
    void SetCaption(const QString& caption) override;
    void Repaint() override;

private:
    QPointer<QAbstractButton> button_;
    QMetaObject::Connection clicked_;
};
