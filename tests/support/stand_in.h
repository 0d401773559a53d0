#pragma once
// A stand-in for an external program: a shell script of the program's name, first on
// PATH for the object's lifetime.
#include "temp_dir.h"
#include <QFile>
#include <QString>

class StandInOnPath {
public:
    StandInOnPath(const QString& program, const QString& script) : oldPath_(qgetenv("PATH")) {
        QFile file(folder_.File(program));
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write("#!/bin/sh\n" + script.toUtf8());
        file.close();
        ok_ = file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("PATH", folder_.Path().toLocal8Bit() + ":" + oldPath_);
    }
    ~StandInOnPath() { qputenv("PATH", oldPath_); }
    StandInOnPath(const StandInOnPath&) = delete;
    StandInOnPath& operator=(const StandInOnPath&) = delete;
    bool Ok() const { return ok_; }

private:
    TestDir folder_;
    QByteArray oldPath_;
    bool ok_ = false;
};
