#include "stats_file.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "cl_host.h"
#include "cl_simulator.h"

namespace {

// Creates a new file beside path under a name nobody uses yet; returns null when none can be made.
std::FILE* CreateTemporary(const std::string& path, std::string& tempPath) {
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = path + ".tmp" + std::to_string(++serial);
        // "x": fail rather than reuse a file that already exists.
        if (std::FILE* file = std::fopen(tempPath.c_str(), "wx")) return file;
        std::error_code error;
        if (!std::filesystem::exists(tempPath, error)) return nullptr;
    }
    return nullptr;
}

bool WriteCounts(const clSimulator& sim, std::FILE* file) {
    for (int address = 0; address < 0x10000; ++address) {
        if (std::fprintf(file, "%6i\n", sim.m_execCount[address]) < 0) return false;
    }
    return true;
}

}  // namespace

bool WriteStatsFile(const clSimulator& sim, const std::string& path, clHost& host) {
    std::string tempPath;
    bool written = false;
    if (std::FILE* file = CreateTemporary(path, tempPath)) {
        written = WriteCounts(sim, file);
        written = (std::fclose(file) == 0) && written;
        std::error_code error;
        if (written) std::filesystem::rename(tempPath, path, error);
        written = written && !error;
        if (!written) std::filesystem::remove(tempPath, error);
    }
    if (!written) {
        const std::string message = "Could not write the statistics file \"" + path + "\".";
        host.ShowMessage(message.c_str());
    }
    return written;
}
