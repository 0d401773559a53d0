#pragma once
#include "platform/ui_ports.h"
#include <QPointer>

class QListWidget;

// A log list port over a QListWidget: each new line is scrolled into view and shown at once.
class QtLogListPort : public ILogListPort {
public:
    explicit QtLogListPort(QListWidget* list);
    void AddLine(const QString& line) override;
    void Clear() override;
    int LineCount() const override;
    void DeleteFirstLine() override;
    void SetTopLine(int index) override;
    void Repaint() override;

private:
    QPointer<QListWidget> list_;
};
