// The final line of run and step on counts past what 32 signed bits hold.
#include <gtest/gtest.h>

#include "simulator/machine/cl_final_state.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/machine/cl_simulator_test_hook.h"

TEST(FinalStateLine, CountsPast2To31AreNeverNegative) {
    clSimulator sim;
    clSimulatorTestHook::State(sim).m_registers[REG_PC] = 0x0003;
    clSimulatorTestHook::State(sim).m_registers[REG_R0] = 0x1234;
    clSimulatorTestHook::State(sim).m_cycleCount = 3000000000LL;
    clSimulatorTestHook::State(sim).m_instructionCount = 2147483648LL;
    EXPECT_EQ(
        FinalStateLine(sim),
        "PC=0003 SP=0000 PS=00 R0=1234 R1=0000 R2=0000 R3=0000 CYCLES=3000000000 INSTRUCTIONS=2147483648\n");
}
