#pragma once
// Raised when an album file cannot be written; the message names the file.
#include <QString>
#include <stdexcept>

class AlbumWriteError : public std::runtime_error {
public:
    explicit AlbumWriteError(const QString& fileName)
        : std::runtime_error(Text(fileName).toStdString()), FileName(fileName) {}
    static QString Text(const QString& fileName) {
        return QStringLiteral("Unable to write to %1").arg(fileName);
    }
    QString Message() const { return Text(FileName); }

    QString FileName;
};
