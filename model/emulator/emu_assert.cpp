/*
 * Prints the failed condition with its location to standard error, then aborts.
 */
#include "model/emulator/emu_assert.h"

#include <cstdio>
#include <cstdlib>

namespace emu_detail {
void AssertFailed(const char* condition, const char* file, int line) {
    // abort may discard buffered output, so pending stdout text is flushed first.
    std::fflush(stdout);
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", condition, file, line);
    std::fflush(stderr);
    std::abort();
}
}  // namespace emu_detail
