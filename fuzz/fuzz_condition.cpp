// The condition parser on any text: no crash, and a condition it accepts reads the same from the text
// it keeps (Text()), holding on exactly the same states as the original.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "simulator/machine/cl_condition.h"

namespace {

constexpr int kMemorySize = 0x10000;

// A machine state made from a seed: registers, and memory that a pointer of any 16-bit value may read.
void FillState(uint32_t seed, clRegisterFile& regs, uint8_t* memory) {
    for (int i = 0; i < 8; ++i) {
        seed = seed * 1664525u + 1013904223u;
        regs.m_regs[i] = static_cast<uint16_t>(seed >> 16);
    }
    for (int a = 0; a < kMemorySize; ++a) memory[a] = static_cast<uint8_t>((a * 131u + seed) >> 3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The 64 KiB a memory operand may read.
    static uint8_t memory[kMemorySize];
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    clCondition condition;
    const std::string error = ParseCondition(text, condition);
    if (!error.empty()) {
        FUZZ_CHECK(condition.Text().empty(), "a refused text changed the condition");
        return 0;
    }
    clCondition again;
    FUZZ_CHECK(ParseCondition(condition.Text(), again).empty(),
               "its own text is refused: " + condition.Text());
    FUZZ_CHECK(again.Text() == condition.Text(), "its text changed when read again: " + condition.Text());
    for (uint32_t seed = 0; seed < 4; ++seed) {
        clRegisterFile regs;
        FillState(seed * 0x9E3779B9u + static_cast<uint32_t>(size), regs, memory);
        FUZZ_CHECK(condition.Holds(regs, memory) == again.Holds(regs, memory),
                   "read again, it holds on other states: " + condition.Text());
    }
    return 0;
}
