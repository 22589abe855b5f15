// The Intel HEX loader on any text: no crash, no undefined behaviour, and only its own messages in the
// order its documentation gives them: any number of skipped records, then one message that stops the
// load, or none when the end record was reached.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/machine/cl_simulator_test_hook.h"
#include "simulator/machine/hex_loader.h"

namespace {

bool StopsTheLoad(const std::string& message) {
    for (const char* stop : {kHexNoEndRecord, kHexBadlyFormed, kHexChecksumMismatch, kHexTypeNotHandled})
        if (message == stop) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static clSimulator sim;
    // LD.W R0, #0xD0D0 everywhere: the end record's reset then decodes a third of the listing lines
    // that one-byte instructions would make, and more inputs are tried.
    std::memset(clSimulatorTestHook::Memory(sim), 0xD0, clSimulator::kMemorySize);
    clFuzzHost host;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const bool reachedEnd = LoadIntelHex(in, sim, host);

    const auto skipped = [](const std::string& m) { return m == kHexLengthWrong; };
    if (reachedEnd) {
        FUZZ_CHECK(std::all_of(host.m_messages.begin(), host.m_messages.end(), skipped),
                   "message after the end");
        FUZZ_CHECK(sim.Registers()[REG_PC] == sim.Registers()[REG_VBASE], "no reset at the end record");
    } else {
        FUZZ_CHECK(!host.m_messages.empty() && StopsTheLoad(host.m_messages.back()),
                   "load stopped without saying why");
        FUZZ_CHECK(std::all_of(host.m_messages.begin(), host.m_messages.end() - 1, skipped),
                   "a stopping message before the last");
    }
    return 0;
}
