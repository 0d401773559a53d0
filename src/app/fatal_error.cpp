#include "app/fatal_error.h"
#include "app/constants.h"
#include <QCoreApplication>
#include <QMutex>
#include <QThread>
#include <cstdio>

namespace {
void PrintToStandardError(const QString& text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

// The handler is swapped only on the main thread, but a report may come from the
// start-up worker, so the swap and the read are guarded.
QMutex handlerLock;
FatalErrorHandler& CurrentHandler() {
    static FatalErrorHandler handler = PrintToStandardError;
    return handler;
}
} // namespace

FatalErrorHandler SetFatalErrorHandler(FatalErrorHandler handler) {
    QMutexLocker lock(&handlerLock);
    FatalErrorHandler previous = CurrentHandler();
    CurrentHandler() = handler ? std::move(handler) : FatalErrorHandler(PrintToStandardError);
    return previous;
}

QString FatalErrorText(const QString& message) {
    return QStringLiteral("The application must be closed due error. Please visit our homepage for more "
                          "information. ") +
           HomePageAddress + QStringLiteral("\r\n") + QStringLiteral("Detailed information: ") + message;
}

void ReportFatalError(const QString& message) {
    FatalErrorHandler handler;
    {
        QMutexLocker lock(&handlerLock);
        handler = CurrentHandler();
    }
    const QString text = FatalErrorText(message);
    // The report is a dialog, and dialogs live on the main thread: a report raised on
    // a worker is handed over and the worker waits until the user has closed it.
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(app, [&] { handler(text); }, Qt::BlockingQueuedConnection);
        return;
    }
    handler(text);
}
