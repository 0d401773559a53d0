/*
 * Runs the authoring library's CreatIFOVOB entry once per call. LoadedLibrary keeps the shared
 * object open with dlopen for that call only. The arguments are copied into fixed zero-filled
 * buffers, and the entry runs on a worker thread while the calling thread wakes every 50 ms. The
 * library's lines are queued by TakeLibraryLine into a PendingLines under its mutex. The calling
 * thread drains that queue and hands each line to onLine, so onLine runs only on the calling
 * thread.
 */
#include "burn/authoring_library.h"
#include "app/paths.h"
#include "app/program_files.h"
#include "platform/starburn/starburn.h"
#include <QFile>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <dlfcn.h>
#include <mutex>
#include <thread>
#include <vector>

namespace {
using CreatIFOVOBFunction = int (*)(int argc, char** argv);
using CancelIFOVOBFunction = void (*)();
using MessageHandler = void (*)(const char* line, void* context);
using SetIFOVOBMessagesFunction = void (*)(MessageHandler handler, void* context);

// The library's lines, from its worker thread, waiting for the calling thread.
struct PendingLines {
    std::mutex mutex;
    std::deque<QString> lines;
};

// The library calls this with the context given to SetIFOVOBMessages; a null line is queued as an
// empty text, so each call adds exactly one entry.
extern "C" void TakeLibraryLine(const char* line, void* context) {
    auto* pending = static_cast<PendingLines*>(context);
    const std::lock_guard<std::mutex> lock(pending->mutex);
    pending->lines.push_back(QString::fromLocal8Bit(line ? line : ""));
}

class LoadedLibrary {
public:
    // RTLD_NOW resolves every symbol at load, so a library with an unresolved reference fails here
    // with a null handle_ rather than during the call; RTLD_LOCAL keeps its symbols out of later
    // lookups.
    explicit LoadedLibrary(const QString& path)
        : handle_(dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL)) {}
    ~LoadedLibrary() {
        if (handle_)
            dlclose(handle_);
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;
    // With a null handle every lookup answers null, which CallAuthoringLibrary reports as
    // NotLoaded.
    void* Symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

private:
    void* handle_;
};
} // namespace

QString AuthoringLibraryPath() {
    return JoinPath(ProgramLibraryFolder(), QStringLiteral("MyNewDA.so"));
}

QString TooLongAuthoringArgument(const QStringList& arguments) {
    for (const QString& argument : arguments)
        if (QFile::encodeName(argument).size() > AuthoringArgumentLimit)
            return argument;
    return QString();
}

AuthoringCall CallAuthoringLibrary(const QStringList& arguments, const std::function<void()>& waiting,
                                   const std::function<void(const QString&)>& onLine) {
    const QString path = AuthoringLibraryPath();
    if (!FileExists(path))
        return AuthoringCall::NotLoaded;
    const LoadedLibrary library(path);
    const auto entry = reinterpret_cast<CreatIFOVOBFunction>(library.Symbol("CreatIFOVOB"));
    if (!entry)
        return AuthoringCall::NotLoaded;
    const auto cancel = reinterpret_cast<CancelIFOVOBFunction>(library.Symbol("CancelIFOVOB"));
    const auto setMessages = reinterpret_cast<SetIFOVOBMessagesFunction>(library.Symbol("SetIFOVOBMessages"));
    PendingLines pending;
    // Swaps the whole queue out under the lock and calls onLine only after releasing it, so a slow
    // callback never holds up the library's next TakeLibraryLine.
    const auto passLines = [&] {
        std::deque<QString> lines;
        {
            const std::lock_guard<std::mutex> lock(pending.mutex);
            lines.swap(pending.lines);
        }
        if (onLine)
            for (const QString& line : lines)
                onLine(line);
    };
    if (setMessages)
        setMessages(&TakeLibraryLine, &pending);
    // Each argument in a zero-filled buffer of its own, as the library expects them.
    // A longer argument is never cut: the caller is told instead.
    std::vector<std::vector<char>> buffers;
    std::vector<char*> argv;
    for (const QString& argument : arguments) {
        const QByteArray bytes = QFile::encodeName(argument);
        if (bytes.size() > AuthoringArgumentLimit)
            return AuthoringCall::NotLoaded;
        // AuthoringArgumentLimit + 1 bytes, so even a 254-byte argument keeps its terminating
        // zero.
        std::vector<char> buffer(AuthoringArgumentLimit + 1, '\0');
        std::copy_n(bytes.constData(), bytes.size(), buffer.begin());
        buffers.push_back(std::move(buffer));
    }
    for (auto& buffer : buffers)
        argv.push_back(buffer.data());
    argv.push_back(nullptr);

    // The entry runs on a worker (dvdauthor takes seconds per gigabyte); this thread
    // passes a cancel on while it runs (again and again, so one that comes before the
    // library has begun is not lost) and lets its caller's window live.
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::thread worker([&] {
        // argc counts only the arguments; the null that ends argv lies past it.
        entry(int(arguments.size()), argv.data());
        const std::lock_guard<std::mutex> lock(mutex);
        done = true;
        ended.notify_all();
    });
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            if (ended.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; }))
                break;
        }
        if (cancel && StarBurn_CancelRequested())
            cancel();
        passLines();
        if (waiting)
            waiting();
    }
    worker.join();
    // The hook is removed before pending leaves scope, so no later line from the library can be
    // written into the dead stack object.
    if (setMessages)
        setMessages(nullptr, nullptr);
    passLines();
    // The cancel state is read again after the worker ends, so a cancel that came during the last
    // wait still reports Cancelled even when the entry finished.
    return StarBurn_CancelRequested() ? AuthoringCall::Cancelled : AuthoringCall::Called;
}
