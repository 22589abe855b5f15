#include "web/bindings/web_machine.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "model/emulator/register_names.h"
#include "simulator/machine/cl_condition.h"
#include "simulator/machine/cl_final_state.h"
#include "simulator/machine/hex_loader.h"
#include "simulator/machine/listing_symbols.h"
#include "simulator/machine/program_file.h"
#include "simulator/machine/stats_file.h"

namespace {

// Where StatsText has the statistics writer write, in the module's in-memory file system.
constexpr const char* kStatsPath = "/tmp/brontium-stats.txt";

}  // namespace

clWebMachine::clWebMachine() : m_sim(FreshMachine()) {
    m_sim->Reset(m_host);
}

std::unique_ptr<clSimulator> clWebMachine::FreshMachine() const {
    auto sim = std::make_unique<clSimulator>();
    sim->SetStartVectorBase(m_loadVectorBase);
    sim->RandomiseMemory();
    return sim;
}

void clWebMachine::Adopt(std::unique_ptr<clSimulator> sim) {
    m_sim = std::move(sim);
    if (m_recording) m_sim->SetRecording(true, m_budgetSteps, m_maxBytes);
    m_host.CaptureTrace(*m_sim, false);
}

std::vector<clWebAsmError> clWebMachine::LoadSource(const std::string& text, const std::string& name) {
    auto sim = FreshMachine();
    std::vector<clWebAsmError> errors;
    for (const clAsmError& error : LoadAssembledSource(text, name, *sim, m_host))
        errors.push_back({error.m_line, error.m_column, error.m_message, FormatAsmError(name, error)});
    if (errors.empty()) Adopt(std::move(sim));
    return errors;
}

std::vector<std::string> clWebMachine::LoadHex(const std::string& text, const std::string& name) {
    auto sim = FreshMachine();
    std::istringstream in(text);
    clHexStop stop;
    // The load's own messages only, which tell why it stopped.
    m_host.TakeMessages();
    const bool loaded = LoadIntelHex(in, *sim, m_host, &stop);
    std::vector<std::string> messages = m_host.TakeMessages();
    if (loaded) {
        Adopt(std::move(sim));
        return {};
    }
    const std::string place = HexStopText(name, stop);
    if (!place.empty()) messages.push_back(place);
    return messages;
}

void clWebMachine::SetRecording(bool on, double budgetSteps, double maxBytes) {
    m_recording = on;
    m_budgetSteps = static_cast<long long>(budgetSteps);
    m_maxBytes = static_cast<long long>(maxBytes);
    m_sim->SetRecording(on, m_budgetSteps, m_maxBytes);
}

void clWebMachine::Reset() {
    m_sim->Reset(m_host);
}

void clWebMachine::Step() {
    bool violation = false;
    m_sim->Step(m_host, violation);
}

bool clWebMachine::StepBack(double n) {
    return m_sim->StepBack(m_host, static_cast<long long>(n));
}

double clWebMachine::StepsBack() const {
    return static_cast<double>(m_sim->StepsBack());
}

void clWebMachine::BeginRun() {
    m_sim->BeginRun();
}

bool clWebMachine::BeginStepOver() {
    clRunGoal goal;
    if (!m_sim->StepOverGoal(goal)) return false;
    m_sim->BeginRun(goal);
    return true;
}

bool clWebMachine::BeginStepOut() {
    clRunGoal goal;
    if (!m_sim->StepOutGoal(goal)) return false;
    m_sim->BeginRun(goal);
    return true;
}

void clWebMachine::BeginRunTo(uint16_t address) {
    m_sim->BeginRun(clRunGoal{address, 0});
}

double clWebMachine::RunSlice(double maxSteps) {
    return static_cast<double>(m_sim->RunSlice(m_host, static_cast<long long>(maxSteps)));
}

void clWebMachine::EndRun() {
    m_sim->EndRun(m_host);
}

void clWebMachine::Halt() {
    m_sim->Halt();
}

void clWebMachine::SetStopReason(const std::string& word) {
    if (word == "step_limit") m_sim->SetStopReason(clStopKind::StepLimit);
    if (word == "interrupted") m_sim->SetStopReason(clStopKind::Interrupted);
}

std::string clWebMachine::DesktopStopText() const {
    return ::DesktopStopText(m_sim->StopReason());
}

std::string clWebMachine::RunnerStopText() const {
    return ::RunnerStopText(m_sim->StopReason());
}

std::string clWebMachine::RegisterName(int index) const {
    return index >= 0 && index < REG_VBASE ? EMU_RegisterNames[index] : "";
}

std::string clWebMachine::RegisterText(int index) const {
    if (index < 0 || index > REG_VBASE) return "";
    char text[8];
    std::snprintf(text, sizeof text, index == REG_PS ? "%02X" : "%04X",
                  index == REG_PS ? m_sim->Registers()[index] & 0xFF : m_sim->Registers()[index]);
    return text;
}

void clWebMachine::SetRegister(int index, int value) {
    if (index >= 0 && index <= REG_VBASE) m_sim->SetRegister(index, static_cast<uint16_t>(value));
}

void clWebMachine::SetFlag(int bit, bool on) {
    if (bit >= 0 && bit < 8) m_sim->SetFlag(bit, on);
}

void clWebMachine::PokeByte(int address, int value) {
    m_sim->PokeByte(static_cast<uint16_t>(address), static_cast<uint8_t>(value));
}

