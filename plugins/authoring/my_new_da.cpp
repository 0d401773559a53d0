// CreatIFOVOB(argc, argv): the burner's two calls, shaped like a program's command line.
//   titles:            NAME -o DIR -f MOVIE   -> dvdauthor -o DIR -t [-c LIST] -f MOVIE
//   table of contents: NAME -T -o DIR         -> dvdauthor -o DIR -T
// dvdauthor runs from an argument vector, with VIDEO_FORMAT (PAL or NTSC) from the
// movie's frame rate in its environment. An empty AUDIO_TS is put beside VIDEO_TS.
// A chapter list beside the movie (MOVIE.chapters) gives the title its chapters.
// Answers 0 on success; failures are explained on standard error.
#include "chapter_list.h"
#include "video_format.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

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

// Runs the program and waits; its standard error goes to ours.
int Run(const std::vector<std::string>& args, const std::string& videoFormat, std::string& error) {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "VIDEO_FORMAT=", 13) != 0)
            env.emplace_back(*e);
    if (!videoFormat.empty())
        env.push_back("VIDEO_FORMAT=" + videoFormat);
    std::vector<char*> argp, envp;
    std::vector<std::string> argCopy = args;
    for (auto& a : argCopy)
        argp.push_back(a.data());
    argp.push_back(nullptr);
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 2, 1); // its chatter joins standard error
    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = args[0] + " could not be started: " + std::strerror(rc);
        return -1;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = args[0] + (WIFEXITED(status) ? " failed with exit code " + std::to_string(WEXITSTATUS(status))
                                             : std::string(" was stopped by a signal"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return 0;
}

int Fail(const std::string& text, int code) {
    std::fprintf(stderr, "MyNewDA: %s\n", text.c_str());
    return code;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int CreatIFOVOB(int argc, char** argv) {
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
                std::fprintf(stderr, "MyNewDA: %s\n", note.c_str());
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
