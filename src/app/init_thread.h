#pragma once
#include "platform/ui_ports.h"
#include <QString>
#include <QThread>

class TOptions;

// The start-up worker: sets the global constants and loads the options while the
// splash is shown. Every label change is handed to the main thread, and the worker
// waits until it has been shown. Connect QThread::finished for the end of the run.
class TInitThread : public QThread {
    Q_OBJECT
public:
    TInitThread(TOptions* options, ILabelPort* titleLabel, ILabelPort* detailLabel, QObject* parent = nullptr);

    TOptions* Options = nullptr;
    ILabelPort* TitleLabel = nullptr;
    ILabelPort* DetailLabel = nullptr;
    QString TitleText;
    QString DetailText;

    void SetTitle(const QString& text);
    void SetDetail(const QString& text);

protected:
    void run() override;

private:
    void ShowTitle();
    void ShowDetail();
    void OnMainThread(const std::function<void()>& work);
};
