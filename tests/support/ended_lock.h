#pragma once
// The lock file a program leaves when it is killed while holding it: written as this
// program would write it, but naming a process that has ended.
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QString>

// The id of a process that has just ended (a short-lived child, waited for).
inline qint64 EndedProcessId() {
    QProcess child;
    child.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    if (!child.waitForStarted(10000))
        return 0;
    const qint64 pid = child.processId();
    child.kill();
    child.waitForFinished(10000);
    return pid;
}

// Writes at path the lock file of an ended process; false when it could not be made.
inline bool WriteEndedLock(const QString& path) {
    QByteArray content;
    {
        QLockFile lock(path);
        if (!lock.tryLock(0))
            return false;
        QFile own(path);
        if (!own.open(QIODevice::ReadOnly))
            return false;
        content = own.readAll();
        lock.unlock();
    }
    const qint64 pid = EndedProcessId();
    const qsizetype firstLine = content.indexOf('\n');
    if (pid <= 0 || firstLine < 0)
        return false;
    content = QByteArray::number(pid) + content.mid(firstLine);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}
