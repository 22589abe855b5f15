#include "cli/cli_program.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <istream>
#include <iterator>

#include "cli/cli_input_file.h"
#include "cli/cli_interrupt.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/machine/hex_loader.h"
#include "simulator/machine/program_file.h"

namespace {

bool LoadHex(const std::string& path, clSimulator& sim, clHost& host) {
    clInputFile file;
    if (!file.Open(path)) {
        host.ShowMessage(kHexCouldNotOpen);
        return false;
    }
    std::istream in(&file);
    clHexStop stop;
    if (LoadIntelHex(in, sim, host, &stop)) return true;
    // Ctrl+C while waiting for a FIFO's writer is not the file's fault.
    const std::string place = InterruptRequested() ? std::string() : HexStopText(path, stop);
    if (!place.empty()) std::fprintf(stderr, "%s\n", place.c_str());
    return false;
}

// Reads a source as HEX files are read, so that Ctrl+C also ends the wait on a FIFO; false with errno
// set when it cannot be read or is too large (EFBIG).
bool ReadSource(const std::string& path, std::string& text) {
    clInputFile file;
    errno = 0;
    if (!file.Open(path)) {
        if (errno == 0) errno = EISDIR;  // refused without a system error: a directory
        return false;
    }
    std::istream in(&file);
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, size_t(in.gcount()));
        if (text.size() > kMaxSourceSize) {
            errno = EFBIG;
            return false;
        }
    }
    return true;
}

bool LoadSource(const std::string& path, clSimulator& sim, clHost& host) {
    std::string text;
    if (!ReadSource(path, text)) {
        std::fprintf(stderr, "%s: cannot read the file: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    // Ctrl+C ended the reading: nothing is loaded (the caller tells that case apart).
    if (InterruptRequested()) return false;
    const std::vector<clAsmError> errors = LoadAssembledSource(text, path, sim, host);
    for (const clAsmError& error : errors) std::fprintf(stderr, "%s\n", FormatAsmError(path, error).c_str());
    return errors.empty();
}

}  // namespace

std::unique_ptr<clSimulator> LoadProgram(const std::string& path, uint16_t vectorBase, clHost& host) {
    auto sim = std::make_unique<clSimulator>();
    sim->SetStartVectorBase(vectorBase);
    sim->RandomiseMemory();
    if (!LoadProgramInto(path, *sim, host)) return nullptr;
    return sim;
}

bool LoadProgramInto(const std::string& path, clSimulator& sim, clHost& host) {
    return IsAssemblySource(path) ? LoadSource(path, sim, host) : LoadHex(path, sim, host);
}
