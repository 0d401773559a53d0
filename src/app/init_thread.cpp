/*
 * Runs the start-up work on a worker thread and reports its progress to two splash labels. Each
 * text is first stored on the worker, then shown on the main thread while the worker waits, so the
 * labels are touched only from the main thread.
 */
#include "app/init_thread.h"
#include "app/constants.h"
#include "app/options.h"
#include <QCoreApplication>

TInitThread::TInitThread(TOptions* options, ILabelPort* titleLabel, ILabelPort* detailLabel, QObject* parent)
    : QThread(parent), Options(options), TitleLabel(titleLabel), DetailLabel(detailLabel) {}

void TInitThread::OnMainThread(const std::function<void()>& work) {
    QCoreApplication* app = QCoreApplication::instance();
    // The work runs inline when there is no application or this already is the main thread,
    // because a blocking queued call into one's own thread would never return.
    if (!app || QThread::currentThread() == app->thread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(app, work, Qt::BlockingQueuedConnection);
}

void TInitThread::SetTitle(const QString& text) {
    TitleText = text;
    OnMainThread([this] { ShowTitle(); });
}

void TInitThread::SetDetail(const QString& text) {
    DetailText = text;
    OnMainThread([this] { ShowDetail(); });
}

void TInitThread::ShowTitle() {
    if (!TitleLabel)
        return;
    TitleLabel->SetText(QStringLiteral("Status: ") + TitleText);
    TitleLabel->Repaint();
}

void TInitThread::ShowDetail() {
    if (!DetailLabel)
        return;
    DetailLabel->SetText(DetailText);
    DetailLabel->Repaint();
}

void TInitThread::run() {
    SetTitle(QStringLiteral("Setting system constant..."));
    SetDetail(QString());
    // Must come before Load, which falls back to the default folders, the follow-user flag and the
    // rotate mode set here.
    SetSystemConstants();
    if (Options) {
        Options->OnStatus = [this](const QString& text) { SetTitle(text); };
        Options->OnDetail = [this](const QString& text) { SetDetail(text); };
        Options->Load();
        // The callbacks point at this worker; they must not outlive it.
        Options->OnStatus = nullptr;
        Options->OnDetail = nullptr;
    }
}
