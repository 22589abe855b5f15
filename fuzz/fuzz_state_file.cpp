// The machine-state reader on any bytes: no crash, no hang, and a state it accepts restores into a
// machine that steps, and reads back the same from the bytes it writes.
//
// A first byte with its low bit set hands the rest to the reader as a whole file. Otherwise the rest is
// the file's sections and the harness puts a right header before them, with the first byte's upper bits
// as the number of sections: so mutations get past the checksum and reach every section's checks.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/machine/cl_state_bytes.h"
#include "simulator/machine/cl_state_file.h"

namespace {

std::string WithHeader(std::string_view body, uint32_t sections) {
    clStateWriter file;
    file.Bytes(reinterpret_cast<const uint8_t*>(kStateMagic), sizeof kStateMagic);
    file.U32(kStateFormatVersion);
    file.U32(sections);
    file.U32(static_cast<uint32_t>(body.size()));
    file.U32(StateChecksum(body));
    return file.Result() + std::string(body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string file = data[0] & 1 ? std::string(rest) : WithHeader(rest, data[0] >> 1);

    clSavedMachine saved;
    saved.m_programPath = "untouched";
    const std::string error = DecodeState(file, saved);
    if (!error.empty()) {
        FUZZ_CHECK(saved.m_programPath == "untouched" && saved.m_memory.empty(),
                   "a refused file changed the state: " + error);
        return 0;
    }
    const std::string written = EncodeState(saved);
    clSavedMachine again;
    FUZZ_CHECK(DecodeState(written, again).empty(), "its own bytes are refused");
    FUZZ_CHECK(EncodeState(again) == written, "read back, it writes other bytes");

    static clSimulator* sim = new clSimulator;
    clFuzzHost host;
    sim->RestoreState(saved);
    for (int k = 0; k < sim->TraceCount(); ++k) sim->TraceEntry(k);
    sim->CallStack();
    for (int i = 0; i < 64; ++i) {
        bool violation = false;
        sim->Step(host, violation);
    }
    return 0;
}
