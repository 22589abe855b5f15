#include "cli/cli_interrupt.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "cli/cli_exit_status.h"
#include "tools/fileio/safe_file_write.h"

namespace {

volatile std::sig_atomic_t g_interrupted = 0;
// Set by InstallInterruptHandler: SIGINT outside a write is a request to stop.
volatile std::sig_atomic_t g_interruptIsRequest = 0;

extern "C" void OnSignal(int signal) {
    const bool writing = AbandonFileWrite();
    if (signal == SIGINT) {
        if (writing) _exit(static_cast<int>(ExitStatus::kInterrupted));
        if (g_interruptIsRequest) {
            g_interrupted = 1;
            return;
        }
    }
    // Ends the process by the signal itself, as the shell expects (128 + its number).
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    sigaction(signal, &standard, nullptr);
    raise(signal);
}

}  // namespace

void InstallSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocked read or wait returns with EINTR. Each signal waits while another's
    // handler runs, so the temporary is removed once.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signal);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    // A hangup or termination ignored by whoever started the runner (nohup) stays ignored.
    for (const int signal : {SIGTERM, SIGHUP}) {
        struct sigaction previous {};
        if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
}

void InstallInterruptHandler() {
    g_interruptIsRequest = 1;
}

bool InterruptRequested() {
    return g_interrupted != 0;
}

bool WaitReadable(int fd) {
    // SIGINT stays blocked between the look at the flag and the wait, and ppoll unblocks it only while
    // it waits: a Ctrl+C in between cannot slip past both.
    sigset_t interrupt;
    sigset_t previous;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    sigprocmask(SIG_BLOCK, &interrupt, &previous);
    sigset_t waiting = previous;
    sigdelset(&waiting, SIGINT);
    pollfd request{fd, POLLIN, 0};
    int ready = 0;
    while (!InterruptRequested()) {
        ready = ppoll(&request, 1, nullptr, &waiting);
        if (ready >= 0 || errno != EINTR) break;
    }
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return !InterruptRequested() && ready != 0;
}
