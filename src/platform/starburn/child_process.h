#pragma once
// Runs an external program from an argument vector (never through a shell), in a
// process group of its own and with none of our descriptors but its three standard
// ones, with its standard error kept for the failure text.
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace starburn {

struct ChildOptions {
    std::map<std::string, std::string> environment; // set in the child, on top of ours
    std::string workingFolder;                      // empty: ours
    bool pipeStdout = false;                        // else the child's output goes to /dev/null
};

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // A child still running is asked to end (SIGTERM to its group), killed with its
    // group when it has not ended after StopGrace, and reaped.
    ~ChildProcess();

    // How long a child asked to end may take before it is killed.
    static constexpr std::chrono::seconds StopGrace{3};

    // Starts the program (looked up on PATH). On failure error says why.
    bool Start(const std::vector<std::string>& argv, const ChildOptions& options, std::string& error);
    // The read end of the child's standard output (pipeStdout); owned by this object.
    int StdoutFd() const { return stdoutFd_; }
    void CloseStdout();
    // Reads standard error on a thread of its own until the child closes it, so a
    // child whose output is consumed elsewhere never blocks on a full error pipe.
    void DrainStderrInBackground();
    // Reads standard error on this thread, handing over each line (split at \n or \r)
    // as it arrives; between reads keepGoing is asked, and a false answer terminates
    // the child. Ends when the child closes its standard error.
    void ReadStderrLines(const std::function<void(const std::string&)>& onLine,
                         const std::function<bool()>& keepGoing);
    void Terminate();
    // Waits for the end; answers the exit code, or -1 when a signal ended it.
    int Wait();
    // The child's process id, which is also its process group's; -1 when none runs.
    pid_t Pid() const { return pid_; }
    const std::string& Stderr() const { return stderr_; }
    std::string StderrTail(std::size_t limit = 700) const;

private:
    // Waits up to StopGrace for the child asked to end, then kills its group; reaps it.
    void StopAndReap();

    pid_t pid_ = -1;
    int stdoutFd_ = -1;
    int stderrFd_ = -1;
    std::string stderr_;
    std::thread drain_;
};

// Hands each complete line of pending (ended by LF or CR; empty ones skipped) to
// onLine and leaves the unfinished rest in pending.
void TakeLines(std::string& pending, const std::function<void(const std::string&)>& onLine);

struct ProgramResult {
    bool started = false;
    int exitCode = -1;
    std::string error;  // why it did not start
    std::string output; // standard output
    std::string stderrText;
    bool Succeeded() const { return started && exitCode == 0; }
    // "NAME could not be started: ..." or "NAME failed (exit code N): stderr"
    std::string FailureText(const std::string& name) const;
};

// Runs the program to its end, collecting its standard output and error.
ProgramResult RunProgram(const std::vector<std::string>& argv, const ChildOptions& options = {});

} // namespace starburn
