/*
 * Builds and runs a cdrdao write of a cue/bin pair and reads what it prints. RunCdrdaoWrite starts
 * the program through ChildProcess, hands each standard error line to ParseCdrdaoProgress, reports
 * the bytes to onProgress and asks keepGoing between reads. CdrdaoFailureCode then turns the
 * CdrdaoRun it answers into a result code from the collected error text.
 */
#include "platform/starburn/cdrdao.h"
#include "platform/starburn/child_process.h"
#include "platform/starburn/starburn.h"
#include <regex>

namespace starburn {

std::vector<std::string> CdrdaoWriteArguments(const std::string& devicePath, bool bufferUnderrunProtection,
                                              const std::string& cueName) {
    return {"cdrdao",
            "write",
            "--device",
            devicePath,
            "--buffer-under-run-protection",
            bufferUnderrunProtection ? "1" : "0",
            "-n",
            "-v",
            "2",
            cueName};
}

bool ParseCdrdaoProgress(const std::string& line, std::int64_t& recorded, std::int64_t& toRecord) {
    // A progress line is short. The regular expression engine recurses once per
    // character it matches, so a long run of blanks or digits (cdrdao's output is not
    // ours to trust) would overflow the stack.
    constexpr std::size_t MaxProgressLine = 256;
    if (line.size() > MaxProgressLine)
        return false;
    static const std::regex pattern(R"(Wrote\s+(\d+)\s+of\s+(\d+)\s+MB)");
    std::smatch m;
    if (!std::regex_search(line, m, pattern))
        return false;
    try {
        const std::int64_t n = std::stoll(m[1].str());
        const std::int64_t total = std::stoll(m[2].str());
        // Totals up to 2^40 MB keep the shift by 20 below the 64-bit limit; a zero or negative
        // total is not progress.
        if (total <= 0 || n < 0 || total > (std::int64_t{1} << 40))
            return false;
        // A count above the total is capped to it. Example: "Wrote 12 of 700 MB" gives 12,582,912
        // of 734,003,200 bytes.
        recorded = std::min(n, total) << 20;
        toRecord = total << 20;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

CdrdaoRun RunCdrdaoWrite(const std::string& devicePath, bool bufferUnderrunProtection,
                         const std::string& folder, const std::string& cueName,
                         const std::function<void(std::int64_t, std::int64_t)>& onProgress,
                         const std::function<bool()>& keepGoing) {
    CdrdaoRun run;
    ChildProcess child;
    ChildOptions options;
    options.workingFolder = folder;
    if (!child.Start(CdrdaoWriteArguments(devicePath, bufferUnderrunProtection, cueName), options, run.error))
        return run;
    run.started = true;
    child.ReadStderrLines(
        [&](const std::string& line) {
            std::int64_t recorded = 0, toRecord = 0;
            if (onProgress && ParseCdrdaoProgress(line, recorded, toRecord))
                onProgress(recorded, toRecord);
        },
        [&] {
            // Once keepGoing has said false, cancelled stays set and the answer stays false, so
            // ReadStderrLines terminates the child and the run is reported as a user abort.
            if (keepGoing && !keepGoing())
                run.cancelled = true;
            return !run.cancelled;
        });
    run.exitCode = child.Wait();
    run.stderrText = child.Stderr();
    return run;
}

std::uint8_t CdrdaoFailureCode(const CdrdaoRun& run) {
    if (!run.started)
        return STARBURN_SYSTEM_CALL_FAILED;
    if (run.cancelled)
        return STARBURN_USER_ABORT;
    const std::string& s = run.stderrText;
    const auto has = [&](const char* text) { return s.find(text) != std::string::npos; };
    // The first matching phrase wins, so the order decides: text naming both a busy device and an
    // underrun is reported as busy. Anything not recognised is reported as a failed command.
    if (has("busy") || has("Device or resource busy"))
        return STARBURN_DEVICE_BUSY;
    if (has("under run") || has("underrun"))
        return STARBURN_BUFFER_UNDERRUN;
    if (has("Cannot open") || has("No such file or directory"))
        return STARBURN_NOT_FOUND;
    if (has("not ready") || has("No disk") || has("no disk") || has("Medium not present"))
        return STARBURN_MEDIA_UNKNOWN;
    if (has("not empty") || has("not appendable") || has("closed"))
        return STARBURN_ILLEGAL_TRACK_OPERATION;
    return STARBURN_CDB_FAILED;
}

} // namespace starburn
