#pragma once
// The burner's debug output: the burning library's version at start-up and the DVD
// authoring program's own words. Off by default; QT_LOGGING_RULES="pictavo.burn.debug=true"
// (or .info) shows it on standard error.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(BurnLog)
