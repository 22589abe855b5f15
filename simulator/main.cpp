// The desktop program: the application object on a Qt application.
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "simulator/brontium.h"

namespace {

constexpr const char* kUsage =
    "Usage:\n"
    "  brontium [PROGRAM.hex | SOURCE.s]\n"
    "  brontium --help\n"
    "  brontium --version\n"
    "\n"
    "Opens the simulator with its start-up windows and loads the program, if given, into the start-up\n"
    "document as File > Load does: an Intel HEX file, or an assembly source (.s or .asm), which is\n"
    "assembled in memory and opens in a Source window.\n";

// Answered before Qt starts, so that they work without a display.
bool HasArgument(int argc, char** argv, const char* option) {
    // The search skips the program name and matches whole arguments at any position, so "--help"
    // after a file name still counts.
    return std::any_of(argv + 1, argv + argc,
                       [option](const char* arg) { return std::strcmp(arg, option) == 0; });
}

}  // namespace

int main(int argc, char* argv[]) {
    // Help is tested first, so it wins when both options are given.
    if (HasArgument(argc, argv, "--help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (HasArgument(argc, argv, "--version")) {
        std::printf("brontium %s\n", BRONTIUM_VERSION);
        return 0;
    }
    // Declared before app, so it exists before any widget the application creates and is destroyed
    // after app.
    QApplication qt(argc, argv);
    CBrontiumApp app;
    // A failed start exits with status 1 without entering the event loop.
    if (!app.InitInstance()) return 1;
    return qt.exec();
}
