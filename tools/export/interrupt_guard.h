#pragma once
// Ctrl-C (and a polite kill) reach the given handler for the guard's lifetime instead
// of ending the process, so a conversion or a recording can stop cleanly: the encoder
// removes its unfinished file, the burner releases the drive.
#include <csignal>
#include <pthread.h>

class InterruptGuard {
public:
    explicit InterruptGuard(void (*handler)(int)) {
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &oldInt_);
        sigaction(SIGTERM, &action, &oldTerm_);
        // A parent may hand its blocked signals down (test runners, some shells do);
        // blocked, Ctrl-C would wait until the work is done.
        sigset_t both;
        sigemptyset(&both);
        sigaddset(&both, SIGINT);
        sigaddset(&both, SIGTERM);
        pthread_sigmask(SIG_UNBLOCK, &both, &oldMask_);
    }
    ~InterruptGuard() {
        pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
    }
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;

private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
    sigset_t oldMask_{};
};
