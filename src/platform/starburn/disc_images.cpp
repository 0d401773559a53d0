/*
 * Makes the disc images that are recorded: a DVD-Video image streamed from genisoimage and a Video
 * CD cue/bin pair made by vcdimager. For a DVD, DvdImageStream::Start stages a tree of links in a
 * TempFolder and runs genisoimage once to learn the size and again to stream the image. Read
 * passes the image on while zeroing the gaps between the extents FindUnusedSectors finds in the
 * image's start, and writes the requested date into the volume descriptor; Finish drains the rest
 * and checks exit code and size. WriteDvdImage runs that sequence into a file.
 */
#include "platform/starburn/disc_images.h"
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace starburn {

namespace fs = std::filesystem;

namespace {

// A path handed to a program as an operand must not read as an option.
std::string Operand(const std::string& path) {
    // Example: "-movie.mpg" becomes "./-movie.mpg"; other paths pass unchanged.
    if (!path.empty() && path[0] == '-')
        return "./" + path;
    return path;
}

// Where the ISO 9660 primary volume descriptor keeps its dates (creation, modification,
// effective), as offsets into the image.
constexpr std::int64_t kVolumeDescriptor = 16 * kSectorSize;
constexpr std::int64_t kDateFields[] = {kVolumeDescriptor + 813, kVolumeDescriptor + 830,
                                        kVolumeDescriptor + 864};

// How much of the image's start is kept to find its folders.
constexpr std::size_t kHeadLimit = 4 << 20;

// ISO 9660 stores these numbers in both byte orders; the little-endian half comes first.
std::uint32_t Le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

struct Extent {
    std::int64_t from, to; // sectors
    bool folder;
};

// Walks one folder's records; false when a record or folder lies beyond head.
bool WalkFolder(const std::vector<unsigned char>& head, std::int64_t sector, std::int64_t bytes, int depth,
                std::vector<Extent>& extents) {
    // The depth limit and the bound on head keep the walk finite whatever the bytes claim. For the
    // stream a false answer means more of the image is needed: Read tries again after its next
    // chunk.
    if (depth > 8 || bytes < 0)
        return false;
    const std::int64_t start = sector * kSectorSize;
    if (start + bytes > static_cast<std::int64_t>(head.size()))
        return false;
    std::int64_t at = 0;
    while (at < bytes) {
        const unsigned char* r = head.data() + start + at;
        const int length = r[0];
        if (length == 0) { // records never cross a sector: on to the next one
            at = (at / kSectorSize + 1) * kSectorSize;
            continue;
        }
        // 34 bytes is the smallest record, 33 fixed bytes and a one-byte name. A record running
        // past the folder's end stops the walk.
        if (length < 34 || at + length > bytes)
            return false;
        // Bytes 2 and 10 hold the extent's first sector and its size, byte 25 the flags, with bit
        // 2 marking a folder.
        const std::int64_t extent = Le32(r + 2);
        const std::int64_t size = Le32(r + 10);
        const bool folder = (r[25] & 2) != 0;
        // A one-byte name of 0 or 1 is the folder's own entry or its parent's; following those
        // would walk back up the tree.
        const bool self = r[32] == 1 && (r[33] == 0 || r[33] == 1);
        if (!self) {
            // The size is rounded up to whole sectors: one byte beyond a sector boundary takes one
            // more sector.
            extents.push_back({extent, extent + (size + kSectorSize - 1) / kSectorSize, folder});
            if (folder && !WalkFolder(head, extent, size, depth + 1, extents))
                return false;
        }
        at += length;
    }
    return true;
}

// The folder's modification and access times given to its staged stand-in, so the
// disc's folders are dated as the authored ones.
void CopyTimes(const fs::path& from, const fs::path& to) {
    struct stat info {};
    if (::stat(from.c_str(), &info) != 0)
        return;
    const timespec times[2] = {info.st_atim, info.st_mtim};
    ::utimensat(AT_FDCWD, to.c_str(), times, 0);
}

// Stages what the disc holds in tree: VIDEO_TS with a link to each file directly in
// root/VIDEO_TS (folders inside it stay behind), and an empty AUDIO_TS.
std::uint8_t StageDiscTree(const std::string& root, const std::string& tree, std::string& error) {
    std::error_code ec;
    // VIDEO_TS is made absolute so the links made below resolve from the staged tree.
    const fs::path videoTs = fs::absolute(fs::path(root) / "VIDEO_TS", ec);
    if (ec || !fs::is_directory(videoTs, ec)) {
        error = "There is no DVD-Video folder at " + (fs::path(root) / "VIDEO_TS").string() + ".";
        return STARBURN_NOT_FOUND;
    }
    const fs::path stagedVideo = fs::path(tree) / "VIDEO_TS";
    const fs::path stagedAudio = fs::path(tree) / "AUDIO_TS";
    // create_directory answers false when the folder already exists too, so tree must be fresh, as
    // a new TempFolder is.
    if (!fs::create_directory(stagedVideo, ec) || !fs::create_directory(stagedAudio, ec)) {
        error = "Cannot make a folder in " + tree + ": " + ec.message();
        return STARBURN_SYSTEM_CALL_FAILED;
    }
    fs::directory_iterator it(videoTs, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code kind;
        // Only regular files, or links to them, get a link; subfolders are skipped. genisoimage
        // runs with -follow-links, so it reads the authored files through these links.
        if (!it->is_regular_file(kind))
            continue;
        fs::create_symlink(it->path(), stagedVideo / it->path().filename(), ec);
        if (ec)
            break;
    }
    if (ec) {
        error = "Cannot read the DVD-Video folder " + videoTs.string() + ": " + ec.message();
        return STARBURN_SYSTEM_CALL_FAILED;
    }
    const fs::path audioTs = fs::path(root) / "AUDIO_TS";
    // Without an authored AUDIO_TS the staged one takes VIDEO_TS's times.
    CopyTimes(fs::is_directory(audioTs, ec) ? audioTs : videoTs, stagedAudio);
    CopyTimes(videoTs, stagedVideo);
    CopyTimes(root, tree);
    return STARBURN_OK;
}

} // namespace

bool FindUnusedSectors(const std::vector<unsigned char>& head,
                       std::vector<std::pair<std::int64_t, std::int64_t>>& unused) {
    unused.clear();
    const std::int64_t pvd = 16 * kSectorSize;
    // Too short to hold the primary volume descriptor: not yet known, so false.
    if (static_cast<std::int64_t>(head.size()) < pvd + kSectorSize)
        return false;
    const unsigned char* d = head.data() + pvd;
    if (d[0] != 1 || std::memcmp(d + 1, "CD001", 5) != 0)
        return false;
    std::vector<Extent> extents;
    // The root folder's record starts at byte 156 of the descriptor.
    if (!WalkFolder(head, Le32(d + 156 + 2), Le32(d + 156 + 10), 0, extents))
        return false;
    // Only files with data set the span, from the first sector of any file to the end of the last.
    // With no such file nothing is reported and the answer is true.
    std::int64_t first = -1, last = -1;
    for (const auto& e : extents)
        if (!e.folder && e.to > e.from) {
            first = first < 0 ? e.from : std::min(first, e.from);
            last = std::max(last, e.to);
        }
    if (first < 0)
        return true;
    std::sort(extents.begin(), extents.end(),
              [](const Extent& a, const Extent& b) { return a.from < b.from; });
    // A sweep over extents sorted by start records each gap inside the span; folders count as
    // covering. Example: files at sectors 20..30 and 40..50 with a folder at 35..36 give the
    // unused ranges 30..35 and 36..40.
    std::int64_t covered = first;
    for (const auto& e : extents) {
        if (e.to <= covered || e.from >= last)
            continue;
        if (e.from > covered)
            unused.emplace_back(covered, e.from);
        covered = std::max(covered, e.to);
    }
    if (covered < last)
        unused.emplace_back(covered, last);
    return true;
}

std::vector<std::string> DvdImageArguments(const ImageRequest& request, const std::string& tree,
                                           bool printSize) {
    std::vector<std::string> args = {"genisoimage",
                                     "-dvd-video",
                                     "-udf",
                                     "-quiet",
                                     "-follow-links",
                                     "-input-charset",
                                     "utf-8",
                                     "-V",
                                     request.volumeLabel,
                                     "-publisher",
                                     request.publisher,
                                     "-A",
                                     request.application};
    if (printSize)
        args.push_back("-print-size");
    args.push_back(Operand(tree));
    return args;
}

// The 17-byte ISO 9660 date: sixteen digits for year, month, day, hour, minute, second and
// hundredths, then the offset from GMT in 15-minute units.
std::array<char, 17> IsoVolumeDate(const ImageRequest& r) {
    std::tm t{};
    t.tm_year = r.year - 1900;
    t.tm_mon = r.month - 1;
    t.tm_mday = r.day;
    t.tm_hour = r.hour;
    t.tm_min = r.minute;
    t.tm_sec = r.second;
    t.tm_isdst = -1;
    // mktime works on a copy and fills tm_gmtoff for that local date, summer time included; when
    // it fails, the offset stays 0. Example: two hours east of GMT gives 7,200 seconds, so 8.
    std::tm normal = t;
    const std::time_t when = std::mktime(&normal);
    long offsetQuarters = 0;
    if (when != static_cast<std::time_t>(-1))
        offsetQuarters = normal.tm_gmtoff / 900;
    std::array<char, 17> field{};
    char digits[32];
    // Each clamp keeps its field at its width, so the digits are exactly 16 characters;
    // milliseconds become hundredths, 456 giving 45.
    std::snprintf(digits, sizeof digits, "%04d%02d%02d%02d%02d%02d%02d", std::clamp(r.year, 0, 9999),
                  std::clamp(r.month, 0, 99), std::clamp(r.day, 0, 99), std::clamp(r.hour, 0, 99),
                  std::clamp(r.minute, 0, 99), std::clamp(r.second, 0, 99),
                  std::clamp(r.millisecond / 10, 0, 99));
    std::memcpy(field.data(), digits, 16);
    // The offset is clamped to -48..52 and stored as a signed byte.
    field[16] = static_cast<char>(static_cast<signed char>(std::clamp(offsetQuarters, -48L, 52L)));
    return field;
}

std::uint8_t DvdImageStream::Start(const ImageRequest& request, std::string& error) {
    tree_ = std::make_unique<TempFolder>();
    if (!tree_->Ok()) {
        error = tree_->Error();
        return STARBURN_SYSTEM_CALL_FAILED;
    }
    if (const auto code = StageDiscTree(request.root, tree_->Path(), error))
        return code;
    // The first run only prints the image size in sectors; the second, with the same arguments
    // otherwise, streams the image to standard output.
    const auto sized = RunProgram(DvdImageArguments(request, tree_->Path(), true));
    if (!sized.Succeeded()) {
        error = sized.FailureText("genisoimage");
        return STARBURN_SYSTEM_CALL_FAILED;
    }
    char* end = nullptr;
    const long long sectors = std::strtoll(sized.output.c_str(), &end, 10);
    // No digits at the start of the output, or a size not above zero, leaves the size unknown.
    if (end == sized.output.c_str() || sectors <= 0) {
        error = "genisoimage did not tell the image size: " + sized.output;
        return STARBURN_UNEXPECTED;
    }
    size_ = sectors * kSectorSize;
    offset_ = 0;
    date_ = IsoVolumeDate(request);
    ChildOptions options;
    options.pipeStdout = true;
    if (!child_.Start(DvdImageArguments(request, tree_->Path(), false), options, error)) {
        error = "genisoimage could not be started: " + error;
        return STARBURN_SYSTEM_CALL_FAILED;
    }
    // Standard error goes to the drain thread, so genisoimage never stops on a full error pipe
    // while Read consumes its output.
    child_.DrainStderrInBackground();
    return STARBURN_OK;
}

long DvdImageStream::Read(unsigned char* buffer, std::size_t n) {
    if (child_.StdoutFd() < 0)
        return 0;
    ssize_t got;
    do
        got = ::read(child_.StdoutFd(), buffer, n);
    while (got < 0 && errno == EINTR);
    if (got <= 0)
        return got < 0 ? -1 : 0;
    // The image's start is collected, up to kHeadLimit (4 MiB), until FindUnusedSectors can read
    // the whole folder tree from it; then, or at the limit, the copy is freed and no more is
    // collected. When the limit comes first, unused_ stays empty and nothing is zeroed.
    if (!layoutKnown_ && offset_ < static_cast<std::int64_t>(kHeadLimit)) {
        head_.insert(head_.end(), buffer, buffer + got);
        layoutKnown_ = FindUnusedSectors(head_, unused_);
        if (layoutKnown_ || head_.size() >= kHeadLimit)
            std::vector<unsigned char>().swap(head_);
    }
    // Each unused range is cut to this chunk, bytes a..b of the image, then shifted by offset_
    // into the buffer.
    for (const auto& [from, to] : unused_) {
        const std::int64_t a = std::max(from * kSectorSize, offset_);
        const std::int64_t b = std::min(to * kSectorSize, offset_ + got);
        if (a < b)
            std::memset(buffer + (a - offset_), 0, static_cast<std::size_t>(b - a));
    }
    // A date field may fall partly in this chunk and partly in the next; each byte is written when
    // its image offset lies within this read.
    for (const std::int64_t field : kDateFields) {
        for (std::int64_t i = 0; i < static_cast<std::int64_t>(date_.size()); ++i) {
            const std::int64_t at = field + i - offset_;
            if (at >= 0 && at < got)
                buffer[at] = static_cast<unsigned char>(date_[static_cast<std::size_t>(i)]);
        }
    }
    offset_ += got;
    return static_cast<long>(got);
}

void DvdImageStream::Stop() {
    stopped_ = true;
    child_.Terminate();
}

std::uint8_t DvdImageStream::Finish(std::string& error) {
    // Whatever is left is read so genisoimage can finish (a size mismatch shows below).
    unsigned char rest[65536];
    // A read error ends the loop as end of file does; the exit code and size checks below then
    // decide.
    while (Read(rest, sizeof rest) > 0) {
    }
    child_.CloseStdout();
    const int code = child_.Wait();
    // After Stop, a negative code is taken as the stop's doing.
    if (stopped_ && code < 0)
        return STARBURN_USER_ABORT; // ended by Stop: the reason lies with the caller
    if (code != 0) {
        ProgramResult r;
        r.started = true;
        r.exitCode = code;
        r.stderrText = child_.Stderr();
        error = r.FailureText("genisoimage");
        return STARBURN_SYSTEM_CALL_FAILED;
    }
    // offset_ counts every byte read, so it matches size_ only when the stream held exactly the
    // announced sectors.
    if (offset_ != size_) {
        error = "genisoimage delivered " + std::to_string(offset_) + " bytes instead of the " +
                std::to_string(size_) + " it announced.";
        return STARBURN_UNEXPECTED;
    }
    return STARBURN_OK;
}

std::uint8_t WriteDvdImage(const ImageRequest& request, const std::string& path, std::string& error) {
    DvdImageStream stream;
    if (const auto code = stream.Start(request, error); code != STARBURN_OK)
        return code;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        error = "Cannot create " + path + ": " + std::strerror(errno);
        stream.Stop();
        return STARBURN_SYSTEM_CALL_FAILED;
    }
    std::vector<unsigned char> buffer(1 << 20);
    long got;
    bool written = true;
    int writeErrno = 0;
    while ((got = stream.Read(buffer.data(), buffer.size())) > 0) {
        if (std::fwrite(buffer.data(), 1, static_cast<std::size_t>(got), out) !=
            static_cast<std::size_t>(got)) {
            written = false;
            writeErrno = errno;
            break;
        }
    }
    // A close failure counts only when no write failed before it, so the first error's errno is
    // the one reported.
    if (std::fclose(out) != 0 && written) {
        written = false;
        writeErrno = errno;
    }
    if (!written) {
        // On any failure the stream is stopped and the partial file removed before the error is
        // answered.
        stream.Stop();
        std::error_code ec;
        fs::remove(path, ec);
        error = "Cannot write " + path + ": " + std::strerror(writeErrno);
        return STARBURN_SYSTEM_CALL_FAILED;
    }
    std::error_code ec;
    if (got < 0) {
        stream.Stop();
        fs::remove(path, ec);
        error = "Reading the image from genisoimage failed.";
        return STARBURN_SYSTEM_CALL_FAILED;
    }
    const auto code = stream.Finish(error);
    if (code != STARBURN_OK)
        fs::remove(path, ec); // no half image is left to be taken for a disc
    return code;
}

