// Recording a DVD-Video image onto a drive held through libburn.
#include "platform/starburn/dvd_recording.h"
#include "platform/starburn/disc_images.h"
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace starburn {

using namespace std::chrono_literals;
using namespace burn;

// libburn's queued messages, for the failure text. errnoSeen: an operating-system error.
std::string TakeLibburnMessages(int* errnoSeen) {
    std::string text;
    char message[BURN_MSGS_MESSAGE_LEN];
    char severity[80];
    int code = 0, osErrno = 0;
    while (burn_msgs_obtain(const_cast<char*>("ALL"), &code, message, &osErrno, severity) == 1) {
        if (!text.empty())
            text += " ";
        text += message;
        if (osErrno != 0) {
            text += std::string(" (") + std::strerror(osErrno) + ")";
            if (errnoSeen)
                *errnoSeen = osErrno;
        }
    }
    return text;
}

namespace {

// Pumps the image from genisoimage into the pipe libburn reads, until the image ends,
// the reader goes away or stop is set.
void PumpImage(DvdImageStream* stream, int out, const std::atomic<bool>* stop) {
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    std::vector<unsigned char> buffer(1 << 16);
    long got;
    while (!stop->load() && (got = stream->Read(buffer.data(), buffer.size())) > 0) {
        const unsigned char* p = buffer.data();
        long left = got;
        while (left > 0) {
            if (stop->load()) {
                ::close(out);
                return;
            }
            pollfd ready{out, POLLOUT, 0};
            if (::poll(&ready, 1, 100) <= 0)
                continue;
            const ssize_t w = ::write(out, p, static_cast<std::size_t>(left));
            if (w < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (w <= 0) {
                ::close(out);
                return;
            }
            p += w;
            left -= w;
        }
    }
    ::close(out);
}

// Whether the fifo's reading thread has ended (or never began), waiting up to a while.
bool FifoEnded(burn_source* fifo) {
    const auto until = std::chrono::steady_clock::now() + 10s;
    for (;;) {
        int size = 0, free = 0;
        char* text = nullptr;
        const int status = burn_fifo_inquire_status(fifo, &size, &free, &text);
        if (status == 0 || (status & 4) != 0)
            return true;
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(20ms);
    }
}

} // namespace

std::uint8_t RecordImageOnDrive(burn_drive* drive, bool underrunProtection, const ImageRequest& request,
                                std::int64_t freeBlocks, const Diagnostics& d,
                                const RecordingProgress& progress) {
    DvdImageStream stream;
    std::string error;
    if (const auto code = stream.Start(request, error))
        return d.Fail(code, error);
    if (freeBlocks >= 0) {
        if (const auto code = CheckRoom(d, stream.Size(), static_cast<std::uint32_t>(freeBlocks), kSectorSize,
                                        OtherWayThan(true, false))) {
            stream.Stop();
            stream.Finish(error);
            return code;
        }
    }
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        const int e = errno;
        stream.Stop();
        stream.Finish(error);
        return d.Fail(STARBURN_SYSTEM_CALL_FAILED, std::string("No pipe: ") + std::strerror(e),
                      static_cast<std::uint32_t>(e));
    }
    // The pump writes without blocking: once libburn stops reading (a full disk, a
    // write error) a blocking write of a whole chunk would never return, and the join
    // below would wait for it for ever.
    ::fcntl(pipeFds[1], F_SETFL, ::fcntl(pipeFds[1], F_GETFL) | O_NONBLOCK);
    std::atomic<bool> stopPump{false};
    std::thread pump(PumpImage, &stream, pipeFds[1], &stopPump);

    const std::int64_t size = stream.Size();
    burn_source* fdSource = burn_fd_source_new(pipeFds[0], -1, size);
    // An 8 MB fifo in 64 KB chunks, read with whole-chunk reads from the pipe: with
    // sector-sized chunks the file drive wrote at half the speed (bench_burn).
    burn_source* fifo = fdSource ? burn_fifo_source_new(fdSource, 32 * kSectorSize, 128, 2) : nullptr;
    if (fdSource)
        burn_source_free(fdSource);
    else
        ::close(pipeFds[0]);
    burn_disc* disc = burn_disc_create();
    burn_session* session = burn_session_create();
    burn_track* track = burn_track_create();
    burn_write_opts* opts = burn_write_opts_new(drive);
    std::uint8_t code = STARBURN_OK;
    std::string text;
    if (!fifo || !disc || !session || !track || !opts) {
        code = STARBURN_NO_MEMORY;
        text = "The recording could not be set up.";
    } else {
        burn_disc_add_session(disc, session, BURN_POS_END);
        burn_track_define_data(track, 0, 0, 0, BURN_MODE1);
        burn_track_set_source(track, fifo);
        burn_session_add_track(session, track, BURN_POS_END);
        burn_write_opts_set_perform_opc(opts, 0);
        burn_write_opts_set_multi(opts, 0);
        burn_write_opts_set_simulate(opts, 0);
        burn_write_opts_set_underrun_proof(opts, underrunProtection ? 1 : 0);
        char reasons[BURN_REASONS_LEN] = {};
        if (burn_write_opts_auto_write_type(opts, disc, reasons, 0) == BURN_WRITE_NONE) {
            code = STARBURN_MEDIA_UNKNOWN;
            text = std::string("The disc cannot take this recording: ") + reasons;
        }
    }
    bool cancelled = false;
    if (code == STARBURN_OK) {
        burn_disc_write(opts, disc);
        burn_progress state{};
        while (burn_drive_get_status(drive, &state) != BURN_DRIVE_IDLE) {
            if (!cancelled && CancelRequested()) {
                cancelled = true;
                burn_drive_cancel(drive);
                // A writer waiting for the image would wait for genisoimage: the image
                // ends here, so the fifo and the write end at once.
                stream.Stop();
                stopPump = true;
            }
            if (state.sectors > 0 && state.sector > 0)
                progress(std::min<std::int64_t>(state.sector, state.sectors) * kSectorSize, size);
            std::this_thread::sleep_for(100ms);
        }
        if (cancelled) {
            code = STARBURN_USER_ABORT;
            text = "The recording was cancelled.";
        } else if (!burn_drive_wrote_well(drive)) {
            int osErrno = 0;
            const auto messages = TakeLibburnMessages(&osErrno);
            code = messages.find("underrun") != std::string::npos ? STARBURN_BUFFER_UNDERRUN
                   : osErrno != 0                                 ? STARBURN_SYSTEM_CALL_FAILED
                                                                  : STARBURN_CDB_FAILED;
            text = "Writing failed. " + messages;
            if (d.systemError)
                *d.systemError = static_cast<std::uint32_t>(osErrno);
        } else {
            progress(size, size);
        }
    }
    // Teardown in order: the producers stop, the fifo's thread ends, then the objects
    // it reads go.
    if (code != STARBURN_OK)
        stream.Stop();
    stopPump = true; // after a good write anything more is excess, which Finish reports
    pump.join();
    const bool fifoEnded = !fifo || FifoEnded(fifo);
    if (opts)
        burn_write_opts_free(opts);
    if (track)
        burn_track_free(track);
    if (session)
        burn_session_free(session);
    if (disc)
        burn_disc_free(disc);
    if (fifo && fifoEnded)
        burn_source_free(fifo); // a fifo whose thread hangs on is left rather than freed under it
    if (code != STARBURN_OK) {
        std::string streamError;
        stream.Finish(streamError); // genisoimage's own failure, if that was the cause
        return d.Fail(code, text + (streamError.empty() ? "" : " " + streamError),
                      d.systemError ? *d.systemError : 0);
    }
    if (const auto streamCode = stream.Finish(error))
        return d.Fail(streamCode, error);
    TakeLibburnMessages();
    return STARBURN_OK;
}

} // namespace starburn
