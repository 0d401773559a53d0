/*
 * Starts external programs with posix_spawnp and collects their output through pipes. ChildProcess
 * owns the child's process id and the read ends of its pipes. Start comes first; then standard
 * error is read either on the caller's thread by ReadStderrLines, or on a thread of its own by
 * DrainStderrInBackground while the caller reads standard output; Wait joins that thread and reaps
 * the child. The destructor ends and reaps a child still running. RunProgram and ProgramResult
 * wrap the whole sequence for programs that are simply run to their end.
 */
#include "platform/starburn/child_process.h"
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace starburn {

namespace {

// Leaves fd at -1, so a second call, from CloseStdout and then the destructor, closes nothing.
void CloseFd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// An inherited entry whose name is in extra is dropped and extra's entries are appended, so every
// extra name appears once, with extra's value.
std::vector<std::string> ChildEnvironment(const std::map<std::string, std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) {
        const std::string entry = *e;
        const auto eq = entry.find('=');
        if (eq != std::string::npos && extra.count(entry.substr(0, eq)))
            continue;
        env.push_back(entry);
    }
    for (const auto& [key, value] : extra)
        env.push_back(key + "=" + value);
    return env;
}

// The pointers point into texts, which must outlive the result and not change size; the null at
// the end closes the array as posix_spawnp expects.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> p;
    for (auto& t : texts)
        p.push_back(t.data());
    p.push_back(nullptr);
    return p;
}

} // namespace

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        Terminate();
        StopAndReap();
    }
    if (drain_.joinable())
        drain_.join();
    CloseFd(stdoutFd_);
    CloseFd(stderrFd_);
}

