#include "templet/plugin_library.h"
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>

PluginLibrary::~PluginLibrary() {
    Close();
}

bool PluginLibrary::Open(const QString& path) {
    Close();
    error_.clear();
    // An empty name would give the program itself, and a bare file name would be
    // looked for on the library search path: always load the file meant.
    if (path.isEmpty()) {
        error_ = QStringLiteral("no library file named");
        return false;
    }
    const QFileInfo info(path);
    const QString file = info.absoluteFilePath();
    // The loader opens the file as it is: a pipe would block it for ever.
    if (!info.isFile()) {
        error_ = info.exists() ? QStringLiteral("%1 is not a regular file").arg(file)
                               : QStringLiteral("%1 does not exist").arg(file);
        return false;
    }
    // RTLD_LOCAL: two templates may export the same names; each must see its own.
    handle_ = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = why ? QString::fromLocal8Bit(why) : QStringLiteral("the library could not be loaded");
        return false;
    }
    return true;
}

void PluginLibrary::Close() {
    if (handle_) {
        dlclose(handle_);
        handle_ = nullptr;
    }
}

void* PluginLibrary::Symbol(const char* name) const {
    if (!handle_)
        return nullptr;
    dlerror();
    return dlsym(handle_, name);
}
