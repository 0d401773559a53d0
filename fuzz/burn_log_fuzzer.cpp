// The texts the burner reads from others: cdrdao's standard error (split into lines as
// it arrives, its progress lines read into bytes, its failure mapped to a code and cut
// into a failure text) and the chapter list the authoring library reads beside a DVD
// movie. The first byte chooses which; the rest is the text.
#include "chapter_list.h"
#include "platform/starburn/cdrdao.h"
#include "platform/starburn/child_process.h"
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {
void Fail(const char* what, const std::string& detail = std::string()) {
    std::fprintf(stderr, "broken: %s %s\n", what, detail.c_str());
    std::abort();
}

void CheckCdrdaoLog(const std::string& text, std::size_t chunk) {
    // As the pipe delivers it: in chunks, lines completed across them.
    std::string pending;
    std::size_t lines = 0;
    const auto onLine = [&](const std::string& line) {
        ++lines;
        if (line.empty() || line.find_first_of("\r\n") != std::string::npos)
            Fail("line split");
        std::int64_t recorded = -1, toRecord = -1;
        if (starburn::ParseCdrdaoProgress(line, recorded, toRecord) &&
            (toRecord <= 0 || recorded < 0 || recorded > toRecord))
            Fail("progress", line);
    };
    for (std::size_t at = 0; at < text.size(); at += chunk) {
        pending.append(text, at, chunk);
        starburn::TakeLines(pending, onLine);
    }
    if (pending.find_first_of("\r\n") != std::string::npos)
        Fail("unfinished line holds a line end");

    starburn::CdrdaoRun run;
    run.started = true;
    run.exitCode = 1;
    run.stderrText = text;
    starburn::CdrdaoFailureCode(run);
    starburn::ProgramResult result;
    result.started = true;
    result.exitCode = 1;
    result.stderrText = text;
    const std::string failure = result.FailureText("cdrdao");
    if (failure.size() > 760)
        Fail("failure text not cut");
}

std::string ScratchList() {
    // On the RAM-backed file system when there is one: the reader wants a file.
    static const std::string movie = [] {
        const char* shm = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return std::string(shm) + "/pictavo-fuzz-" + std::to_string(getpid()) + ".mpg";
    }();
    return movie;
}

void CheckChapterList(const std::string& text) {
    const std::string movie = ScratchList();
    const std::string list = authoring::ChapterFileOf(movie);
    std::FILE* f = std::fopen(list.c_str(), "wb");
    if (!f)
        return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    std::string note;
    const std::string argument = authoring::ChapterArgument(movie, note);
    std::remove(list.c_str());
    if (argument.empty())
        return;
    // What dvdauthor is given: at most 99 times, ascending, the first 0, digits and points only.
    std::size_t count = 0;
    double previous = -1;
    std::size_t start = 0;
    while (start <= argument.size()) {
        const std::size_t comma = std::min(argument.find(',', start), argument.size());
        const std::string one = argument.substr(start, comma - start);
        if (one.empty() || one.find_first_not_of("0123456789.") != std::string::npos)
            Fail("chapter time", one);
        const double seconds = std::strtod(one.c_str(), nullptr);
        if (count == 0 ? seconds != 0 : seconds <= previous)
            Fail("chapter order", argument);
        previous = seconds;
        ++count;
        start = comma + 1;
    }
    if (count > 99)
        Fail("more than 99 chapters");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1)
        CheckChapterList(text);
    else
        CheckCdrdaoLog(text, 1 + (data[0] >> 1) * 37);
    return 0;
}
