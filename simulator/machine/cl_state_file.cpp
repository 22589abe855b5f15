/*
 * Turns a saved machine into the bytes of a state file and back, and moves those bytes to and from
 * disk. EncodeState lets each row of kSections write its own payload, puts a tag and a size before
 * it, and sets a header with length and checksum in front. DecodeState tests the header first,
 * hands each payload to the reader of its row, then checks what spans sections. It fills a local
 * machine and passes it on only when everything held, so a refused file leaves the caller's
 * machine as it was.
 */
#include "simulator/machine/cl_state_file.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

#include "model/emulator/disassembler.h"
#include "simulator/machine/cl_simulator.h"
#include "simulator/machine/cl_state_bytes.h"
#include "tools/fileio/safe_file_write.h"

namespace {

constexpr int kMemorySize = clSimulator::kMemorySize;
constexpr int kTraceSize = clSimulator::kTraceSize;

// ---- Pieces several sections share ----

void WriteRegisters(clStateWriter& out, const clRegisterFile& registers) {
    // No count is written, so the reader relies on clRegisterFile having the same number of
    // registers.
    for (uint16_t value : registers.m_regs) out.U16(value);
}

clRegisterFile ReadRegisters(clStateReader& in) {
    clRegisterFile registers;
    for (uint16_t& value : registers.m_regs) value = in.U16();
    return registers;
}

// An access takes 7 bytes: two words, then the old byte, the kind and the word flag.
void WriteAccess(clStateWriter& out, const clBusAccess& access) {
    out.U16(access.m_address);
    out.U16(access.m_value);
    out.U8(access.m_old);
    out.U8(static_cast<uint8_t>(access.m_kind));
    out.U8(access.m_word);
}

clBusAccess ReadAccess(clStateReader& in) {
    clBusAccess access{};
    access.m_address = in.U16();
    access.m_value = in.U16();
    access.m_old = in.U8();
    const uint8_t kind = in.U8();
    // Write is taken as the highest kind; a kind added after it is refused here until this bound
    // moves. Reading goes on after the failure, but DecodeState drops the result.
    if (kind > static_cast<uint8_t>(clAccessKind::Write))
        in.Fail("an access of unknown kind " + std::to_string(kind));
    access.m_kind = static_cast<clAccessKind>(kind);
    access.m_word = in.Bool();
    return access;
}

// Sparse lists are written in increasing order of their key, which the reader checks, so that a file
// names each address once.
bool Increasing(clStateReader& in, long long& previous, long long key) {
    // An equal key fails too, which is how duplicates are caught: after 5, another 5 is refused
    // and 6 passes. On failure the caller stores nothing for the key.
    if (key <= previous) return in.Fail("its entries are not in increasing order");
    previous = key;
    return true;
}

// ---- The sections, each written and read by a pair of functions ----

// MACH: registers, counts, peripherals, inputs, the call stack's position, the break-on-access boxes.
void WriteMachine(const clSavedMachine& saved, clStateWriter& out) {
    const clMachineState& s = saved.m_state;
    WriteRegisters(out, s.m_registers);
    out.I64(s.m_instructionCount);
    out.I64(s.m_cycleCount);
    // Nothing in the file names these words, so this order and the one in ReadMachine must change
    // together.
    for (uint16_t word : {s.m_counter, s.m_timer, s.m_timerCtrl, s.m_joystick, s.m_input, s.m_callLimit})
        out.U16(word);
    out.U8(s.m_callTop);
    out.U8(s.m_callDepth);
    out.U8(saved.m_breakOnLowInvalid);
    out.U8(saved.m_breakOnHighInvalid);
}

void ReadMachine(clStateReader& in, clSavedMachine& saved) {
    clMachineState& s = saved.m_state;
    s.m_registers = ReadRegisters(in);
    s.m_instructionCount = in.I64();
    s.m_cycleCount = in.I64();
    for (uint16_t* word :
         {&s.m_counter, &s.m_timer, &s.m_timerCtrl, &s.m_joystick, &s.m_input, &s.m_callLimit})
        *word = in.U16();
    s.m_callTop = in.U8();
    s.m_callDepth = in.U8();
    saved.m_breakOnLowInvalid = in.Bool();
    saved.m_breakOnHighInvalid = in.Bool();
    // In a section that was cut off the position reads as 0, so this test cannot hide the earlier
    // reason.
    if (s.m_joystick > 4) in.Fail("the joystick position " + std::to_string(s.m_joystick) + " is not 0 to 4");
}

// MEMO: the 64 KiB memory image.
void WriteMemory(const clSavedMachine& saved, clStateWriter& out) {
    // No length goes in front, since the size is fixed. A longer section leaves bytes over, which
    // DecodeState refuses.
    out.Bytes(saved.m_memory.data(), saved.m_memory.size());
}

void ReadMemory(clStateReader& in, clSavedMachine& saved) {
    // A short section gives an empty view here, and m_memory ends up empty; the failed reader then
    // makes DecodeState give up before anything uses it.
    const std::string_view bytes = in.Bytes(kMemorySize);
    saved.m_memory.assign(bytes.begin(), bytes.end());
}

// LIST: the bytes the listing was decoded from.
void WriteListed(const clSavedMachine& saved, clStateWriter& out) {
    out.Bytes(saved.m_listed.data(), saved.m_listed.size());
}

void ReadListed(clStateReader& in, clSavedMachine& saved) {
    const std::string_view bytes = in.Bytes(clSavedMachine::kListedBytes);
    saved.m_listed.assign(bytes.begin(), bytes.end());
}

// TRAC: the trace ring's position, then its entries newest first, each as its kind keeps it.
void WriteTrace(const clSavedMachine& saved, clStateWriter& out) {
    const clMachineState& s = saved.m_state;
    out.I64(s.m_traceTotal);
    out.U32(static_cast<uint32_t>(s.TraceHead()));
    out.U32(static_cast<uint32_t>(s.m_traceCount));
    for (int k = 0; k < s.m_traceCount; ++k) {
        // The head was written before the entries, so the reader can find the same slots again
        // without a slot number for each entry.
        const int slot = s.TraceFileSlot(k);
        const clTraceRecord& record = saved.m_trace[slot];
        out.U8(static_cast<uint8_t>(record.m_kind));
        switch (record.m_kind) {
            case clTraceKind::Text:
                out.String(saved.m_traceText[slot]);
                break;
            case clTraceKind::Violation:
                WriteAccess(out, record.m_access[0]);
                break;
            case clTraceKind::Instruction:
            case clTraceKind::InstructionLater:
                out.I32(record.m_line);
                out.I64(record.m_instruction);
                WriteRegisters(out, record.m_regs);
                out.U8(record.m_nAccesses);
                // Only the accesses in use are written, so an instruction entry varies in length
                // with m_nAccesses.
                for (int i = 0; i < record.m_nAccesses; ++i) WriteAccess(out, record.m_access[i]);
                break;
        }
    }
}

void ReadTrace(clStateReader& in, clSavedMachine& saved) {
    clMachineState& s = saved.m_state;
    s.m_traceTotal = in.I64();
    const uint32_t head = in.U32();
    const uint32_t count = in.U32();
    // Compared while still unsigned, before the casts to int below. The count may equal
    // kTraceSize, which is a full ring, but the head must be a slot and so stays below it.
    if (head >= kTraceSize || count > kTraceSize) {
        in.Fail("the trace ring's position " + std::to_string(head) + " and count " + std::to_string(count) +
                " do not fit its " + std::to_string(kTraceSize) + " entries");
        return;
    }
    s.SetTraceHead(static_cast<int>(head));
    s.m_traceCount = static_cast<int32_t>(count);
    for (uint32_t k = 0; k < count && !in.Failed(); ++k) {
        // Entry 0 is the newest and lies at the head; older ones follow and wrap around. With the
        // head at kTraceSize - 1, entry 1 lands in slot 0.
        const std::size_t slot = (head + k) % kTraceSize;
        clTraceRecord& record = saved.m_trace[slot];
        const uint8_t kind = in.U8();
        switch (kind) {
            case static_cast<uint8_t>(clTraceKind::Text):
                record.m_kind = clTraceKind::Text;
                saved.m_traceText[slot] = in.String();
                break;
            case static_cast<uint8_t>(clTraceKind::Violation):
                record.SetViolation(ReadAccess(in));
                break;
            case static_cast<uint8_t>(clTraceKind::Instruction): {
                // The line and the instruction number are read in statements of their own, because
                // C++ does not fix the order in which the arguments of one call are evaluated.
                const int32_t line = in.I32();
                const int64_t instruction = in.I64();
                record.OpenInstruction(instruction, line, ReadRegisters(in));
                const uint8_t nAccesses = in.U8();
                // Tested before the loop below uses the number as its bound for writing into
                // m_access.
                if (nAccesses > clMemAccess::kLogCapacity) {
                    in.Fail("a trace entry holds " + std::to_string(nAccesses) + " accesses, more than " +
                            std::to_string(clMemAccess::kLogCapacity));
                    // Leaves only the switch; the loop over the entries then ends because the
                    // reader has failed.
                    break;
                }
                record.m_nAccesses = nAccesses;
                for (int i = 0; i < nAccesses; ++i) record.m_access[i] = ReadAccess(in);
                break;
            }
            default:
                in.Fail("a trace entry of unknown kind " + std::to_string(kind));
        }
    }
}

// EXEC: the execution counts that are not 0, by address.
void WriteExecCounts(const clSavedMachine& saved, clStateWriter& out) {
    // The entries go to a writer of their own, because their number must stand before them and is
    // known only after the walk over all addresses.
    clStateWriter list;
    uint32_t n = 0;
    for (int address = 0; address < kMemorySize; ++address) {
        if (saved.m_execCounts[address] == 0) continue;
        list.U16(static_cast<uint16_t>(address));
        list.I64(saved.m_execCounts[address]);
        ++n;
    }
    out.U32(n);
    out.Result() += list.Result();
}

void ReadExecCounts(clStateReader& in, clSavedMachine& saved) {
    // An entry is 10 bytes: 2 for the address and 8 for the count.
    const uint32_t n = in.Count(10);
    // One below the lowest key, so that address 0 is accepted as the first entry.
    long long previous = -1;
    for (uint32_t i = 0; i < n && !in.Failed(); ++i) {
        const uint16_t address = in.U16();
        const int64_t count = in.I64();
        if (Increasing(in, previous, address)) saved.m_execCounts[address] = count;
    }
}

// PROF: whether profiling is on, then the profile's non-zero counts, keyed by their index in the four
// tables one after another (cycles, reads, writes, calls; clProfile).
void WriteProfile(const clSavedMachine& saved, clStateWriter& out) {
    out.U8(saved.m_profiling);
    clStateWriter list;
    uint32_t n = 0;
    for (std::size_t index = 0; index < saved.m_profile.size(); ++index) {
        if (saved.m_profile[index] == 0) continue;
        list.U32(static_cast<uint32_t>(index));
        list.I64(saved.m_profile[index]);
        ++n;
    }
    out.U32(n);
    out.Result() += list.Result();
}

void ReadProfile(clStateReader& in, clSavedMachine& saved) {
    saved.m_profiling = in.Bool();
    // An entry is 12 bytes: a 4-byte index and an 8-byte count.
    const uint32_t n = in.Count(12);
    long long previous = -1;
    for (uint32_t i = 0; i < n && !in.Failed(); ++i) {
        const uint32_t index = in.U32();
        const int64_t count = in.I64();
        // The index has 32 bits and could point past the tables. The 16-bit addresses in the other
        // sparse lists cannot leave their 64 KiB arrays, so those readers need no such test.
        if (index >= saved.m_profile.size()) {
            in.Fail("a profile count's index " + std::to_string(index) + " is past the profile's tables");
            return;
        }
        if (Increasing(in, previous, index)) saved.m_profile[index] = count;
    }
}

// BRKP: the breakpoint bytes that are set, the disabled breakpoints, the breakpoints' hits.
void WriteBreakpoints(const clSavedMachine& saved, clStateWriter& out) {
    clStateWriter list;
    uint32_t n = 0;
    for (int address = 0; address < kMemorySize; ++address) {
        if (saved.m_breakpoints[address] == 0) continue;
        list.U16(static_cast<uint16_t>(address));
        list.U8(saved.m_breakpoints[address]);
        ++n;
    }
    out.U32(n);
    out.Result() += list.Result();
    // This list is written in the order m_stops holds it, not by address, so its reader looks for
    // duplicates with a set instead of Increasing.
    const std::vector<uint16_t>& disabled = saved.m_stops.DisabledBreakpoints();
    out.U32(static_cast<uint32_t>(disabled.size()));
    for (uint16_t address : disabled) out.U16(address);
    const std::map<uint16_t, uint32_t>& hits = saved.m_stops.BreakpointHitCounts();
    out.U32(static_cast<uint32_t>(hits.size()));
    for (const auto& [address, count] : hits) {
        out.U16(address);
        out.U32(count);
    }
}

void ReadBreakpoints(clStateReader& in, clSavedMachine& saved, std::vector<uint16_t>& disabled,
                     std::map<uint16_t, uint32_t>& hits) {
    // An entry is 3 bytes, the address and the breakpoint byte.
    const uint32_t n = in.Count(3);
    long long previous = -1;
    for (uint32_t i = 0; i < n && !in.Failed(); ++i) {
        const uint16_t address = in.U16();
        const uint8_t value = in.U8();
        // The writer leaves out zero bytes, so a listed zero cannot come from it.
        if (value == 0) in.Fail("a breakpoint byte listed as set is 0");
        if (Increasing(in, previous, address)) saved.m_breakpoints[address] = value;
    }
    const uint32_t nDisabled = in.Count(2);
    std::set<uint16_t> seen;
    for (uint32_t i = 0; i < nDisabled && !in.Failed(); ++i) {
        const uint16_t address = in.U16();
        // The insertion reports whether the address was new; the vector beside the set keeps the
        // order of the file.
        if (!seen.insert(address).second) in.Fail("a disabled breakpoint is listed twice");
        disabled.push_back(address);
    }
    const uint32_t nHits = in.Count(6);
    // The hits are a list of their own and start again from the lowest address. Without this
    // reset, a hit below the last breakpoint address would be refused.
    previous = -1;
    for (uint32_t i = 0; i < nHits && !in.Failed(); ++i) {
        const uint16_t address = in.U16();
        const uint32_t count = in.U32();
        if (Increasing(in, previous, address)) hits[address] = count;
    }
}

// STOP: the watchpoints and the conditional breakpoints, with their enable state and hits.
void WriteStops(const clSavedMachine& saved, clStateWriter& out) {
    // A watchpoint takes 10 bytes, the figure ReadStops gives to Count: two addresses, the kind,
    // the enable flag and the hits.
    const std::vector<clWatchpoint>& watchpoints = saved.m_stops.Watchpoints();
    out.U32(static_cast<uint32_t>(watchpoints.size()));
    for (const clWatchpoint& w : watchpoints) {
        out.U16(w.m_first);
        out.U16(w.m_last);
        out.U8(static_cast<uint8_t>(w.m_kind));
        out.U8(w.m_enabled);
        out.U32(w.m_hits);
    }
    const std::vector<clConditionalBreakpoint>& conditions = saved.m_stops.Conditions();
    out.U32(static_cast<uint32_t>(conditions.size()));
    for (const clConditionalBreakpoint& c : conditions) {
        out.U16(c.m_address);
        // A condition is kept as its text, and ReadStops parses it again, so the file does not
        // depend on how the parsed form is laid out.
        out.String(c.m_condition.Text());
        out.U32(c.m_hitCount);
        out.U8(c.m_enabled);
        out.U32(c.m_hits);
    }
}

void ReadStops(clStateReader& in, std::vector<clWatchpoint>& watchpoints,
               std::vector<clConditionalBreakpoint>& conditions) {
    const uint32_t nWatch = in.Count(10);
    for (uint32_t i = 0; i < nWatch && !in.Failed(); ++i) {
        clWatchpoint& w = watchpoints.emplace_back();
        w.m_first = in.U16();
        w.m_last = in.U16();
        const uint8_t kind = in.U8();
        w.m_enabled = in.Bool();
        w.m_hits = in.U32();
        // Zero is no valid kind here, unlike in the access and stop kinds, whose tests have only
        // an upper bound.
        if (kind < 1 || kind > 3) in.Fail("a watchpoint of unknown kind " + std::to_string(kind));
        // Both ends may be the same address, which makes a range of one address.
        if (w.m_first > w.m_last) in.Fail("a watchpoint's range ends before it starts");
        w.m_kind = static_cast<clWatchKind>(kind);
    }
    // 15 bytes is the least a condition can take: 2 for the address, 4 for the length of an empty
    // text, 4 for the hit count, 1 for the flag and 4 for the hits.
    const uint32_t nConditions = in.Count(15);
    for (uint32_t i = 0; i < nConditions && !in.Failed(); ++i) {
        clConditionalBreakpoint& c = conditions.emplace_back();
        c.m_address = in.U16();
        const std::string text = in.String();
        c.m_hitCount = in.U32();
        c.m_enabled = in.Bool();
        c.m_hits = in.U32();
        // A cut-off record would hand an empty or partial set of fields to the parser, so the loop
        // ends before parsing.
        if (in.Failed()) break;
        // An empty answer means the text was accepted; otherwise the parser's own message becomes
        // part of the reason.
        const std::string error = ParseCondition(text, c.m_condition);
        if (!error.empty()) in.Fail("the condition '" + text + "' is refused: " + error);
    }
}

// CALL: every slot of the call frames' ring.
void WriteCalls(const clSavedMachine& saved, clStateWriter& out) {
    // Slots not in use are written as well, 8 bytes each, so every frame keeps its place and the
    // call position stored in MACH still fits.
    for (const clCallFrame& frame : saved.m_callFrames.m_slots)
        for (uint16_t word : {frame.m_site, frame.m_target, frame.m_return, frame.m_stack}) out.U16(word);
}

void ReadCalls(clStateReader& in, clSavedMachine& saved) {
    // The loop runs over the slots the ring has, not over a number from the file, so a section of
    // another size fails as short or leaves bytes over.
    for (clCallFrame& frame : saved.m_callFrames.m_slots)
        for (uint16_t* word : {&frame.m_site, &frame.m_target, &frame.m_return, &frame.m_stack})
            *word = in.U16();
}

// WHY : why the last run, step or run back ended.
void WriteStopReason(const clSavedMachine& saved, clStateWriter& out) {
    const clStopReason& reason = saved.m_stopReason;
    out.U8(static_cast<uint8_t>(reason.m_kind));
    out.U16(reason.m_address);
    WriteAccess(out, reason.m_access);
    out.I32(reason.m_entry);
    out.String(reason.m_condition);
    out.String(reason.m_label);
}

void ReadStopReason(clStateReader& in, clSavedMachine& saved) {
    clStopReason& reason = saved.m_stopReason;
    const uint8_t kind = in.U8();
    // Goal is taken as the highest kind; a kind added after it needs this bound moved.
    if (kind > static_cast<uint8_t>(clStopKind::Goal))
        in.Fail("a stop of unknown kind " + std::to_string(kind));
    reason.m_kind = static_cast<clStopKind>(kind);
    reason.m_address = in.U16();
    reason.m_access = ReadAccess(in);
    reason.m_entry = in.I32();
    // Real entries count from 0, and -1 is the one negative value let through.
    if (reason.m_entry < -1) in.Fail("the stop names entry " + std::to_string(reason.m_entry));
    reason.m_condition = in.String();
    reason.m_label = in.String();
}

// PROG: the program's file name, then its symbols: source path, names, labels, statements and lines.
void WriteProgram(const clSavedMachine& saved, clStateWriter& out) {
    const clProgramSymbols& symbols = saved.m_symbols;
    out.String(saved.m_programPath);
    out.String(symbols.SourcePath());
    // Walking a map gives its names in increasing order, which ReadProgram insists on.
    out.U32(static_cast<uint32_t>(symbols.Values().size()));
    for (const auto& [name, value] : symbols.Values()) {
        out.String(name);
        out.I64(value);
    }
    out.U32(static_cast<uint32_t>(symbols.Labels().size()));
    for (const auto& [name, address] : symbols.Labels()) {
        out.String(name);
        out.U16(address);
    }
    out.U32(static_cast<uint32_t>(symbols.Lines().size()));
    for (const auto& [address, line] : symbols.Lines()) {
        out.U16(address);
        out.I32(line.m_size);
        out.I32(line.m_line);
    }
    out.U32(static_cast<uint32_t>(symbols.LineAddresses().size()));
    for (const auto& [line, address] : symbols.LineAddresses()) {
        out.I32(line);
        out.U16(address);
    }
}

// A name of a map written in the map's order: each after the one before.
bool NameInOrder(clStateReader& in, const std::string& name, std::string& previous, bool first) {
    // The first name of a list is exempt, because previous may still hold the last name of the
    // list before, and because an empty first name would equal the empty start value.
    if (!first && name <= previous) return in.Fail("its names are not in increasing order");
    previous = name;
    return true;
}

void ReadProgram(clStateReader& in, clSavedMachine& saved) {
    saved.m_programPath = in.String();
    std::string sourcePath = in.String();
    std::map<std::string, long long> values;
    std::map<std::string, uint16_t> labels;
    std::map<uint16_t, clAsmLine> lines;
    std::map<int, uint16_t> lineAddresses;
    std::string previous;
    // At least 12 bytes a value: 4 for the length of its name and 8 for the number.
    const uint32_t nValues = in.Count(12);
    for (uint32_t i = 0; i < nValues && !in.Failed(); ++i) {
        std::string name = in.String();
        const int64_t value = in.I64();
        // The order is already proven, so the end is the right hint and each insertion is cheap.
        if (NameInOrder(in, name, previous, i == 0))
            values.emplace_hint(values.end(), std::move(name), value);
    }
    // At least 6 bytes a label: 4 for the length of its name and 2 for the address.
    const uint32_t nLabels = in.Count(6);
    for (uint32_t i = 0; i < nLabels && !in.Failed(); ++i) {
        std::string name = in.String();
        const uint16_t address = in.U16();
        if (NameInOrder(in, name, previous, i == 0))
            labels.emplace_hint(labels.end(), std::move(name), address);
    }
    // A statement is 10 bytes: the address, then its size and its source line as 4 bytes each.
    const uint32_t nLines = in.Count(10);
    long long previousKey = -1;
    for (uint32_t i = 0; i < nLines && !in.Failed(); ++i) {
        clAsmLine line;
        line.m_address = in.U16();
        line.m_size = in.I32();
        line.m_line = in.I32();
        if (line.m_size < 0 || line.m_size > kMemorySize || line.m_line < 1)
            in.Fail("a statement of " + std::to_string(line.m_size) + " bytes on line " +
                    std::to_string(line.m_line));
        if (Increasing(in, previousKey, line.m_address))
            lines.emplace_hint(lines.end(), line.m_address, line);
    }
    const uint32_t nLineAddresses = in.Count(6);
    previousKey = 0;
    for (uint32_t i = 0; i < nLineAddresses && !in.Failed(); ++i) {
        const int32_t line = in.I32();
        const uint16_t address = in.U16();
        if (Increasing(in, previousKey, line)) lineAddresses.emplace_hint(lineAddresses.end(), line, address);
    }
    // After a failure the maps may be only partly filled, so the symbols stay untouched.
    if (!in.Failed())
        saved.m_symbols.Restore(std::move(sourcePath), std::move(values), std::move(labels), std::move(lines),
                                std::move(lineAddresses));
}

// What the reader gathers for m_stops, which takes it whole once every section is read.
struct clStopsParts {
    // Gathered apart because BRKP and STOP each bring a share and may come in either order.
    std::vector<clWatchpoint> m_watchpoints;
    std::vector<clConditionalBreakpoint> m_conditions;
    std::vector<uint16_t> m_disabled;
    std::map<uint16_t, uint32_t> m_hits;
};

// One row per section, in the order they are written. A reader takes them in any order, each once; a
// section a future version adds gets its row here (and, if older files lack it, is marked optional).
struct clSection {
    // Four letters and the closing zero of the literal; only the four letters are written and
    // compared.
    char m_tag[5];
    void (*m_write)(const clSavedMachine& saved, clStateWriter& out);
    void (*m_read)(clStateReader& in, clSavedMachine& saved, clStopsParts& stops);
};

// The lambdas give the readers one common signature, each passing on just what its reader needs.
// They capture nothing, so they convert to plain function pointers.
const clSection kSections[] = {
    {"MACH", WriteMachine, [](clStateReader& in, clSavedMachine& s, clStopsParts&) { ReadMachine(in, s); }},
    {"MEMO", WriteMemory, [](clStateReader& in, clSavedMachine& s, clStopsParts&) { ReadMemory(in, s); }},
    {"LIST", WriteListed, [](clStateReader& in, clSavedMachine& s, clStopsParts&) { ReadListed(in, s); }},
    {"TRAC", WriteTrace, [](clStateReader& in, clSavedMachine& s, clStopsParts&) { ReadTrace(in, s); }},
    {"EXEC", WriteExecCounts,
     [](clStateReader& in, clSavedMachine& s, clStopsParts&) { ReadExecCounts(in, s); }},
    {"PROF", WriteProfile, [](clStateReader& in, clSavedMachine& s, clStopsParts&) { ReadProfile(in, s); }},
    {"BRKP", WriteBreakpoints,
     [](clStateReader& in, clSavedMachine& s, clStopsParts& p) {
         ReadBreakpoints(in, s, p.m_disabled, p.m_hits);
     }},
    {"STOP", WriteStops,
     [](clStateReader& in, clSavedMachine&, clStopsParts& p) {
         ReadStops(in, p.m_watchpoints, p.m_conditions);
     }},
    {"CALL", WriteCalls, [](clStateReader& in, clSavedMachine& s, clStopsParts&) { ReadCalls(in, s); }},
    {"WHY ", WriteStopReason,
     [](clStateReader& in, clSavedMachine& s, clStopsParts&) { ReadStopReason(in, s); }},
    {"PROG", WriteProgram, [](clStateReader& in, clSavedMachine& s, clStopsParts&) { ReadProgram(in, s); }},
};
constexpr int kSectionCount = static_cast<int>(std::size(kSections));

// A tag as a message shows it: its letters, or its bytes in hexadecimal when they are not all printable.
std::string TagText(std::string_view tag) {
    bool printable = true;
    // The cast matters: isprint is undefined for a negative char, and the tag may hold arbitrary
    // bytes.
    for (char c : tag) printable = printable && std::isprint(static_cast<unsigned char>(c));
    if (printable) return "'" + std::string(tag) + "'";
    std::string text = "0x";
    // Two digits and the closing zero. A tag with the bytes 01 41 42 43 is shown as 0x01414243.
    char digits[3];
    for (char c : tag) {
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(c));
        text += digits;
    }
    return text;
}

