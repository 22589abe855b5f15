// The assembler on any source: no crash, no undefined behaviour; every error names a line of the
// source; what it assembles, written as Intel HEX and loaded, gives back exactly its bytes.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/machine/cl_simulator_test_hook.h"
#include "simulator/machine/hex_loader.h"
#include "tools/assembler/assembler.h"
#include "tools/assembler/intel_hex_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    const clAsmResult result = AssembleSource(source);
    const long long lines = 1 + static_cast<long long>(std::count(source.begin(), source.end(), '\n'));
    for (const clAsmError& error : result.m_errors) {
        FUZZ_CHECK(error.m_line >= 1 && error.m_line <= lines, error.m_message);
        FUZZ_CHECK(!error.m_message.empty(), "an error without a message");
    }
    if (!result.Ok()) return 0;

    static clSimulator sim;
    std::memset(clSimulatorTestHook::Memory(sim), 0xA5, clSimulator::kMemorySize);
    clFuzzHost host;
    std::istringstream hex(WriteIntelHex(result.m_chunks));
    FUZZ_CHECK(LoadIntelHex(hex, sim, host), "the assembled program does not load");
    FUZZ_CHECK(host.m_messages.empty(), host.m_messages.front());
    for (const clAsmChunk& chunk : result.m_chunks) {
        for (size_t i = 0; i < chunk.m_bytes.size(); ++i)
            FUZZ_CHECK(sim.Memory()[(chunk.m_address + i) & 0xFFFF] == chunk.m_bytes[i],
                       "a byte lost on the way");
    }
    return 0;
}
