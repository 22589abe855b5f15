#include "cli/cli_graded_program.h"

#include <cerrno>
#include <cstring>
#include <sstream>

#include "simulator/machine/cl_recording_host.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/machine/hex_loader.h"
#include "simulator/machine/program_file.h"

namespace {

// How many assembly errors a reason quotes; a submission with more says how many it left out.
constexpr std::size_t kQuotedErrors = 3;

// The runs of written bytes of a HEX image, as the assembler gives its chunks.
std::vector<clAsmChunk> WrittenChunks(const std::vector<uint8_t>& memory,
                                      const std::vector<uint8_t>& written) {
    std::vector<clAsmChunk> chunks;
    for (std::size_t address = 0; address < memory.size(); ++address) {
        if (!written[address]) continue;
        if (chunks.empty() || chunks.back().m_address + chunks.back().m_bytes.size() != address)
            chunks.push_back({static_cast<uint16_t>(address), {}});
        chunks.back().m_bytes.push_back(memory[address]);
    }
    return chunks;
}

}  // namespace

void clGradedProgram::Read() {
    const std::string& path = m_path;
    std::string text;
    if (!ReadSourceFile(path, text)) {
        m_error = path + ": cannot read the file: " + std::strerror(errno);
        return;
    }
    if (IsAssemblySource(path)) {
        clAsmResult result = AssembleSource(text);
        for (std::size_t i = 0; i < result.m_errors.size() && i < kQuotedErrors; ++i)
            m_error += (i > 0 ? "\n" : "") + FormatAsmError(path, result.m_errors[i]);
        if (result.m_errors.size() > kQuotedErrors)
            m_error += "\n(and " + std::to_string(result.m_errors.size() - kQuotedErrors) + " more errors)";
        if (!result.Ok()) return;
        m_chunks = std::move(result.m_chunks);
        m_symbols.Assign(path, result);
        return;
    }
    std::vector<uint8_t> memory(clSimulator::kMemorySize);
    std::vector<uint8_t> written(clSimulator::kMemorySize);
    std::istringstream in(text);
    clRecordingHost host;
    clHexStop stop;
    if (!LoadIntelHexImage(in, {memory.data(), written.data()}, host, &stop)) {
        for (const std::string& message : host.m_messages) m_error += message + "\n";
        m_error += HexStopText(path, stop);
        return;
    }
    m_chunks = WrittenChunks(memory, written);
}

std::unique_ptr<clSimulator> clGradedProgram::NewMachine(uint32_t seed, clHost& host) const {
    auto sim = std::make_unique<clSimulator>();
    sim->RandomiseMemory(seed);
    LoadInto(*sim, host);
    return sim;
}

void clGradedProgram::LoadInto(clSimulator& sim, clHost& host) const {
    sim.LoadImage(m_chunks, m_symbols, host);
}