// The number of lines the listing has when decoded from listed.
int ListingLines(const std::vector<uint8_t>& listed) {
    // The decoder gets a full 64 KiB image, zero beyond the listed bytes, so an instruction near
    // their end can be decoded as well.
    std::vector<uint8_t> memory(kMemorySize, 0);
    std::copy(listed.begin(), listed.end(), memory.begin());
    int lines = 0;
    for (int address = 0; address < clSimulator::kMaxListingLines; ++lines)
        address += DecodeInstruction(memory.data(), static_cast<uint16_t>(address))->NumBytes();
    return lines;
}

// What no single section can check: the trace's instructions name lines of the listing.
std::string CheckAcross(const clSavedMachine& saved) {
    // Has to wait until all sections are read, as LIST may stand after TRAC in the file.
    const int lines = ListingLines(saved.m_listed);
    for (int k = 0; k < saved.m_state.m_traceCount; ++k) {
        const clTraceRecord& record = saved.m_trace[saved.m_state.TraceFileSlot(k)];
        if (record.m_kind == clTraceKind::Instruction && (record.m_line < 0 || record.m_line >= lines))
            return "section 'TRAC': an entry names listing line " + std::to_string(record.m_line) + " of " +
                   std::to_string(lines);
    }
    return {};
}

// Callers must have checked that the header is complete; a position past the end would make substr
// throw.
uint32_t HeaderWord(std::string_view bytes, std::size_t at) {
    clStateReader in(bytes.substr(at, 4));
    return in.U32();
}

}  // namespace

