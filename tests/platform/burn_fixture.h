#pragma once
// Helpers of the burning library tests: short movies made by our encoder (made once per
// run and shared), a recorder for the library's notifications, and running the reading
// tools (isoinfo, lsdvd, vcd-info...) from argument vectors.
#include "encoder_fixture.h"
#include "platform/starburn/starburn.h"
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <map>
#include <thread>
#include <vector>

// A movie of a few seconds in the preset's format; made once per test run.
inline QString ShortMovie(int preset, int tv = MclTvPal) {
    static QTemporaryDir folder;
    static std::map<std::pair<int, int>, QString> made;
    const auto key = std::make_pair(preset, tv);
    if (auto it = made.find(key); it != made.end())
        return it->second;
    const QString path = folder.filePath(QStringLiteral("movie_%1_%2.mpg").arg(preset).arg(tv));
    ScriptedSource source;
    source.frames = 10;
    EncodeJob job;
    job.preset = preset;
    job.tv = tv;
    const auto result = Encode(source, job, path);
    if (result.rc != 0)
        return {};
    made[key] = path;
    return path;
}

struct Notification {
    std::uint8_t reason = 0;
    std::vector<std::uint8_t> address;       // reason 10: bytes 0..4
    std::int64_t toRecord = 0, recorded = 0; // reason 12
    std::thread::id thread;
};

inline std::vector<Notification> Notifications;

inline void RecordNotification(std::uint8_t reason, void*, void* special1, void* special2) {
    Notification n;
    n.reason = reason;
    n.thread = std::this_thread::get_id();
    if (reason == STARBURN_REASON_DEVICE_FOUND && special1) {
        const auto* bytes = static_cast<const std::uint8_t*>(special1);
        n.address.assign(bytes, bytes + 5);
    }
    if (reason == STARBURN_REASON_PROGRESS && special1 && special2) {
        n.toRecord = *static_cast<const std::int64_t*>(special1);
        n.recorded = *static_cast<const std::int64_t*>(special2);
    }
    Notifications.push_back(n);
}

// Runs a reading tool in a folder of the test's choosing (vcdxrip writes where it runs).
inline ToolRun RunToolIn(const QString& folder, const QString& program, const QStringList& arguments) {
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(program, arguments);
    ToolRun run;
    if (!p.waitForFinished(120000))
        return run;
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    return run;
}

inline QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

#include "small_folder.h"

// A name with a blank, both quotes, a newline and non-ASCII letters.
inline QString OddName(const QString& stem) {
    return stem + QStringLiteral(" 'q' \"d\"\nÄ日");
}

// A copy of a file under another name; answers the new path.
inline QString CopyAs(const QString& from, const QString& to) {
    QFile::remove(to);
    return QFile::copy(from, to) ? to : QString();
}
