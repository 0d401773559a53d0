#include "templet/plugin_library.h"
#include <QFile>
#include <dlfcn.h>

PluginLibrary::~PluginLibrary() {
    Close();
}

bool PluginLibrary::Open(const QString& path) {
    Close();
    error_.clear();
    // RTLD_LOCAL: two templates may export the same names; each must see its own.
    handle_ = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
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
