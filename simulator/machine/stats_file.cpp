/*
 * Writes the execution counts through a callback given to WriteFileSafely, which fills in the
 * error text that the host's message quotes on failure.
 */
#include "simulator/machine/stats_file.h"

#include <cstdio>
#include <string>

#include "simulator/machine/cl_host.h"
#include "simulator/machine/cl_simulator.h"
#include "tools/fileio/safe_file_write.h"

bool WriteStatsFile(const clSimulator& sim, const std::string& path, clHost& host) {
    const auto counts = [&sim](std::FILE* out) {
        for (int address = 0; address < 0x10000; ++address) {
            // Six is a minimum width: 42 is padded with four blanks, while a longer count widens
            // its line.
            if (std::fprintf(out, "%6lld\n", static_cast<long long>(sim.ExecCounts()[address])) < 0)
                return false;
        }
        return true;
    };
    std::string error;
    if (WriteFileSafely(path, counts, error)) return true;
    const std::string message = "Could not write the statistics file \"" + path + "\": " + error + ".";
    host.ShowMessage(message.c_str());
    return false;
}
