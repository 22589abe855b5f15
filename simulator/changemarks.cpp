/*
 * Finds what changed between two stops by comparing the machine with a copy of its registers and
 * memory. Observe collects the listed writes in m_written; during a run it ends there, while at a
 * stop it turns them and the differences found into marks and then renews the copy. An edit goes
 * into the copy instead, so by itself it makes no difference at the next stop.
 */
#include "simulator/changemarks.h"

#include <algorithm>

#include "simulator/machine/cl_change_hint.h"
#include "simulator/machine/cl_simulator.h"

CChangeMarks::CChangeMarks(const clSimulator& machine) : m_machine(machine), m_memory(kMemorySize) {
    TakeReference();
}

void CChangeMarks::TakeReference() {
    m_registers = m_machine.Registers();
    std::copy_n(m_machine.Memory(), kMemorySize, m_memory.begin());
    m_written.reset();
}

void CChangeMarks::Observe(const clChangeHint& hint, bool running) {
    if (hint.m_reset) {
        Clear();
        TakeReference();
        return;
    }
    // The listed writes name bytes written with the value they held; a range stands for many steps'
    // writes and is left to the comparison, which finds every byte it changed.
    for (int i = 0; i < hint.m_nWrites; ++i) m_written.set(hint.m_writes[i] & 0xFFFF);
    if (running) return;

    m_byteMarks = m_written;
    for (int a = 0; a < kMemorySize; ++a) {
        if (m_machine.Memory()[a] != m_memory[a]) m_byteMarks.set(a);
    }
    m_registerMarks = 0;
    for (int r = REG_R0; r <= REG_VBASE; ++r) {
        if (m_machine.Registers()[r] != m_registers[r]) m_registerMarks |= 1u << r;
    }
    // XOR leaves the differing bits set: PS going from 0x81 to 0x80 gives 0x01, a mark on bit 0
    // alone.
    m_flagMarks = (m_machine.Registers()[REG_PS] ^ m_registers[REG_PS]) & 0xFF;
    TakeReference();
}

void CChangeMarks::AbsorbEdit(const clChangeHint& hint) {
    if (hint.m_reset) {
        Observe(hint, false);
        return;
    }
    if (hint.m_registersChanged) m_registers = m_machine.Registers();
    auto take = [this](int address) { m_memory[address & 0xFFFF] = m_machine.Memory()[address & 0xFFFF]; };
    for (int i = 0; i < hint.m_nWrites; ++i) take(hint.m_writes[i]);
    // Clamped to memory; a range whose first address lies above its last takes no byte.
    for (int a = std::max(hint.m_rangeFirst, 0); a <= std::min(hint.m_rangeLast, kMemorySize - 1); ++a)
        take(a);
}

bool CChangeMarks::Clear() {
    const bool any = m_registerMarks || m_flagMarks || m_byteMarks.any();
    m_registerMarks = m_flagMarks = 0;
    m_byteMarks.reset();
    return any;
}
