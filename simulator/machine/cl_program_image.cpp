/*
 * Builds an image from either kind of file: HEX bytes go through a scratch memory and a map of
 * written addresses, from which WrittenChunks forms runs, while a source hands over the
 * assembler's own chunks.
 */
#include "simulator/machine/cl_program_image.h"

#include <memory>

#include "simulator/machine/cl_simulator.h"

bool ReadHexImage(std::istream& in, clProgramImage& image, clHost& host, clHexStop* stop) {
    // make_unique zeroes both arrays, so addresses the loader leaves alone count as not written.
    const auto memory = std::make_unique<uint8_t[]>(clSimulator::kMemorySize);
    const auto written = std::make_unique<uint8_t[]>(clSimulator::kMemorySize);
    image.m_complete = LoadIntelHexImage(in, {memory.get(), written.get()}, host, stop);
    image.m_chunks = WrittenChunks(memory.get(), written.get());
    image.m_symbols.Clear();
    return image.m_complete;
}

std::vector<clAsmError> AssembleImage(std::string_view text, const std::string& path, clProgramImage& image) {
    clAsmResult result = AssembleSource(text);
    image.m_complete = result.Ok();
    // After errors the image keeps its earlier chunks and symbols; only m_complete has changed.
    if (!image.m_complete) return std::move(result.m_errors);
    image.m_symbols.Assign(path, result);
    image.m_chunks = std::move(result.m_chunks);
    return {};
}

std::vector<clAsmChunk> WrittenChunks(const uint8_t* memory, const uint8_t* written) {
    std::vector<clAsmChunk> chunks;
    for (int address = 0; address < clSimulator::kMemorySize; ++address) {
        if (!written[address]) continue;
        // Bytes at 0x10, 0x11 and 0x20 give two chunks: 0x10 + 2 is not 0x20.
        if (chunks.empty() || chunks.back().m_address + chunks.back().m_bytes.size() != std::size_t(address))
            chunks.push_back({static_cast<uint16_t>(address), {}});
        chunks.back().m_bytes.push_back(memory[address]);
    }
    return chunks;
}