std::string EncodeState(const clSavedMachine& saved) {
    clStateWriter body;
    for (const clSection& section : kSections) {
        // Each section gets a writer of its own, so that its size is known before the payload is
        // appended.
        clStateWriter payload;
        section.m_write(saved, payload);
        body.Bytes(reinterpret_cast<const uint8_t*>(section.m_tag), 4);
        body.U32(static_cast<uint32_t>(payload.Result().size()));
        body.Result() += payload.Result();
    }
    clStateWriter file;
    file.Bytes(reinterpret_cast<const uint8_t*>(kStateMagic), sizeof kStateMagic);
    file.U32(kStateFormatVersion);
    file.U32(kSectionCount);
    file.U32(static_cast<uint32_t>(body.Result().size()));
    // Covers the body alone. The header fields are outside it and are checked one by one in
    // DecodeState.
    file.U32(StateChecksum(body.Result()));
    file.Result() += body.Result();
    // Result returns a reference to the member, so without the move the whole file would be
    // copied.
    return std::move(file.Result());
}

// Returns an empty text on success, otherwise the reason, worded to follow a colon in
// StateReadMessage.
std::string DecodeState(std::string_view bytes, clSavedMachine& saved) {
    // The size is compared first, so that memcmp does not read past a very short file.
    if (bytes.size() < sizeof kStateMagic || std::memcmp(bytes.data(), kStateMagic, sizeof kStateMagic) != 0)
        return "it is not a machine-state file";
    if (bytes.size() < kStateHeaderSize) return "it is truncated: it ends inside its header";
    // Tested before length and checksum, so that a file of a later format is reported as newer and
    // not as damaged.
    const uint32_t version = HeaderWord(bytes, 8);
    if (version > kStateFormatVersion)
        return "it was written by a newer version of the program (state format " + std::to_string(version) +
               "; this one reads up to " + std::to_string(kStateFormatVersion) + ")";
    if (version == 0) return "its state format 0 is not one this program knows";
    const uint32_t nSections = HeaderWord(bytes, 12);
    const uint32_t length = HeaderWord(bytes, 16);
    const std::string_view body = bytes.substr(kStateHeaderSize);
    // Length goes before the checksum, so a cut-off file is told apart from one with changed
    // bytes.
    if (body.size() < length)
        return "it is truncated: " + std::to_string(body.size()) + " of its " + std::to_string(length) +
               " bytes are there";
    if (body.size() > length)
        return "it has " + std::to_string(body.size() - length) + " bytes after its end";
    if (StateChecksum(body) != HeaderWord(bytes, 20))
        return "its checksum does not match: the file is damaged";

    clSavedMachine read;
    // The arrays get their full size up front, because the sparse readers store by index and name
    // only the entries that are not zero.
    read.m_memory.assign(kMemorySize, 0);
    read.m_listed.assign(clSavedMachine::kListedBytes, 0);
    read.m_breakpoints.assign(kMemorySize, 0);
    read.m_execCounts.assign(kMemorySize, 0);
    read.m_profile.assign(clProfile::kTables * clProfile::kSize, 0);
    read.m_trace.assign(kTraceSize, clTraceRecord{});
    read.m_traceText.assign(kTraceSize, std::string());
    clStopsParts stops;
    bool seen[kSectionCount] = {};
    clStateReader in(body);
    // The section count is not limited beforehand: each turn needs a tag and a size, so a count
    // that is too high ends at the first section that is not there.
    for (uint32_t i = 0; i < nSections; ++i) {
        const std::string_view tag = in.Bytes(4);
        const uint32_t size = in.U32();
        if (in.Failed() || size > in.Left())
            return "it is truncated: its section " + std::to_string(i + 1) + " is cut off";
        // A reader over this section's bytes alone, so a faulty section cannot run into the next
        // one; the outer reader is already past it.
        clStateReader payload(in.Bytes(size));
        int row = 0;
        while (row < kSectionCount && tag != std::string_view(kSections[row].m_tag, 4)) ++row;
        if (row == kSectionCount) return "it holds a section " + TagText(tag) + " this program does not know";
        // A second copy would write over what the first one set, or add to the lists in stops.
        if (seen[row]) return "it holds the section " + TagText(tag) + " twice";
        seen[row] = true;
        kSections[row].m_read(payload, read, stops);
        if (payload.Failed()) return "section " + TagText(tag) + ": " + payload.Why();
        if (!payload.AtEnd())
            return "section " + TagText(tag) + " has " + std::to_string(payload.Left()) +
                   " bytes past what it holds";
    }
    // Catches a section count lower than the number of sections present.
    if (!in.AtEnd()) return "it has " + std::to_string(in.Left()) + " bytes after its last section";
    for (int row = 0; row < kSectionCount; ++row)
        if (!seen[row]) return "it has no section " + TagText(std::string_view(kSections[row].m_tag, 4));
    std::string error = CheckAcross(read);
    if (!error.empty()) return error;
    // Built last, when both sections that feed it have been read without failure.
    read.m_stops = clStops::Restored(std::move(stops.m_watchpoints), std::move(stops.m_conditions),
                                     std::move(stops.m_disabled), std::move(stops.m_hits));
    // The only place where the caller's machine changes.
    saved = std::move(read);
    return {};
}

