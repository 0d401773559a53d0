// The private runtime folder chosen when a plain shell leaves XDG_RUNTIME_DIR unset: the
// usual /tmp/runtime-USER when it is ours alone, a fresh folder when it is not, and the
// session's own folder untouched when there is one.
#include "app/runtime_folder.h"
#include "temp_dir.h"
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets the variables for one test and puts the old values back afterwards.
class Environment {
public:
    // Keeps whether the variable was set at all as well as its value, because qgetenv gives an
    // empty array both for an unset variable and for one set to empty, and the destructor must
    // tell the two apart to restore the variable exactly; a null value unsets the variable for the
    // test.
    Environment(const char* name, const QByteArray& value) : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // Runs at the end of each loop pass, so one case's TMPDIR and XDG_RUNTIME_DIR are restored
    // before the next case sets them again.
    ~Environment() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    QByteArray old_;
    bool had_;
};

// Uses lstat, not stat, so a symbolic link is reported as a link rather than as its target; a
// missing path gives 0, which fails both the S_ISDIR check and the 0700 check.
mode_t ModeOf(const QByteArray& path) {
    struct stat info {};
    return lstat(path.constData(), &info) == 0 ? info.st_mode : 0;
}

TEST(RuntimeFolder, PrivateFolderIsChosenOnlyWhenItIsOursAlone) {
    const QByteArray user = getpwuid(getuid())->pw_name;
    enum class Before { Missing, OursOpen, Link, File };
    const struct {
        const char* what;
        Before before;
        bool usual; // the folder ends up /TMP/runtime-USER, else a fresh one
    } cases[] = {
        {"missing: made", Before::Missing, true},
        {"ours but open to others: closed", Before::OursOpen, true},
        {"a link planted there: not followed", Before::Link, false},
        {"a file in the way", Before::File, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestDir tmp;
        // TMPDIR points at a throwaway folder, so the real temporary folder is never touched;
        // cleanPath drops any trailing separator so that base + "/runtime-" has no doubled slash.
        const QByteArray base = QDir::cleanPath(tmp.Path()).toLocal8Bit();
        const QByteArray usual = base + "/runtime-" + user;
        TestDir elsewhere;
        switch (c.before) {
        case Before::Missing:
            break;
        case Before::OursOpen:
            ASSERT_EQ(mkdir(usual.constData(), 0755), 0);
            break;
        case Before::Link:
            // The link's target starts at 0755, so if the code followed the link and closed it to
            // 0700, the check after the call would see the change.
            ASSERT_EQ(chmod(elsewhere.Path().toLocal8Bit().constData(), 0755), 0);
            ASSERT_EQ(symlink(elsewhere.Path().toLocal8Bit().constData(), usual.constData()), 0);
            break;
        case Before::File:
            ASSERT_TRUE(QFile(QString::fromLocal8Bit(usual)).open(QIODevice::WriteOnly));
            break;
        }
        Environment tmpdir("TMPDIR", base);
        // A null value unsets XDG_RUNTIME_DIR, which is the plain-shell case under test.
        Environment runtime("XDG_RUNTIME_DIR", QByteArray());
        UsePrivateRuntimeFolder();
        const QByteArray chosen = qgetenv("XDG_RUNTIME_DIR");
        // In the usual case the exact path is expected; otherwise only the "runtime-" prefix under
        // base is fixed, and the path must differ from the usual one that was in the way.
        if (c.usual)
            EXPECT_EQ(chosen, usual);
        else
            EXPECT_TRUE(chosen.startsWith(base + "/runtime-") && chosen != usual) << chosen.constData();
        EXPECT_TRUE(S_ISDIR(ModeOf(chosen)));
        // Masking with 0777 keeps only the permission bits, e.g. a directory's 040700 & 0777 =
        // 0700, so group and other must have no access at all.
        EXPECT_EQ(ModeOf(chosen) & 0777, 0700u);
        if (c.before == Before::Link) {
            EXPECT_EQ(ModeOf(elsewhere.Path().toLocal8Bit()) & 0777, 0755u) << "the link's target was changed";
        }
    }
}

TEST(RuntimeFolder, SessionFolderIsKept) {
    TestDir session;
    Environment runtime("XDG_RUNTIME_DIR", session.Path().toLocal8Bit());
    UsePrivateRuntimeFolder();
    // The value must come back byte for byte the same as the session folder that was set.
    EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), session.Path().toLocal8Bit());
}

} // namespace
