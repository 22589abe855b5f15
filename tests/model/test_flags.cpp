// The condition-flag routines on the edge cases of carry, borrow, overflow and the sticky zero flag.
#include <gtest/gtest.h>

#include "model/emulator/emu_core.h"
#include "tests/model/instruction_test_support.h"

namespace {

// Calls each flag routine directly, without an instruction around it, and compares the status word
// before and after. A row gives the routine operands together with a result already worked out,
// since the routines derive flags and do no arithmetic of their own. Many rows start with flags
// set that must end clear, so a routine that only sets bits would fail. The extended routines
// appear with Z both set and clear, because a zero result has to leave Z as it was.
TEST(FlagRoutines, EdgeCases) {
    struct Row {
        const char* what;
        // The lambdas capture nothing and so convert to plain function pointers, which lets one
        // table hold routines with different parameter lists.
        void (*apply)(uint16_t& ps);
        uint16_t psIn;
        // In the logic row 0xFFFF becomes 0xFFD1: N, Z, V and C, together 0x2E, are cleared for
        // the positive value 1, and the other bits stay.
        uint16_t psOut;
    };
    // clang-format off
    const Row rows[] = {
        {"add into the sign overflows", [](uint16_t& ps) { EMU_SetAddFlags(ps, 0x7FFF, 0x0001, 0x8000); },
         0, PS_N | PS_V},
        {"add wrapping to zero carries", [](uint16_t& ps) { EMU_SetAddFlags(ps, 0xFFFF, 0x0001, 0x0000); },
         PS_N | PS_V, PS_Z | PS_X | PS_C},
        {"subtract below zero borrows", [](uint16_t& ps) { EMU_SetSubFlags(ps, 0x0000, 0x0001, 0xFFFF); },
         0, PS_N | PS_X | PS_C},
        {"subtract out of the sign overflows", [](uint16_t& ps) { EMU_SetSubFlags(ps, 0x8000, 0x0001, 0x7FFF); },
         PS_X | PS_C, PS_V},
        {"subtract of equal values", [](uint16_t& ps) { EMU_SetSubFlags(ps, 0x1234, 0x1234, 0x0000); },
         PS_N | PS_V | PS_X | PS_C, PS_Z},
        {"negate zero", [](uint16_t& ps) { EMU_SetNegFlags(ps, 0x0000, 0x0000); },
         PS_V | PS_X | PS_C, PS_Z},
        {"negate 0x8000", [](uint16_t& ps) { EMU_SetNegFlags(ps, 0x8000, 0x8000); },
         0, PS_N | PS_V | PS_X | PS_C},
        {"logic keeps X, I, D, U and the high byte", [](uint16_t& ps) { EMU_SetLogicFlags(ps, 0x0001); },
         0xFFFF, 0xFFD1},
        {"logic of a negative value", [](uint16_t& ps) { EMU_SetLogicFlags(ps, 0x8000); },
         PS_Z | PS_C | PS_V, PS_N},
        {"N and Z only", [](uint16_t& ps) { EMU_SetNZ(ps, 0x8000); },
         PS_Z | PS_C | PS_V | PS_X, PS_N | PS_C | PS_V | PS_X},
        {"extended add to zero cannot set Z", [](uint16_t& ps) { EMU_SetAddXFlags(ps, 0xFFFF, 0x0001, 0x0000); },
         0, PS_X | PS_C},
        {"extended add to zero keeps Z", [](uint16_t& ps) { EMU_SetAddXFlags(ps, 0xFFFF, 0x0001, 0x0000); },
         PS_Z, PS_Z | PS_X | PS_C},
        {"extended add to non-zero clears Z", [](uint16_t& ps) { EMU_SetAddXFlags(ps, 0x0001, 0x0001, 0x0002); },
         PS_Z | PS_X | PS_C, 0},
        {"extended subtract to zero cannot set Z", [](uint16_t& ps) { EMU_SetSubXFlags(ps, 5, 5, 0); },
         0, 0},
        {"extended subtract to zero keeps Z", [](uint16_t& ps) { EMU_SetSubXFlags(ps, 5, 5, 0); },
         PS_Z | PS_I, PS_Z | PS_I},
        {"extended negate of zero keeps Z", [](uint16_t& ps) { EMU_SetNegXFlags(ps, 0x0000, 0x0000); },
         PS_Z, PS_Z},
        {"extended negate to non-zero clears Z", [](uint16_t& ps) { EMU_SetNegXFlags(ps, 0x0000, 0xFFFF); },
         PS_Z, PS_N | PS_X | PS_C},
    };
    // clang-format on
    for (const Row& row : rows) {
        // A copy is needed because the routine changes the status word through a reference and the
        // table is const.
        uint16_t ps = row.psIn;
        row.apply(ps);
        EXPECT_EQ(Flags(ps), Flags(row.psOut)) << row.what;
    }
}

}  // namespace