bool ChildProcess::Start(const std::vector<std::string>& argv, const ChildOptions& options,
                         std::string& error) {
    if (argv.empty()) {
        error = "no program named";
        return false;
    }
    int outPipe[2] = {-1, -1};
    int errPipe[2] = {-1, -1};
    // Both pipes are close-on-exec, so our ends never reach the child; the copies dup2 makes onto
    // 1 and 2 in the child do not keep that flag. When the stdout pipe fails, the error pipe made
    // before it is closed.
    if (::pipe2(errPipe, O_CLOEXEC) != 0 || (options.pipeStdout && ::pipe2(outPipe, O_CLOEXEC) != 0)) {
        error = std::strerror(errno);
        CloseFd(errPipe[0]);
        CloseFd(errPipe[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (options.pipeStdout)
        posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    if (!options.workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.workingFolder.c_str());
    // None of our other descriptors (a drive, a library's pipe, a file being written)
    // reaches the program, whether or not its opener marked it close-on-exec.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    // The child starts with default signal handling whatever ours is.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Its own process group: stopping it reaches whatever it started, and the
    // terminal's Ctrl-C reaches only us (we decide what to stop).
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

    std::vector<std::string> args = argv;
    auto argPointers = Pointers(args);
    auto env = ChildEnvironment(options.environment);
    auto envPointers = Pointers(env);
    const int rc =
        ::posix_spawnp(&pid_, argv[0].c_str(), &actions, &attributes, argPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The parent drops the write ends at once: its reads see end of file only when every holder of
    // a write end, the child and anything it started, has closed it.
    CloseFd(errPipe[1]);
    CloseFd(outPipe[1]);
    if (rc != 0) {
        pid_ = -1;
        // posix_spawnp answers the error number itself instead of setting errno.
        error = std::strerror(rc);
        CloseFd(errPipe[0]);
        CloseFd(outPipe[0]);
        return false;
    }
    stderrFd_ = errPipe[0];
    stdoutFd_ = outPipe[0];
    return true;
}

void ChildProcess::CloseStdout() {
    CloseFd(stdoutFd_);
}

void ChildProcess::DrainStderrInBackground() {
    // At most one drain thread runs. It appends to stderr_, so Stderr() is read after Wait has
    // joined it; the descriptor is closed by the destructor, not by the thread.
    if (stderrFd_ < 0 || drain_.joinable())
        return;
    drain_ = std::thread([this] {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(stderrFd_, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            stderr_.append(buffer, static_cast<std::size_t>(n));
        }
    });
}

// A CRLF ending gives an empty line between CR and LF, which is skipped. Example: pending "a\r\nb"
// hands over "a" and leaves "b" for the next read.
void TakeLines(std::string& pending, const std::function<void(const std::string&)>& onLine) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < pending.size(); ++i) {
        if (pending[i] == '\n' || pending[i] == '\r') {
            if (i > start && onLine)
                onLine(pending.substr(start, i - start));
            start = i + 1;
        }
    }
    pending.erase(0, start);
}

void ChildProcess::ReadStderrLines(const std::function<void(const std::string&)>& onLine,
                                   const std::function<bool()>& keepGoing) {
    std::string pending;
    bool terminated = false;
    std::chrono::steady_clock::time_point stoppedAt;
    while (stderrFd_ >= 0) {
        // keepGoing is asked once per turn; after a false answer the group gets SIGTERM once and
        // keepGoing is not asked again.
        if (!terminated && keepGoing && !keepGoing()) {
            Terminate();
            terminated = true;
            stoppedAt = std::chrono::steady_clock::now();
        }
        // A program that ignores the request is killed; the pipe is left after that.
        if (terminated && std::chrono::steady_clock::now() - stoppedAt > StopGrace) {
            if (pid_ > 0)
                ::kill(-pid_, SIGKILL);
            // From StopGrace on, SIGKILL goes to the group on every turn; two seconds later the
            // loop gives up even when some member still holds the pipe open.
            if (std::chrono::steady_clock::now() - stoppedAt > std::chrono::seconds(5))
                break;
        }
        pollfd p{stderrFd_, POLLIN, 0};
        // The 100 ms timeout keeps keepGoing asked while the child is silent.
        const int ready = ::poll(&p, 1, 100);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::read(stderrFd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        stderr_.append(buffer, static_cast<std::size_t>(n));
        pending.append(buffer, static_cast<std::size_t>(n));
        TakeLines(pending, onLine);
    }
    // Text after the last line break is handed over as a final line.
    if (!pending.empty() && onLine)
        onLine(pending);
    CloseFd(stderrFd_);
}

void ChildProcess::Terminate() {
    if (pid_ > 0)
        ::kill(-pid_, SIGTERM);
}

int ChildProcess::Wait() {
    if (drain_.joinable())
        drain_.join();
    if (pid_ <= 0)
        return -1;
    int status = 0;
    pid_t r;
    do
        r = ::waitpid(pid_, &status, 0);
    while (r < 0 && errno == EINTR);
    // pid_ is cleared even when waitpid fails, so the destructor does nothing more for this child;
    // -1 then answers both a failed wait and a signal.
    pid_ = -1;
    if (r < 0)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ChildProcess::StopAndReap() {
    // The drain thread ends only when the whole group has closed its standard error, so
    // the group is dealt with before the thread is joined: the group gets the grace to
    // end, and what is left of it then is killed.
    const pid_t group = pid_;
    const auto until = std::chrono::steady_clock::now() + StopGrace;
    bool reaped = false;
    int status = 0;
    for (;;) {
        if (!reaped) {
            const pid_t r = ::waitpid(pid_, &status, WNOHANG);
            reaped = r == pid_ || (r < 0 && errno != EINTR);
        }
        // Signal 0 only tests whether any process of the group is left. The loop ends once the
        // child is reaped and its group is empty, or at the deadline, checking every 20 ms.
        if (reaped && ::kill(-group, 0) != 0)
            break; // no one of the group is left
        if (std::chrono::steady_clock::now() >= until) {
            ::kill(-group, SIGKILL);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // After the SIGKILL the child may still be unreaped; this blocking wait collects it.
    if (!reaped) {
        pid_t r;
        do
            r = ::waitpid(pid_, &status, 0);
        while (r < 0 && errno == EINTR);
    }
    pid_ = -1;
}

// Trailing line breaks and spaces are trimmed before the cut. Example: 1,000 bytes with limit 700
// give "..." and the last 700.
std::string ChildProcess::StderrTail(std::size_t limit) const {
    std::string text = stderr_;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    if (text.size() > limit)
        text = "..." + text.substr(text.size() - limit);
    return text;
}

std::string ProgramResult::FailureText(const std::string& name) const {
    if (!started)
        return name + " could not be started: " + error;
    std::string text = stderrText;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    if (text.size() > 700)
        text = "..." + text.substr(text.size() - 700);
    // A negative exit code is what Wait answers for a signal. Example: "vcdimager failed (exit
    // code 1): <tail>", or a full stop instead of the tail when standard error was empty.
    const std::string how =
        exitCode < 0 ? "was stopped by a signal" : "failed (exit code " + std::to_string(exitCode) + ")";
    return name + " " + how + (text.empty() ? std::string(".") : ": " + text);
}

ProgramResult RunProgram(const std::vector<std::string>& argv, const ChildOptions& options) {
    ProgramResult result;
    ChildProcess child;
    ChildOptions o = options;
    // Standard output is always piped here; standard error is drained on its own thread while this
    // thread reads standard output, so a child filling either pipe never blocks.
    o.pipeStdout = true;
    if (!child.Start(argv, o, result.error))
        return result;
    result.started = true;
    child.DrainStderrInBackground();
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(child.StdoutFd(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    child.CloseStdout();
    result.exitCode = child.Wait();
    result.stderrText = child.Stderr();
    return result;
}

} // namespace starburn
