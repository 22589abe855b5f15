#include "cli/cli_program.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <istream>

#include "cli/cli_input_file.h"
#include "cli/cli_interrupt.h"
#include "simulator/machine/cl_debug_session.h"
#include "simulator/machine/cl_program_image.h"
#include "simulator/machine/program_file.h"

namespace {

bool ReadHex(const std::string& path, clProgramImage& image, clHost& host) {
    clInputFile file;
    if (!file.Open(path)) {
        host.ShowMessage(kHexCouldNotOpen);
        return false;
    }
    std::istream in(&file);
    clHexStop stop;
    if (ReadHexImage(in, image, host, &stop)) return true;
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

bool AssembleSourceFile(const std::string& path, clProgramImage& image) {
    std::string text;
    if (!ReadSource(path, text)) {
        std::fprintf(stderr, "%s: cannot read the file: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    // Ctrl+C ended the reading: nothing is loaded (the caller tells that case apart).
    if (InterruptRequested()) return false;
    const std::vector<clAsmError> errors = AssembleImage(text, path, image);
    for (const clAsmError& error : errors) std::fprintf(stderr, "%s\n", FormatAsmError(path, error).c_str());
    return errors.empty();
}

bool ReadProgramImage(const std::string& path, clProgramImage& image, clHost& host) {
    return IsAssemblySource(path) ? AssembleSourceFile(path, image) : ReadHex(path, image, host);
}

}  // namespace

bool LoadProgram(const std::string& path, uint16_t vectorBase, clDebugSession& session) {
    clProgramImage image;
    return ReadProgramImage(path, image, session.Host()) && session.LoadFresh(image, 0, vectorBase).m_loaded;
}

bool LoadProgramInto(const std::string& path, clDebugSession& session) {
    clProgramImage image;
    return ReadProgramImage(path, image, session.Host()) && session.Load(image).m_loaded;
}
