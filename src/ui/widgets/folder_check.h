#pragma once
#include <QStringList>

class TOptions;

// The folders of the options that do not exist, in the order template, album, temp,
// output, function. Empty when all five are there.
QStringList MissingOptionFolders(const TOptions& options);
