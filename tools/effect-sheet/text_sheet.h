#pragma once
#include <QString>
#include <QStringList>

// Writes "titles.png" and "descriptions.png" (every title and description effect at
// five points of its stage, over a sample page) and "backcover.png" (the four back
// cover pages fading in and out) into folder, which ends with "/". Adds the files
// written to *written; false, with the reason in *error, when one cannot be written.
bool WriteTextSheets(const QString& folder, QStringList* written, QString* error);
