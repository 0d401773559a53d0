#include "burn/burn_log.h"

// Warnings are on, the rest off, until a logging rule turns them on.
Q_LOGGING_CATEGORY(BurnLog, "pictavo.burn", QtWarningMsg)
