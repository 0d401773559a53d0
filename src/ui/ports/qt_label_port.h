#pragma once
#include "platform/ui_ports.h"
#include <QPointer>

class QLabel;

// A label port over a QLabel. Every change repaints the label at once, so a long
// procedure on the user-interface thread still shows each step. When the label is
// gone the port does nothing.
class QtLabelPort : public ILabelPort {
public:
    explicit QtLabelPort(QLabel* label);
    void SetText(const QString& text) override;
    QString Text() const override;
    void Repaint() override;

private:
    QPointer<QLabel> label_;
};
