#include "chapter_list.h"
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace authoring {

namespace {
// A DVD title's chapters are numbered 1 to 99.
constexpr std::size_t MaxChapters = 99;
// More than a list of 99 chapters could ever need; anything larger is not ours.
constexpr long MaxListBytes = 64 * 1024;
// About a day: no slideshow is longer, and the times stay exact in three decimals.
constexpr double MaxSeconds = 86400.0;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

bool ReadSmallFile(const std::string& path, std::string& text, std::string& note) {
    std::FILE* raw = std::fopen(path.c_str(), "rb");
    if (!raw) {
        if (errno != ENOENT)
            note = "the chapter list " + path + " cannot be read: " + std::strerror(errno);
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> file(raw);
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, raw)) > 0) {
        text.append(buffer, got);
        if (static_cast<long>(text.size()) > MaxListBytes) {
            note = "the chapter list " + path + " is too large to be one";
            return false;
        }
    }
    if (std::ferror(raw)) {
        note = "the chapter list " + path + " cannot be read";
        return false;
    }
    return true;
}

// A time as the creator writes it: digits, a point and digits, nothing else.
bool ParseSeconds(const std::string& line, double& seconds) {
    if (line.empty() || line.size() > 20)
        return false;
    bool point = false, digits = false;
    for (char c : line) {
        if (c == '.' && !point)
            point = true;
        else if (c >= '0' && c <= '9')
            digits = true;
        else
            return false;
    }
    if (!digits)
        return false;
    // strtod follows the C locale's decimal point, which a host program may have changed.
    double whole = 0, fraction = 0, scale = 1;
    bool after = false;
    for (char c : line) {
        if (c == '.') {
            after = true;
            continue;
        }
        if (after) {
            scale /= 10;
            fraction += (c - '0') * scale;
        } else {
            whole = whole * 10 + (c - '0');
        }
    }
    seconds = whole + fraction;
    return std::isfinite(seconds) && seconds <= MaxSeconds;
}

} // namespace

std::vector<std::string> SpreadEvenly(const std::vector<std::string>& times, std::size_t count) {
    const std::size_t n = times.size();
    if (n <= count || count < 2)
        return count == 1 && n > 0 ? std::vector<std::string>{times.front()} : times;
    // Chapter k begins at entry round(k * (n - 1) / (count - 1)): the first at the
    // movie's start, the last at its last entry, a chapter every few entries between.
    std::vector<std::string> chosen;
    chosen.reserve(count);
    for (std::size_t k = 0; k < count; ++k)
        chosen.push_back(times[(k * (n - 1) + (count - 1) / 2) / (count - 1)]);
    return chosen;
}

std::string ChapterFileOf(const std::string& movieFile) {
    return movieFile + ".chapters";
}

std::string ChapterArgument(const std::string& movieFile, std::string& note) {
    note.clear();
    const std::string path = ChapterFileOf(movieFile);
    std::string text;
    if (!ReadSmallFile(path, text, note))
        return {};
    std::vector<std::string> times;
    double previous = -1;
    std::size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        double seconds = 0;
        if (!ParseSeconds(line, seconds) || seconds <= previous || (times.empty() && seconds != 0)) {
            note = "the chapter list " + path + " is not usable (line " + std::to_string(lineNumber) +
                   "); the disc gets one chapter";
            return {};
        }
        previous = seconds;
        times.push_back(line);
    }
    if (times.empty()) {
        note = "the chapter list " + path + " is empty; the disc gets one chapter";
        return {};
    }
    if (times.size() > MaxChapters) {
        note = "a DVD title holds " + std::to_string(MaxChapters) + " chapters; the " +
               std::to_string(times.size()) + " of " + path + " are spread evenly over the movie";
        times = SpreadEvenly(times, MaxChapters);
    }
    std::string argument;
    for (const std::string& t : times)
        argument += (argument.empty() ? "" : ",") + t;
    return argument;
}

} // namespace authoring
