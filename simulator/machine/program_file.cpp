/*
 * Recognises assembly sources by their suffix, reads them with a size limit, and assembles them
 * into the simulator. ReadSourceFile supplies the text for LoadAssembledSource, which passes
 * chunks and symbols to the machine together.
 */
#include "simulator/machine/program_file.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "simulator/machine/cl_simulator.h"

namespace {

constexpr size_t kLargestSource = kMaxSourceSize;

bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    text.remove_prefix(text.size() - suffix.size());
    // Only the text is lowered, so the suffix must be given in lower case.
    for (size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != suffix[i]) return false;
    return true;
}

}  // namespace

bool IsAssemblySource(std::string_view path) {
    return EndsWithIgnoringCase(path, ".s") || EndsWithIgnoringCase(path, ".asm");
}

bool ReadSourceFile(const std::string& path, std::string& text) {
    text.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char buffer[65536];
    size_t n;
    // Reading stops once the limit is passed, so at most one buffer beyond it is held.
    while (text.size() <= kLargestSource && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    const bool readError = std::ferror(file);
    // Saved before fclose, which may change errno.
    const int error = errno;
    std::fclose(file);
    errno = text.size() > kLargestSource ? EFBIG : error;
    return !readError && text.size() <= kLargestSource;
}

std::vector<clAsmError> LoadAssembledSource(std::string_view text, const std::string& path, clSimulator& sim,
                                            clHost& host) {
    clAsmResult result = AssembleSource(text);
    // Returning here, before sim is used, keeps the machine unchanged on errors.
    if (!result.Ok()) return std::move(result.m_errors);
    clProgramSymbols symbols;
    symbols.Assign(path, result);
    sim.LoadImage(result.m_chunks, std::move(symbols), host);
    return {};
}
