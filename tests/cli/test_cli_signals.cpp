// A signal during a file write: the runner removes the temporary, keeps the target as it was and ends as
// the signal says (SIGINT with the runner's status 130, SIGTERM and SIGHUP by the signal itself).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/cli_interrupt.h"
#include "tests/cli/cli_process.h"
#include "tools/fileio/safe_file_write.h"

namespace {

namespace fs = std::filesystem;

struct SignalCase {
    int signal;
    // Ctrl+C is a request to stop, as in the run and step commands.
    bool interruptIsRequest;
    // The expected end: killed by the signal, else the exit status.
    bool killed;
    int status;
};

TEST(SignalDuringAWrite, RemovesTheTemporaryKeepsTheTargetAndEndsAsTheSignalSays) {
    const SignalCase cases[] = {
        {SIGTERM, false, true, SIGTERM},
        {SIGHUP, true, true, SIGHUP},
        {SIGINT, true, false, 130},
        {SIGINT, false, false, 130},
    };
    for (const SignalCase& c : cases) {
        SCOPED_TRACE(strsignal(c.signal));
        const fs::path dir =
            fs::path(::testing::TempDir()) / ("cli_signal_write_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteFile(dir / "stats.csv", "old");

        const pid_t child = fork();
        if (child == 0) {
            InstallSignalHandlers();
            if (c.interruptIsRequest) InstallInterruptHandler();
            const int signal = c.signal;
            std::string error;
            WriteFileSafely((dir / "stats.csv").string(),
                            [signal](std::FILE* out) {
                                std::fputs("half of it", out);
                                std::fflush(out);
                                raise(signal);
                                return true;
                            },
                            error);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (c.killed) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.status) << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << status;
        }
        EXPECT_EQ(ReadFile(dir / "stats.csv"), "old");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
        fs::remove_all(dir);
    }
}

}  // namespace
