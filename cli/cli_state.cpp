#include "cli/cli_state.h"

#include <cstdio>

#include "simulator/machine/cl_simulator.h"
#include "simulator/machine/cl_state_file.h"

namespace {

void TellError(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
}

}  // namespace

std::unique_ptr<clSimulator> LoadStateFile(const std::string& path, std::string& programPath) {
    clSavedMachine saved;
    std::string error;
    if (!ReadStateFile(path, saved, error)) {
        TellError(StateReadMessage(path, error));
        return nullptr;
    }
    auto sim = std::make_unique<clSimulator>();
    sim->RestoreState(saved);
    programPath = saved.m_programPath;
    return sim;
}

bool SaveStateFile(const clSimulator& sim, const std::string& path, const std::string& programPath) {
    clSavedMachine saved = sim.CaptureState();
    saved.m_programPath = programPath;
    std::string error;
    if (WriteStateFile(path, saved, error)) return true;
    TellError(StateWriteMessage(path, error));
    return false;
}
