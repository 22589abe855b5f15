/*
 * Turns the end state of a machine into text, as a one-line summary or as an indented JSON object,
 * and only reads the simulator. FinalStateJson assembles its object from the helpers above it, one
 * per nested part, and the ordered JSON type prints keys in the order they are inserted. The trace
 * is handed in by the caller, and KeptTrace produces such a list from the machine's own ring.
 */
#include "simulator/machine/cl_final_state.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "model/emulator/flag_names.h"
#include "model/emulator/register_names.h"
#include "simulator/machine/cl_simulator.h"

namespace {

using Json = nlohmann::ordered_json;

// A counter as the unsigned number of its own width.
template <typename T>
unsigned long long Unsigned(T count) {
    // Widening a negative count directly would sign-extend it: a 32-bit -1 has to print as
    // 4294967295, not 18446744073709551615.
    return static_cast<std::make_unsigned_t<T>>(count);
}

Json Registers(const clRegisterFile& r) {
    Json registers = Json::object();
    // Relies on REG_R0 to REG_PS being consecutive and on the name table sharing their indices.
    for (int reg = REG_R0; reg <= REG_PS; ++reg) registers[EMU_RegisterNames[reg]] = r[reg];
    registers["VBASE"] = r[REG_VBASE];
    return registers;
}

Json Flags(uint16_t ps) {
    Json flags = Json::object();
    for (const EMU_FlagName& flag : EMU_FlagNames) flags[flag.m_name] = (ps & flag.m_mask) != 0;
    return flags;
}

const char* KindWord(clStopKind kind) {
    for (const clStopKindName& name : kStopKindNames)
        if (name.m_kind == kind) return name.m_word;
    // A kind absent from the table gets the first entry's word, so the result is never null.
    return kStopKindNames[0].m_word;
}

Json Stop(const clStopReason& reason) {
    return {
        {"kind", KindWord(reason.m_kind)}, {"address", reason.m_address}, {"text", RunnerStopText(reason)}};
}

Json Memory(const clSimulator& sim, const std::vector<clDumpRange>& dumps) {
    Json memory = Json::array();
    for (const clDumpRange& range : dumps) {
        Json bytes = Json::array();
        // The int counter can pass 0xFFFF; a 16-bit one would wrap to 0 and loop forever on a
        // range ending there. A range with first above last gives an empty byte list.
        for (int address = range.m_first; address <= range.m_last; ++address)
            bytes.push_back(sim.Memory()[address]);
        memory.push_back({{"first", range.m_first}, {"last", range.m_last}, {"bytes", std::move(bytes)}});
    }
    return memory;
}

}  // namespace

std::string FinalStateLine(const clSimulator& sim) {
    const clRegisterFile& r = sim.Registers();
    char line[160];
    // PS shows its low byte only, so 0x0104 prints as 04, while the JSON registers carry the whole
    // word.
    std::snprintf(line, sizeof line,
                  "PC=%04X SP=%04X PS=%02X R0=%04X R1=%04X R2=%04X R3=%04X CYCLES=%llu INSTRUCTIONS=%llu\n",
                  r[REG_PC], r[REG_SP], r[REG_PS] & 0xFF, r[REG_R0], r[REG_R1], r[REG_R2], r[REG_R3],
                  Unsigned(sim.CycleCount()), Unsigned(sim.InstructionCount()));
    return line;
}

std::vector<std::string> KeptTrace(const clSimulator& sim) {
    std::vector<std::string> trace;
    // Entry 0 is the newest, so counting down puts the oldest first.
    for (int k = sim.TraceCount() - 1; k >= 0; --k) trace.push_back(sim.TraceEntry(k));
    return trace;
}

std::string FinalStateJson(const clSimulator& sim, const std::string& program,
                           const std::vector<clDumpRange>& dumps, const std::vector<std::string>& trace) {
    const clRegisterFile& r = sim.Registers();
    const std::string label = sim.Symbols().Describe(r[REG_PC]);
    Json state;
    state["program"] = program;
    state["registers"] = Registers(r);
    state["flags"] = Flags(r[REG_PS]);
    state["pc"] = r[REG_PC];
    state["pc_label"] = label.empty() ? Json(nullptr) : Json(label);
    // The counters as unsigned numbers of their own width, as the text line prints them.
    state["instructions"] = Unsigned(sim.InstructionCount());
    state["cycles"] = Unsigned(sim.CycleCount());
    state["stop"] = Stop(sim.StopReason());
    state["trace"] = trace;
    state["memory"] = Memory(sim, dumps);
    // A file name need not be UTF-8: such bytes become U+FFFD rather than ending the output.
    return state.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}
