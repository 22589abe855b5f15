#include "cli_program.h"

#include "cl_simulator.h"
#include "hex_loader.h"

std::unique_ptr<clSimulator> LoadProgram(const std::string& path, uint16_t vectorBase, clHost& host) {
    auto sim = std::make_unique<clSimulator>();
    sim->m_registers[REG_VBASE] = vectorBase;
    sim->RandomiseMemory();
    sim->Reset(host);
    if (!LoadIntelHexFile(path, *sim, host)) return nullptr;
    return sim;
}
