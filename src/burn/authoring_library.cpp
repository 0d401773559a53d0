#include "burn/authoring_library.h"
#include "app/paths.h"
#include <QFile>
#include <dlfcn.h>
#include <vector>

namespace {
using CreatIFOVOBFunction = int (*)(int argc, char** argv);

class LoadedLibrary {
public:
    explicit LoadedLibrary(const QString& path)
        : handle_(dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL)) {}
    ~LoadedLibrary() {
        if (handle_)
            dlclose(handle_);
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;
    void* Symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

private:
    void* handle_;
};
} // namespace

QString AuthoringLibraryPath() {
    return JoinPath(GetProgramFolder(), QStringLiteral("MyNewDA.so"));
}

QString TooLongAuthoringArgument(const QStringList& arguments) {
    for (const QString& argument : arguments)
        if (QFile::encodeName(argument).size() > AuthoringArgumentLimit)
            return argument;
    return QString();
}

bool CallAuthoringLibrary(const QStringList& arguments) {
    const QString path = AuthoringLibraryPath();
    if (!FileExists(path))
        return false;
    const LoadedLibrary library(path);
    const auto entry = reinterpret_cast<CreatIFOVOBFunction>(library.Symbol("CreatIFOVOB"));
    if (!entry)
        return false;
    // Each argument in a zero-filled buffer of its own, as the library expects them.
    // A longer argument is never cut: the caller is told instead.
    std::vector<std::vector<char>> buffers;
    std::vector<char*> argv;
    for (const QString& argument : arguments) {
        const QByteArray bytes = QFile::encodeName(argument);
        if (bytes.size() > AuthoringArgumentLimit)
            return false;
        std::vector<char> buffer(AuthoringArgumentLimit + 1, '\0');
        std::copy_n(bytes.constData(), bytes.size(), buffer.begin());
        buffers.push_back(std::move(buffer));
    }
    for (auto& buffer : buffers)
        argv.push_back(buffer.data());
    argv.push_back(nullptr);
    entry(int(arguments.size()), argv.data());
    return true;
}
