// Where a run started for Step Over, Step Out or Run to Cursor ends: the first time after a step that PC
// is m_address and SP is at or above m_minSp. Breakpoints, watchpoints, conditions and violations stop
// the run earlier as they stop any run.
//   Step Over: the instruction after a call, with SP back where it was (clSimulator::StepOverGoal);
//   Step Out: the innermost frame's return address, with that frame popped (clSimulator::StepOutGoal);
//   Run to Cursor: an address at any SP (m_minSp 0).
#pragma once

#include <cstdint>

struct clRunGoal {
    uint16_t m_address = 0;
    // 0 to 0x10000: above 0xFFFF no SP reaches it.
    uint32_t m_minSp = 0;
};
