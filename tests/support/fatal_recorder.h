#pragma once
// Records fatal error reports instead of showing them, for as long as it lives.
#include "app/fatal_error.h"
#include <QStringList>

class FatalRecorder {
public:
    FatalRecorder() {
        previous_ = SetFatalErrorHandler([this](const QString& text) { reports.append(text); });
    }
    ~FatalRecorder() { SetFatalErrorHandler(previous_); }
    FatalRecorder(const FatalRecorder&) = delete;
    FatalRecorder& operator=(const FatalRecorder&) = delete;

    // The message part of each report, after "Detailed information: ".
    QStringList Messages() const {
        QStringList out;
        for (const QString& r : reports)
            out.append(r.section(QStringLiteral("Detailed information: "), 1));
        return out;
    }

    QStringList reports;

private:
    FatalErrorHandler previous_;
};
