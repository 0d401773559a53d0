// CreatIFOVOB(argc, argv): the burner's two calls, shaped like a program's command line.
//   titles:            NAME -o DIR -f MOVIE   -> dvdauthor -o DIR -t [-c LIST] -f MOVIE
//   table of contents: NAME -T -o DIR         -> dvdauthor -o DIR -T
// dvdauthor runs from an argument vector, with VIDEO_FORMAT (PAL or NTSC) from the
// movie's frame rate in its environment; CancelIFOVOB() stops it. An empty AUDIO_TS is put beside VIDEO_TS.
// A chapter list beside the movie (MOVIE.chapters) gives the title its chapters.
// Answers 0 on success. dvdauthor's lines and our own notes and failures go to the
// handler the host gave SetIFOVOBMessages, a line a call, on the thread that runs
// CreatIFOVOB; without one, to standard error.
#include "chapter_list.h"
#include "platform/starburn/child_process.h"
#include "video_format.h"
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct Request {
    std::string folder;
    std::string movie;
    bool tableOfContents = false;
};

bool ParseArguments(int argc, char** argv, Request& request, std::string& error) {
    if (argc < 1 || !argv) {
        error = "no arguments";
        return false;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i] ? argv[i] : "";
        if ((a == "-o" || a == "-f") && i + 1 < argc && argv[i + 1]) {
            (a == "-o" ? request.folder : request.movie) = argv[++i];
        } else if (a == "-T") {
            request.tableOfContents = true;
        } else if (a == "-t") {
            // dvdauthor's own word for the titles call; it is implied by -f.
        } else {
            error = "unknown argument \"" + a + "\"";
            return false;
        }
    }
    if (request.folder.empty()) {
        error = "no output folder (-o)";
        return false;
    }
    if (request.tableOfContents == !request.movie.empty()) {
        error = "give either a movie (-f) or the table of contents (-T)";
        return false;
    }
    return true;
}

// dvdauthor treats a movie name that ends with '|' as a command to run; such a name
// reaches it through a link with a plain name instead.
struct PlainName {
    std::string path;
    std::string linkFolder;
    ~PlainName() {
        if (!linkFolder.empty()) {
            ::unlink((linkFolder + "/movie.mpg").c_str());
            ::rmdir(linkFolder.c_str());
        }
    }
};

