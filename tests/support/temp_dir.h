#pragma once
// A temporary folder for one test, removed afterwards. Path() ends with "/".
#include <QTemporaryDir>
#include <QString>

class TestDir {
public:
    QString Path() const { return dir_.path() + QLatin1Char('/'); }
    QString File(const QString& name) const { return Path() + name; }

private:
    QTemporaryDir dir_;
};