std::vector<std::string> VideoCdArguments(bool super, const std::string& volumeLabel,
                                          const std::string& cueName, const std::string& binName,
                                          const std::string& mpegFile) {
    return {"vcdimager", "-t",    super ? "svcd" : "vcd2", "-l", volumeLabel, "-c", cueName,
            "-b",        binName, Operand(mpegFile)};
}

std::uint8_t MakeVideoCdImage(bool super, const std::string& mpegFile, const std::string& volumeLabel,
                              const std::string& folder, const std::string& base, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(mpegFile, ec)) {
        error = "The MPEG file " + mpegFile + " does not exist.";
        return STARBURN_NOT_FOUND;
    }
    // vcdimager runs in the folder: the cue names the bin without a folder, so the pair
    // stays together and no odd character of the folder's name reaches the cue.
    const std::string mpeg = fs::absolute(mpegFile, ec).string();
    ChildOptions options;
    options.workingFolder = folder;
    const auto made =
        RunProgram(VideoCdArguments(super, volumeLabel, base + ".cue", base + ".bin", mpeg), options);
    if (!made.Succeeded()) {
        // A failed run leaves neither half of the pair behind.
        fs::remove(fs::path(folder) / (base + ".cue"), ec);
        fs::remove(fs::path(folder) / (base + ".bin"), ec);
        error = made.FailureText("vcdimager");
        return STARBURN_SYSTEM_CALL_FAILED;
    }
    return STARBURN_OK;
}

std::string TemporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return tmp && *tmp ? tmp : "/tmp";
}

TempFolder::TempFolder() {
    std::string pattern = TemporaryFolder() + "/pictavo-burn-XXXXXX";
    // mkdtemp replaces the XXXXXX in place; on failure path_ stays empty and error_ holds why.
    if (::mkdtemp(pattern.data()))
        path_ = pattern;
    else
        error_ = "Cannot make a folder in the temporary folder: " + std::string(std::strerror(errno));
}

TempFolder::~TempFolder() {
    if (path_.empty())
        return;
    std::error_code ec;
    // remove_all removes the staged links themselves, not the authored files they point to; errors
    // are ignored.
    fs::remove_all(path_, ec);
}

} // namespace starburn
