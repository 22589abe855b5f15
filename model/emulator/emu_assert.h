// Programming-error checks that stay on in every build type.
//
// EMU_ASSERT(cond) prints "Assertion failed: <cond>" with the file and line to standard error and
// aborts when cond is false. The quoted text is the condition exactly as written, so death tests and
// users see which precondition broke ("m_count < 10", "byte1 == OPCODE_TRAP").
#pragma once

namespace emu_detail {
[[noreturn]] void AssertFailed(const char* condition, const char* file, int line);
}

#define EMU_ASSERT(cond) \
    ((cond) ? static_cast<void>(0) : ::emu_detail::AssertFailed(#cond, __FILE__, __LINE__))
