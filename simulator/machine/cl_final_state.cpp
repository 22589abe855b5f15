#include "simulator/machine/cl_final_state.h"

#include <cstdio>
#include <type_traits>

#include "simulator/machine/cl_simulator.h"

namespace {

// A counter as the unsigned number of its own width.
template <typename T>
unsigned long long Unsigned(T count) {
    return static_cast<std::make_unsigned_t<T>>(count);
}

}  // namespace

std::string FinalStateLine(const clSimulator& sim) {
    const clRegisterFile& r = sim.Registers();
    char line[160];
    std::snprintf(line, sizeof line,
                  "PC=%04X SP=%04X PS=%02X R0=%04X R1=%04X R2=%04X R3=%04X CYCLES=%llu INSTRUCTIONS=%llu\n",
                  r[REG_PC], r[REG_SP], r[REG_PS] & 0xFF, r[REG_R0], r[REG_R1], r[REG_R2], r[REG_R3],
                  Unsigned(sim.CycleCount()), Unsigned(sim.InstructionCount()));
    return line;
}