bool WriteStateFile(const std::string& path, const clSavedMachine& saved, std::string& error) {
    return WriteFileSafely(path, EncodeState(saved), error);
}

bool ReadStateFile(const std::string& path, clSavedMachine& saved, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = std::string("cannot read the file: ") + std::strerror(errno);
        return false;
    }
    std::string bytes;
    char buffer[65536];
    std::size_t n;
    // Stops once the limit is passed, so a huge file costs at most one buffer more than the limit,
    // and the size test below can still tell that it was too large.
    while (bytes.size() <= kMaxStateFileSize && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, n);
    const bool readError = std::ferror(file);
    // Saved before fclose, which may set errno itself.
    const int readErrno = errno;
    std::fclose(file);
    if (readError) {
        error = std::string("cannot read the file: ") + std::strerror(readErrno);
        return false;
    }
    if (bytes.size() > kMaxStateFileSize) {
        // Shifting right by 20 turns bytes into MiB.
        error =
            "it is larger than any machine-state file (" + std::to_string(kMaxStateFileSize >> 20) + " MiB)";
        return false;
    }
    error = DecodeState(bytes, saved);
    return error.empty();
}

std::string StateWriteMessage(const std::string& path, const std::string& error) {
    return "Could not write the machine-state file \"" + path + "\": " + error + ".";
}

std::string StateReadMessage(const std::string& path, const std::string& error) {
    return "Could not open the machine-state file \"" + path + "\": " + error + ".";
}

bool IsStateFile(std::string_view path) {
    // Must be in lower case, since only the letters of the path are lowered before they are
    // compared.
    constexpr std::string_view kExtension = kStateFileExtension;
    // A shorter path would make the subtraction below wrap around. A path that is exactly the
    // extension passes.
    if (path.size() < kExtension.size()) return false;
    path.remove_prefix(path.size() - kExtension.size());
    for (std::size_t i = 0; i < kExtension.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(path[i])) != kExtension[i]) return false;
    return true;
}
