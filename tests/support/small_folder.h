#pragma once
// A folder with little room, for tests of full disks.
#include <QDir>
#include <QString>
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>

// A folder with little room: a small memory file system where mounting is permitted,
// otherwise a limit on the size of the files this process and its children write.
class SmallFolder {
public:
    explicit SmallFolder(const QString& path, std::size_t bytes) : path_(path) {
        QDir().mkpath(path);
        const std::string options = "size=" + std::to_string(bytes);
        if (::mount("tmpfs", path.toLocal8Bit().constData(), "tmpfs", 0, options.c_str()) == 0) {
            mounted_ = true;
            return;
        }
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit small = old_;
        small.rlim_cur = bytes;
        limited_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~SmallFolder() {
        if (mounted_)
            ::umount2(path_.toLocal8Bit().constData(), MNT_DETACH);
        if (limited_) {
            ::setrlimit(RLIMIT_FSIZE, &old_);
            std::signal(SIGXFSZ, oldHandler_);
        }
    }
    SmallFolder(const SmallFolder&) = delete;
    SmallFolder& operator=(const SmallFolder&) = delete;
    bool Ok() const { return mounted_ || limited_; }
    // Whether the folder is a file system of its own (its free space is then small too).
    bool Mounted() const { return mounted_; }
    QString File(const QString& name) const { return path_ + QLatin1Char('/') + name; }

private:
    QString path_;
    bool mounted_ = false;
    bool limited_ = false;
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

