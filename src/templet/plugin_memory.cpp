#include "templet/plugin_memory.h"
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// The kernel checks the addresses of process_vm_readv and reports EFAULT for a range
// that is not mapped readable, so reading our own process through it is a safe copy.
int CopyWithVmRead(void* destination, const void* source, std::size_t n) {
    iovec local{destination, n};
    iovec remote{const_cast<void*>(source), n};
    ssize_t got = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
    if (got == static_cast<ssize_t>(n))
        return 1;
    if (got < 0 && (errno == ENOSYS || errno == EPERM))
        return -1; // not allowed here: use the pipe instead
    return 0;
}

} // namespace

// Where process_vm_readv is not allowed: write() through a pipe also reports EFAULT
// for a bad source address rather than faulting.
bool CopyPluginMemoryThroughPipe(void* destination, const void* source, std::size_t n) {
    if (n == 0)
        return true;
    if (!source || !destination)
        return false;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    bool ok = true;
    auto* out = static_cast<char*>(destination);
    auto* in = static_cast<const char*>(source);
    constexpr std::size_t chunk = 4096; // always fits an empty pipe
    while (ok && n > 0) {
        std::size_t part = std::min(n, chunk);
        ssize_t written = write(fds[1], in, part);
        if (written != static_cast<ssize_t>(part) || read(fds[0], out, part) != static_cast<ssize_t>(part))
            ok = false;
        in += part;
        out += part;
        n -= part;
    }
    close(fds[0]);
    close(fds[1]);
    return ok;
}

bool CopyPluginMemory(void* destination, const void* source, std::size_t n) {
    if (n == 0)
        return true;
    if (!source || !destination)
        return false;
    static std::atomic<bool> vmReadAllowed{true};
    if (vmReadAllowed) {
        int r = CopyWithVmRead(destination, source, n);
        if (r >= 0)
            return r == 1;
        vmReadAllowed = false;
    }
    return CopyPluginMemoryThroughPipe(destination, source, n);
}