std::string clWebMachine::DataLine(int address) const {
    char text[80];
    int at = std::snprintf(text, sizeof text, "%04X :", address & 0xFFFF);
    std::string ascii;
    for (int i = 0; i < 16; ++i) {
        const uint8_t byte = m_sim->Memory()[(address + i) & 0xFFFF];
        at += std::snprintf(text + at, sizeof text - at, " %02X", byte);
        ascii += byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '.';
    }
    return std::string(text) + "  " + ascii;
}

std::string clWebMachine::ListingText(int line) const {
    if (line < 0 || line >= m_sim->ListingCount()) return "";
    return ListingLineWithSymbols(*m_sim, line);
}

int clWebMachine::SourceLineOf(int address) const {
    return m_sim->Symbols().LineOf(static_cast<uint16_t>(address));
}

int clWebMachine::AddressOfSourceLine(int line) const {
    uint16_t address = 0;
    return m_sim->Symbols().AddressOfLine(line, address) ? address : -1;
}

std::string clWebMachine::TraceEntry(int k) const {
    const std::string symbols = TraceSymbols(*m_sim, k);
    const std::string entry = m_sim->TraceEntry(k);
    return symbols.empty() ? entry : entry + "  " + symbols;
}

std::vector<int> clWebMachine::BreakpointAddresses() const {
    std::vector<int> addresses;
    for (int address = 0; address < clSimulator::kMemorySize; ++address)
        if (m_sim->Breakpoints()[address]) addresses.push_back(address);
    return addresses;
}

void clWebMachine::ToggleBreakpoint(int address) {
    m_sim->ToggleBreakpoint(static_cast<uint16_t>(address));
}

void clWebMachine::ClearBreakpoints() {
    m_sim->ClearBreakpoints();
}

bool clWebMachine::AddWatchpoint(int first, int last, const std::string& kind) {
    for (const clWatchKindName& name : kWatchKindNames) {
        if (kind != name.m_suffix) continue;
        clWatchpoint watchpoint;
        watchpoint.m_first = static_cast<uint16_t>(first);
        watchpoint.m_last = static_cast<uint16_t>(last);
        watchpoint.m_kind = name.m_kind;
        m_sim->EditStops([&](clStops& stops) { stops.AddWatchpoint(watchpoint); });
        return true;
    }
    return false;
}

std::string clWebMachine::AddCondition(int address, const std::string& condition, int hitCount) {
    clConditionalBreakpoint breakpoint;
    const std::string error = ParseCondition(condition, breakpoint.m_condition);
    if (!error.empty()) return error;
    breakpoint.m_address = static_cast<uint16_t>(address);
    breakpoint.m_hitCount = static_cast<uint32_t>(hitCount);
    m_sim->EditStops([&](clStops& stops) { stops.AddCondition(breakpoint); });
    return "";
}

std::vector<std::string> clWebMachine::StopTexts() const {
    std::vector<std::string> texts;
    char text[64];
    for (const clWatchpoint& watch : m_sim->Stops().Watchpoints()) {
        const char* kind = "";
        for (const clWatchKindName& name : kWatchKindNames)
            if (name.m_kind == watch.m_kind) kind = name.m_name;
        std::snprintf(text, sizeof text, "watch 0x%04X-0x%04X %s, %u hits", watch.m_first, watch.m_last, kind,
                      watch.m_hits);
        texts.emplace_back(text);
    }
    for (const clConditionalBreakpoint& condition : m_sim->Stops().Conditions()) {
        std::snprintf(text, sizeof text, "at 0x%04X if ", condition.m_address);
        std::string entry = text + condition.m_condition.Text();
        std::snprintf(text, sizeof text, ", %u hits", condition.m_hits);
        texts.push_back(entry + text);
    }
    return texts;
}

void clWebMachine::RemoveStop(int index) {
    const int watchpoints = static_cast<int>(m_sim->Stops().Watchpoints().size());
    const int conditions = static_cast<int>(m_sim->Stops().Conditions().size());
    if (index < 0 || index >= watchpoints + conditions) return;
    m_sim->EditStops([&](clStops& stops) {
        if (index < watchpoints) {
            stops.RemoveWatchpoint(index);
        } else {
            stops.RemoveCondition(index - watchpoints);
        }
    });
}

void clWebMachine::SetBreakOnAccess(bool high, bool on) {
    m_sim->SetBreakOnAccess(high, on);
}

bool clWebMachine::BreakOnAccess(bool high) const {
    return m_sim->BreakOnAccess(high);
}

void clWebMachine::SelectJoystick(int position) {
    m_sim->SelectJoystick(position);
}

void clWebMachine::ToggleSwitch(int s) {
    m_sim->ToggleSwitch(s);
}

std::vector<std::string> clWebMachine::PeripheralTexts() const {
    std::vector<std::string> texts;
    char text[64];
    std::snprintf(text, sizeof text, "%12s : %08llX", "Cycle Count",
                  static_cast<unsigned long long>(m_sim->CycleCount()));
    texts.emplace_back(text);
    const struct {
        const char* name;
        uint16_t value;
    } rows[] = {{"Counter", m_sim->Counter()},
                {"Timer", m_sim->Timer()},
                {"Timer Ctrl", m_sim->TimerCtrl()},
                {"Input", m_sim->Input()}};
    for (const auto& row : rows) {
        std::snprintf(text, sizeof text, "%12s : %04X", row.name, row.value);
        texts.emplace_back(text);
    }
    return texts;
}

std::string clWebMachine::FinalStateLine() const {
    return ::FinalStateLine(*m_sim);
}

std::string clWebMachine::StatsText() {
    // Emscripten starts with the umask 0777, which would leave the written file unreadable.
    umask(022);
    if (!WriteStatsFile(*m_sim, kStatsPath, m_host)) return "";
    std::ifstream in(kStatsPath, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(kStatsPath);
    return text;
}
