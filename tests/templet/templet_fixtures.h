#pragma once
// Where the fixture plug-ins are, and the call log they write.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <dlfcn.h>
#include <gtest/gtest.h>

inline QString FixturePlugin(const QString& variant) {
    return QStringLiteral(PICTAVO_TEMPLET_FIXTURES "act_") + variant + QStringLiteral(".so");
}

// Collects the calls the fixture plug-ins make while it lives.
class FixtureCallLog {
public:
    explicit FixtureCallLog(const QString& path) : path_(path) {
        QFile::remove(path_);
        qputenv("PICTAVO_FIXTURE_LOG", QFile::encodeName(path_));
    }
    ~FixtureCallLog() { qunsetenv("PICTAVO_FIXTURE_LOG"); }
    QStringList Calls() const {
        QFile f(path_);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QString path_;
};

// True while the library is still mapped into the process.
inline bool LibraryStillLoaded(const QString& path) {
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

// Every Alloc is followed by its own Free before anything else is called.
inline void ExpectBalancedCalls(const QStringList& calls) {
    for (qsizetype i = 0; i < calls.size(); ++i) {
        const QString name = calls[i].section(' ', 0, 0);
        if (name.endsWith("Alloc")) {
            ASSERT_LT(i + 1, calls.size()) << name.toStdString() << " never freed";
            EXPECT_EQ(calls[i + 1], name.chopped(5) + "Free") << "after " << calls[i].toStdString();
        }
    }
}
