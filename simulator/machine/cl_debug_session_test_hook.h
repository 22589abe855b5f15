// Write access to a session's machine, for tests and benchmarks only: they set a case up directly on the
// machine (with clSimulatorTestHook, or an edit whose hint no view hears) where the owner would go through
// the session.
//
//   clSimulatorTestHook::Memory(clDebugSessionTestHook::Machine(session))[0x0000] = 0x54;
#pragma once

#include "simulator/machine/cl_debug_session.h"

struct clDebugSessionTestHook {
    // NOTE: the session owns its machine as a changeable object and hands it out read-only, so taking
    // the const away is sound.
    static clSimulator& Machine(clDebugSession& session) {
        return const_cast<clSimulator&>(session.Machine());
    }
};
