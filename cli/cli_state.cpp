/*
 * Moves a whole machine between a state file and the simulator through a clSavedMachine, which
 * carries the program path along with it.
 */
#include "cli/cli_state.h"

#include <cstdio>

#include "simulator/machine/cl_debug_session.h"
#include "simulator/machine/cl_state_file.h"

namespace {

void TellError(const std::string& message) {
    // Pending standard output goes first, so the message follows it when both share a terminal.
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
}

}  // namespace

bool LoadStateFile(const std::string& path, clDebugSession& session, std::string& programPath) {
    clSavedMachine saved;
    std::string error;
    if (!ReadStateFile(path, saved, error)) {
        TellError(StateReadMessage(path, error));
        return false;
    }
    // Reached only after a successful read, so a refused file leaves programPath as it was too.
    session.Edit(&clSimulator::RestoreState, saved);
    programPath = saved.m_programPath;
    return true;
}

bool SaveStateFile(const clSimulator& sim, const std::string& path, const std::string& programPath) {
    clSavedMachine saved = sim.CaptureState();
    saved.m_programPath = programPath;
    std::string error;
    if (WriteStateFile(path, saved, error)) return true;
    TellError(StateWriteMessage(path, error));
    return false;
}
