#pragma once
#include <QString>
#include <QStringList>

// Writes "transitions.png" (every photo transition look at p = 0.25, 0.5 and 0.75
// between two sample pictures) and "framing.png" (a landscape and a portrait photo
// brought forward from their boxes) into folder, which ends with "/". Adds the files
// written to *written; false, with the reason in *error, when one cannot be written.
bool WriteTransitionSheets(const QString& folder, QStringList* written, QString* error);
