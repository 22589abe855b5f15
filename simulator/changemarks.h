// What the machine changed between the last two stops, for the views to highlight. A document keeps one,
// told of every hint: while the document runs it only notes the written addresses; at a stop (a step, a
// run's end, going back) it marks the registers, PS bits and bytes that differ from the previous stop,
// plus the bytes the hints named as written, and takes this stop as the next reference. A run's start
// clears the marks, a reset as well. Comparing against a copy of memory costs one pass over 64 KiB per
// stop, whatever the number of steps in between, where a run's hints widen their writes into one range.
//   if (CViewOptions::HighlightChanges() && doc->Changes().ByteChanged(address)) ...
#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

#include "model/emulator/emu_core.h"

class clChangeHint;
class clSimulator;

class CChangeMarks {
public:
    // Takes the machine as it is now as the first reference.
    explicit CChangeMarks(const clSimulator& machine);

    // A hint of the machine's own (a step, a slice, a run's end, going back, a reset); running is true
    // while the document's run goes on, so the hint is no stop.
    void Observe(const clChangeHint& hint, bool running);
    // A hint of an edit by the user: the edited values join the reference, so that the next stop does not
    // mark them as the program's changes.
    void AbsorbEdit(const clChangeHint& hint);
    // Unmarks everything (a run begins); false when nothing was marked.
    bool Clear();

    bool RegisterChanged(int index) const { return (m_registerMarks >> index) & 1; }
    // A bit of PS, 0 for I to 7 for U.
    bool FlagChanged(int bit) const { return (m_flagMarks >> bit) & 1; }
    bool ByteChanged(uint16_t address) const { return m_byteMarks[address]; }

private:
    static constexpr int kMemorySize = 0x10000;
    void TakeReference();

    const clSimulator& m_machine;
    clRegisterFile m_registers{};
    std::vector<uint8_t> m_memory;
    // The addresses the hints listed as written since the previous stop.
    std::bitset<kMemorySize> m_written;
    std::bitset<kMemorySize> m_byteMarks;
    uint32_t m_registerMarks = 0;
    uint32_t m_flagMarks = 0;
};
