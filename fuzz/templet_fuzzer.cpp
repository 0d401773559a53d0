// What a template plug-in hands over, driven by the fuzzer's bytes through a plug-in
// that answers from them (templet_fuzz_plugin.c): the host must refuse or accept each
// answer without crashing or reading outside what it was given.
#include "templet/templet.h"
#include <QDir>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace {
using FuzzInput = void (*)(const unsigned char*, size_t);

// The plug-in stays loaded for the whole run, so the input handed to it survives the
// host's loading and unloading around each operation.
FuzzInput Plugin() {
    static const FuzzInput set = [] {
        void* library = dlopen(TEMPLET_FUZZ_PLUGIN, RTLD_NOW);
        if (!library) {
            std::fprintf(stderr, "the fuzz plug-in does not load: %s\n", dlerror());
            std::abort();
        }
        return reinterpret_cast<FuzzInput>(dlsym(library, "TempletFuzzInput"));
    }();
    return set;
}

QString TempFolder() {
    static const QString folder = [] {
        const QString f = QStringLiteral("/tmp/pictavo-templet-fuzz/");
        QDir().mkpath(f);
        return f;
    }();
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    Plugin()(data, size);
    TTemplet templet(TempFolder());
    if (!templet.LoadInfo(QStringLiteral(TEMPLET_FUZZ_PLUGIN)))
        return 0;
    if (!templet.Load(nullptr))
        return 0;
    // A loaded template answers for every page and box it says it has.
    for (int i = 0; i < templet.PhotoCount(); ++i)
        if (!templet.Photo(i))
            std::abort();
    for (int i = -1; i <= templet.MusicCount(); ++i)
        templet.MusicFile(i);
    templet.BoxPicture(-1);
    templet.BoxMask(1 << 30);
    return 0;
}