bool MakePlain(const std::string& movie, PlainName& plain, std::string& error) {
    if (movie.empty() || movie.back() != '|') {
        plain.path = movie;
        return true;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pictavo-author-XXXXXX";
    char* real = ::realpath(movie.c_str(), nullptr);
    if (!real || !::mkdtemp(pattern.data())) {
        error = std::string("cannot reach the movie: ") + std::strerror(errno);
        std::free(real);
        return false;
    }
    plain.linkFolder = pattern;
    plain.path = pattern + "/movie.mpg";
    const bool linked = ::symlink(real, plain.path.c_str()) == 0;
    std::free(real);
    if (!linked) {
        error = std::string("cannot reach the movie: ") + std::strerror(errno);
        return false;
    }
    return true;
}

// Set by CancelIFOVOB; the running dvdauthor is stopped when it is seen.
std::atomic<bool> cancelled{false};

// Where the lines go; set by SetIFOVOBMessages.
std::atomic<void (*)(const char*, void*)> messageHandler{nullptr};
std::atomic<void*> messageContext{nullptr};

void Say(const std::string& line) {
    if (const auto handler = messageHandler.load())
        handler(line.c_str(), messageContext.load());
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

// How long dvdauthor may go without a word before it is taken for hung: it reports its
// progress every few megabytes.
constexpr auto kSilenceLimit = std::chrono::minutes(10);

// Runs the program as the burner's other programs run (its own process group, none of
// our descriptors, never through a shell) and waits until it ends, is cancelled or
// falls silent for too long; its messages are passed on (Say).
int Run(const std::vector<std::string>& args, const std::string& videoFormat, std::string& error) {
    starburn::ChildOptions options;
    if (!videoFormat.empty())
        options.environment["VIDEO_FORMAT"] = videoFormat;
    starburn::ChildProcess child;
    if (!child.Start(args, options, error)) {
        error = args[0] + " could not be started: " + error;
        return -1;
    }
    auto lastWord = std::chrono::steady_clock::now();
    bool stopped = false, silent = false;
    child.ReadStderrLines(
        [&](const std::string& line) {
            lastWord = std::chrono::steady_clock::now();
            Say(line);
        },
        [&] {
            stopped = cancelled.load();
            silent = std::chrono::steady_clock::now() - lastWord > kSilenceLimit;
            return !stopped && !silent;
        });
    const int code = child.Wait();
    if (stopped) {
        error = args[0] + " was stopped: the authoring was cancelled";
        return -1;
    }
    if (silent) {
        error = args[0] + " was stopped: it reported nothing for " +
                std::to_string(std::chrono::duration_cast<std::chrono::minutes>(kSilenceLimit).count()) +
                " minutes";
        return -1;
    }
    if (code != 0) {
        error = args[0] + (code > 0 ? " failed with exit code " + std::to_string(code)
                                    : std::string(" was stopped by a signal"));
        return code > 0 ? code : -1;
    }
    return 0;
}

int Fail(const std::string& text, int code) {
    Say("MyNewDA: " + text);
    return code;
}

} // namespace

// Stops a CreatIFOVOB call in progress, from any thread or a signal handler: its
// dvdauthor is ended and the call answers a failure. Until the next call begins.
extern "C" __attribute__((visibility("default"))) void CancelIFOVOB() {
    cancelled.store(true);
}

// Hands every later line of CreatIFOVOB to handler(line, context) instead of standard
// error; a null handler brings standard error back. Optional: a host that does not know
// it never calls it.
extern "C" __attribute__((visibility("default"))) void SetIFOVOBMessages(void (*handler)(const char*, void*),
                                                                         void* context) {
    messageContext.store(context);
    messageHandler.store(handler);
}

extern "C" __attribute__((visibility("default"))) int CreatIFOVOB(int argc, char** argv) {
    cancelled.store(false);
    try {
        Request request;
        std::string error;
        if (!ParseArguments(argc, argv, request, error))
            return Fail(error, 2);
        std::vector<std::string> args = {"dvdauthor", "-o", request.folder};
        authoring::VideoFormat format;
        PlainName plain;
        if (request.tableOfContents) {
            format = authoring::AuthoredVideoFormat(request.folder);
            args.push_back("-T");
        } else {
            struct stat info {};
            if (::stat(request.movie.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
                return Fail("the movie " + request.movie + " cannot be read", 2);
            format = authoring::MovieVideoFormat(request.movie);
            if (!MakePlain(request.movie, plain, error))
                return Fail(error, 2);
            args.push_back("-t");
            // One chapter per photo when the movie creator left its list beside the movie.
            std::string note;
            const std::string chapters = authoring::ChapterArgument(request.movie, note);
            if (!note.empty())
                Say("MyNewDA: " + note);
            if (!chapters.empty())
                args.insert(args.end(), {"-c", chapters});
            args.insert(args.end(), {"-f", plain.path});
        }
        if (format == authoring::VideoFormat::Unknown)
            return Fail(request.tableOfContents ? "the folder " + request.folder + " holds no authored title"
                                                : "the movie " + request.movie + " has no DVD frame rate",
                        2);
        const int rc = Run(args, authoring::VideoFormatName(format), error);
        if (rc != 0)
            return Fail(error, rc < 0 ? 1 : rc);
        // Players expect AUDIO_TS beside VIDEO_TS, even empty.
        const std::string audio = request.folder + "/AUDIO_TS";
        if (::mkdir(audio.c_str(), 0755) != 0 && errno != EEXIST)
            return Fail("cannot make " + audio + ": " + std::strerror(errno), 1);
        return 0;
    } catch (const std::exception& e) {
        return Fail(e.what(), 1);
    }
}
