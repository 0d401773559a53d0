#pragma once
// What a disc holds, made by the external imaging programs: the DVD-Video image
// (genisoimage, streamed so no image file is needed) and the Video CD / Super Video CD
// cue/bin pair (vcdimager).
#include "platform/starburn/backend.h"
#include "platform/starburn/child_process.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace starburn {

constexpr std::int64_t kSectorSize = 2048;

// The genisoimage argument vector for the image of the folder tree (printSize: only ask
// its size). Links in the tree are followed.
std::vector<std::string> DvdImageArguments(const ImageRequest& request, const std::string& tree,
                                           bool printSize);

// The ISO 9660 date field of a local time: "YYYYMMDDHHMMSScc" and the offset from GMT
// in quarter hours.
std::array<char, 17> IsoVolumeDate(const ImageRequest& request);

// Which sectors between the first and the last file of an ISO 9660 image belong to no
// file or folder, read from the image's start (volume descriptor and folders). Answers
// false while that start does not yet hold every folder.
bool FindUnusedSectors(const std::vector<unsigned char>& head,
                       std::vector<std::pair<std::int64_t, std::int64_t>>& unused);

// The temporary folder the burner's private folders are made in: $TMPDIR, or /tmp.
// A Video CD or Super Video CD burn makes its disc image (.bin) there.
std::string TemporaryFolder();

// A fresh private folder in the temporary folder; removed with its contents on
// destruction.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    bool Ok() const { return !path_.empty(); }
    const std::string& Path() const { return path_; }
    const std::string& Error() const { return error_; }

private:
    std::string path_;
    std::string error_;
};

// The image streamed from genisoimage. The volume dates are the request's, written
// into the volume descriptor as it passes. genisoimage pads between the DVD-Video files
// with whatever its buffers held; those sectors pass as zeros.
//
// The disc holds the DVD-Video folder alone: VIDEO_TS with the files it holds when the
// stream starts, and an empty AUDIO_TS. Nothing else of the folder around them (a work
// folder is often the user's temporary folder) reaches the disc. Both genisoimage runs,
// the size and the stream, read that one staged set, so a file that appears meanwhile
// cannot make the image differ from the size the recording was set up for.
class DvdImageStream {
public:
    // Stages the set, asks genisoimage for the size first, then starts the stream. 0 or
    // a result code with error set.
    std::uint8_t Start(const ImageRequest& request, std::string& error);
    std::int64_t Size() const { return size_; }
    // Reads up to n bytes; 0 at the end, -1 on a read error.
    long Read(unsigned char* buffer, std::size_t n);
    // Waits for genisoimage and checks that it succeeded and delivered Size() bytes.
    std::uint8_t Finish(std::string& error);
    // Ends genisoimage early (its reader then sees the end); Finish still follows.
    void Stop();

private:
    std::unique_ptr<TempFolder> tree_; // the staged set; gone with the stream
    ChildProcess child_;
    std::int64_t size_ = 0;
    std::int64_t offset_ = 0;
    std::array<char, 17> date_{};
    bool stopped_ = false;
    std::vector<unsigned char> head_; // the image's start, until its folders are known
    bool layoutKnown_ = false;
    std::vector<std::pair<std::int64_t, std::int64_t>> unused_; // sector ranges [from, to)
};

// Writes the whole image to a file.
std::uint8_t WriteDvdImage(const ImageRequest& request, const std::string& path, std::string& error);

// The vcdimager argument vector: type "vcd2" or "svcd"; cue/bin names relative to the
// folder it runs in.
std::vector<std::string> VideoCdArguments(bool super, const std::string& volumeLabel,
                                          const std::string& cueName, const std::string& binName,
                                          const std::string& mpegFile);

// Makes folder/base.cue and folder/base.bin from the MPEG file; both are removed again
// when vcdimager fails.
std::uint8_t MakeVideoCdImage(bool super, const std::string& mpegFile, const std::string& volumeLabel,
                              const std::string& folder, const std::string& base, std::string& error);

} // namespace starburn
