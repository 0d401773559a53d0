#pragma once
// Writing a Video CD / Super Video CD cue/bin pair with the cdrdao program.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace starburn {

std::vector<std::string> CdrdaoWriteArguments(const std::string& devicePath, bool bufferUnderrunProtection,
                                              const std::string& cueName);

// Reads "Wrote N of M MB" (cdrdao's progress on standard error) into bytes.
bool ParseCdrdaoProgress(const std::string& line, std::int64_t& recorded, std::int64_t& toRecord);

struct CdrdaoRun {
    bool started = false;
    bool cancelled = false;
    int exitCode = -1;
    std::string stderrText;
    std::string error; // why it did not start
};

// Runs `cdrdao write` in folder on folder/cueName; progress is reported as it is read,
// on this thread; keepGoing false stops the program.
CdrdaoRun RunCdrdaoWrite(const std::string& devicePath, bool bufferUnderrunProtection,
                         const std::string& folder, const std::string& cueName,
                         const std::function<void(std::int64_t recorded, std::int64_t toRecord)>& onProgress,
                         const std::function<bool()>& keepGoing);

// The result code for a failed run, from what cdrdao said.
std::uint8_t CdrdaoFailureCode(const CdrdaoRun& run);

} // namespace starburn
