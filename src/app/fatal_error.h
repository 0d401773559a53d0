#pragma once
#include <QString>
#include <functional>

// The report for misuse inside the model and the list controllers. The handler is
// given the full report text and returns when the user has dismissed it; the caller
// then skips the rest of the failed operation. The desktop program shows the
// confirmation dialog, the command-line tool prints to standard error, tests record.
using FatalErrorHandler = std::function<void(const QString& reportText)>;

// Installs a handler and returns the previous one. An empty handler restores the
// default, which prints to standard error.
FatalErrorHandler SetFatalErrorHandler(FatalErrorHandler handler);

// The full text shown for a message such as "Use a inexistent key for photo array.(Album)".
QString FatalErrorText(const QString& message);

void ReportFatalError(const QString& message);
