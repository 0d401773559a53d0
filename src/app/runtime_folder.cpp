#include "app/runtime_folder.h"
#include <cstdlib>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A folder only this user may enter, and not a link someone else could have planted.
bool PrivateFolder(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid())
        return false;
    return (info.st_mode & 0777) == 0700 || chmod(path.c_str(), 0700) == 0;
}

std::string TempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? std::string(tmp) : std::string("/tmp");
}
} // namespace

void UsePrivateRuntimeFolder() {
    const char* set = std::getenv("XDG_RUNTIME_DIR");
    if (set && *set)
        return;
    const passwd* user = getpwuid(getuid());
    std::string path = TempFolder() + "/runtime-" + (user ? user->pw_name : std::to_string(getuid()));
    mkdir(path.c_str(), 0700);
    if (!PrivateFolder(path)) {
        std::string pattern = TempFolder() + "/runtime-XXXXXX";
        if (!mkdtemp(pattern.data()))
            return; // Qt then says what is wrong itself.
        path = pattern;
    }
    setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
}
