/*
 * Keeps the first error of standard output in g_outError, which WriteOut, OutputFailed and
 * FinishOutput share: once it is set, WriteOut writes nothing more and FinishOutput reports it.
 */
#include "cli/cli_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/cli_command.h"

namespace {

// errno of the first failed write to standard output; 0 while none failed.
int g_outError = 0;

}  // namespace

void ReserveStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        // open takes the lowest free number, normally fd itself because the lower ones were filled
        // first; otherwise the descriptor is moved there.
        const int reserved = open("/dev/null", O_RDONLY);
        if (reserved >= 0 && reserved != fd) {
            dup2(reserved, fd);
            close(reserved);
        }
    }
}

bool WriteOut(std::string_view text) {
    if (g_outError != 0) return false;
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size()) return true;
    g_outError = errno != 0 ? errno : EIO;
    return false;
}

bool OutputFailed() {
    return g_outError != 0;
}

ExitStatus FinishOutput(ExitStatus status) {
    // Cleared so that an old errno is not taken for the flush's.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        if (g_outError == 0) g_outError = errno != 0 ? errno : EIO;
    }
    if (g_outError == 0) return status;
    std::fprintf(stderr, "brontium-cli: cannot write to standard output: %s\n", std::strerror(g_outError));
    return ExitStatus::kFailed;
}
