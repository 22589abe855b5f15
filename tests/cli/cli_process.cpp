/*
 * Starts the runner as a child process with its two output streams sent to files in the given
 * directory, waits for it, and returns its status with both texts. A callback may act on the child
 * between the fork and the wait; the one built here interrupts it, and kills it if it lingers, but
 * leaves the reaping to that wait. The other functions build small Intel HEX programs and move
 * whole files in and out.
 */
#include "tests/cli/cli_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

CliResult RunCli(const std::vector<std::string>& args, const fs::path& dir,
                 const std::function<void(pid_t)>& whileRunning) {
    const fs::path outPath = dir / ".cli_stdout";
    const fs::path errPath = dir / ".cli_stderr";
    std::vector<std::string> argv = {BRONTIUM_CLI_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    // These pointers reach into argv's strings, so argv must not change from here until execv.
    std::vector<char*> cargv;
    for (std::string& arg : argv) cargv.push_back(arg.data());
    cargv.push_back(nullptr);

    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Both files are opened before chdir, so a relative dir still resolves from the parent's
        // directory.
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || chdir(dir.c_str()) != 0) _exit(127);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execv(cargv[0], cargv.data());
        _exit(127);
    }
    CliResult result;
    // A failed fork leaves status at -1, which no finished child can give.
    if (pid < 0) return result;
    if (whileRunning) whileRunning(pid);
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    fs::remove(outPath);
    fs::remove(errPath);
    return result;
}

std::string HexProgram(int address, const std::vector<uint8_t>& bytes) {
    std::string text;
    char record[64];
    for (std::size_t start = 0; start < bytes.size(); start += 16) {
        const std::size_t count = std::min<std::size_t>(16, bytes.size() - start);
        // Addresses wrap at 64 KiB: the second record of a program at 0xFFF8 starts at 0x0008.
        const int at = (address + static_cast<int>(start)) & 0xFFFF;
        int sum = static_cast<int>(count) + (at >> 8) + (at & 0xFF);
        int n = std::snprintf(record, sizeof record, ":%02X%04X00", static_cast<unsigned>(count), at);
        for (std::size_t i = 0; i < count; ++i) {
            n += std::snprintf(record + n, sizeof record - n, "%02X", bytes[start + i]);
            sum += bytes[start + i];
        }
        // The checksum brings the record's low byte to zero: a single FF at address 0 sums to
        // 0x100 and gets 00.
        std::snprintf(record + n, sizeof record - n, "%02X\n", (0 - sum) & 0xFF);
        text += record;
    }
    return text + ":00000001FF\n";
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::function<void(pid_t)> InterruptAfter(std::chrono::milliseconds delay) {
    return [delay](pid_t pid) {
        std::this_thread::sleep_for(delay);
        kill(pid, SIGINT);
        for (int waited = 0; waited < 100; ++waited) {
            siginfo_t info{};
            // WNOWAIT leaves the ended child waitable; without it, RunCli's waitpid would find no
            // status to collect.
            if (waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(pid, SIGKILL);
    };
}
