/*
 * Turns the program's symbols into text shown beside listing lines and trace entries.
 * ListingSymbols joins the labels of a line's address with the destination that StaticTarget reads
 * from the decoded instruction, and ListingLineWithSymbols pads the listing text and appends that
 * column. TraceSymbols names the executed address and the addresses it accessed. The simulator is
 * only read, and an empty string stands for having nothing to name.
 */
#include "simulator/machine/listing_symbols.h"

#include "model/emulator/emu_change_pc.h"
#include "simulator/machine/cl_simulator.h"

namespace {

// Where the instruction goes when it is known from the instruction alone (not through R0).
bool StaticTarget(const clDecode* instruction, const clRegisterFile& regs, uint16_t& target) {
    // A null instruction fails each of these casts, so it ends in false with target left as it
    // was.
    if (const auto* jump = dynamic_cast<const clDecodeJMP_ABS*>(instruction)) {
        target = jump->Destination();
    } else if (const auto* call = dynamic_cast<const clDecodeJSR_ABS*>(instruction)) {
        target = call->TargetAddress(regs);
    } else if (const auto* branch = dynamic_cast<const clDecodeBranch*>(instruction)) {
        target = branch->Target();
    } else {
        return false;
    }
    return true;
}

}  // namespace

std::string ListingSymbols(const clSimulator& sim, int line) {
    const clProgramSymbols& symbols = sim.Symbols();
    if (symbols.Empty() || line < 0 || line >= sim.ListingCount()) return {};
    const clListingLine& listing = sim.Listing()[line];
    std::string column;
    for (const std::string& name : symbols.LabelsAt(static_cast<uint16_t>(listing.m_address)))
        column += (column.empty() ? "" : " ") + name + ":";
    // Only the program's own instructions: the random bytes around it decode to jumps too.
    uint16_t target = 0;
    if (symbols.LineOf(static_cast<uint16_t>(listing.m_address)) != 0 &&
        StaticTarget(listing.m_pDecode.get(), sim.Registers(), target)) {
        const std::string name = symbols.Describe(target);
        // A line labelled "loop" that branches to "done" becomes "loop:  -> done"; without a label
        // of its own it is "-> done".
        if (!name.empty()) column += (column.empty() ? "-> " : "  -> ") + name;
    }
    return column;
}

std::string ListingLineWithSymbols(const clSimulator& sim, int line) {
    // The line must be a valid listing index, since it is used here before ListingSymbols checks
    // its range.
    std::string text = sim.Listing()[line].Text();
    const std::string column = ListingSymbols(sim, line);
    if (column.empty()) return text;
    // Text already at or past the column is not cut; the symbols then follow it directly.
    if (text.size() < kListingSymbolColumn) text.resize(kListingSymbolColumn, ' ');
    return text + column;
}

std::string TraceSymbols(const clSimulator& sim, int k) {
    const clProgramSymbols& symbols = sim.Symbols();
    if (symbols.Empty() || k < 0 || k >= sim.TraceCount()) return {};
    const clTraceRecord& record = sim.TraceRecord(k);
    if (record.m_kind != clTraceKind::Instruction || record.m_line < 0 || record.m_line >= sim.ListingCount())
        return {};
    std::string text = symbols.Describe(static_cast<uint16_t>(sim.Listing()[record.m_line].m_address));
    for (int i = 0; i < record.m_nAccesses; ++i) {
        const std::string name = symbols.Describe(record.m_access[i].m_address);
        // The two blanks separate entries only, so an unnamed instruction that writes "count"
        // gives "Wr count" with nothing in front.
        if (!name.empty())
            text += std::string(text.empty() ? "" : "  ") + record.m_access[i].KindText() + " " + name;
    }
    return text;
}
