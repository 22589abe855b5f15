#include "cli_program.h"

#include <istream>

#include "cl_simulator.h"
#include "cli_input_file.h"
#include "hex_loader.h"

std::unique_ptr<clSimulator> LoadProgram(const std::string& path, uint16_t vectorBase, clHost& host) {
    auto sim = std::make_unique<clSimulator>();
    sim->m_registers[REG_VBASE] = vectorBase;
    sim->RandomiseMemory();
    sim->Reset(host);
    clInputFile file;
    if (!file.Open(path)) {
        host.ShowMessage(kHexCouldNotOpen);
        return nullptr;
    }
    std::istream in(&file);
    if (!LoadIntelHex(in, *sim, host)) return nullptr;
    return sim;
}
