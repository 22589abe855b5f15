/*
 * Builds the --json object from a simulator's current state, which it only reads. FinalStateJson
 * is the entry: it takes registers, flags, stop reason and memory from small helpers that each
 * return one JSON value, and sets the members in the order they are to be printed, which
 * ordered_json keeps. The trace comes from the caller, who may pass the result of KeptTrace.
 */
#include "cli/cli_json_state.h"

#include <nlohmann/json.hpp>

#include "model/emulator/flag_names.h"
#include "model/emulator/register_names.h"
#include "simulator/machine/cl_simulator.h"

namespace {

using Json = nlohmann::ordered_json;

Json Registers(const clRegisterFile& r) {
    Json registers = Json::object();
    // Needs the REG_ constants from R0 to PS to be consecutive and EMU_RegisterNames to follow the
    // same order; VBASE is added by hand after the loop.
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
    // A kind the table lacks gets the first entry's word.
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
        // Both ends count, so 40960 to 40963 gives 4 bytes. The int counter can pass 0xFFFF, where
        // a 16-bit one would wrap to 0 and never end.
        for (int address = range.m_first; address <= range.m_last; ++address)
            bytes.push_back(sim.Memory()[address]);
        memory.push_back({{"first", range.m_first}, {"last", range.m_last}, {"bytes", std::move(bytes)}});
    }
    return memory;
}

}  // namespace

std::vector<std::string> KeptTrace(const clSimulator& sim) {
    std::vector<std::string> trace;
    // Entry 0 is the newest, so counting down puts the oldest first.
    for (int k = sim.TraceCount() - 1; k >= 0; --k) trace.push_back(sim.TraceEntry(k));
    return trace;
}

std::string FinalStateJson(const clSimulator& sim, const clExecOptions& options,
                           const std::vector<std::string>& trace) {
    const clRegisterFile& r = sim.Registers();
    const std::string label = sim.Symbols().Describe(r[REG_PC]);
    Json state;
    state["program"] = options.m_program;
    state["registers"] = Registers(r);
    state["flags"] = Flags(r[REG_PS]);
    state["pc"] = r[REG_PC];
    state["pc_label"] = label.empty() ? Json(nullptr) : Json(label);
    // The counters as unsigned numbers of their own width, as the text line prints them.
    state["instructions"] =
        static_cast<std::make_unsigned_t<decltype(sim.InstructionCount())>>(sim.InstructionCount());
    state["cycles"] = static_cast<std::make_unsigned_t<decltype(sim.CycleCount())>>(sim.CycleCount());
    state["stop"] = Stop(sim.StopReason());
    state["trace"] = trace;
    state["memory"] = Memory(sim, options.m_dumps);
    // A file name need not be UTF-8: such bytes become U+FFFD rather than ending the output.
    return state.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}
