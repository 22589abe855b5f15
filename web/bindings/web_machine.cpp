/*
 * Drives a simulator session through calls that take and return plain numbers, strings and small
 * records. Source or hex text first becomes a program image, and only a complete image reaches the
 * session through LoadImage. Edits go through Change with a clSimulator method, or through the
 * session, whose change hint is then passed to the host; that update is also when the host saves
 * new trace entries. Queries format what Sim() holds at that moment, and addresses from the page
 * are mostly cut to 16 bits rather than refused.
 */
#include "web/bindings/web_machine.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "model/emulator/register_names.h"
#include "simulator/machine/cl_condition.h"
#include "simulator/machine/cl_final_state.h"
#include "simulator/machine/cl_peripheral_rows.h"
#include "simulator/machine/listing_symbols.h"
#include "simulator/machine/program_file.h"
#include "simulator/machine/stats_file.h"
#include "simulator/machine/typed_name.h"

namespace {

// Where StatsText has the statistics writer write, in the module's in-memory file system.
constexpr const char* kStatsPath = "/tmp/brontium-stats.txt";

// A plain breakpoint returns early with its address alone. The other kinds leave a prefix in text,
// such as "at 0x1000 if ", which the last line completes with the condition and the hit count.
std::string StopText(const clStopEntry& entry) {
    char text[64];
    switch (entry.m_kind) {
        case clStopEntryKind::Breakpoint:
            std::snprintf(text, sizeof text, "breakpoint 0x%04X", entry.m_first);
            return text;
        case clStopEntryKind::Watchpoint:
            std::snprintf(text, sizeof text, "watch 0x%04X-0x%04X ", entry.m_first, entry.m_last);
            break;
        case clStopEntryKind::Condition:
            std::snprintf(text, sizeof text, "at 0x%04X if ", entry.m_first);
            break;
    }
    return text + StopWhenText(entry) + ", " + std::to_string(entry.m_hits) + " hits";
}

}  // namespace

// The reset comes after the randomising, since the other order would overwrite with random values
// what the reset sets.
clWebMachine::clWebMachine() {
    m_session.Randomise();
    m_session.Reset();
}

// Sim() is read after the load and so names the new machine. The host holds a bare pointer, which
// would still lead to the replaced machine if FollowTrace were left out.
void clWebMachine::LoadImage(const clProgramImage& image) {
    // The reset of the load told the host of the last entries of the machine it replaces.
    if (m_session.LoadFresh(image, 0, m_loadVectorBase).m_loaded) m_host.FollowTrace(Sim());
}

// With even one error nothing is loaded and the present machine stays as it is. An empty result
// therefore means that the image was handed to LoadImage.
std::vector<clWebAsmError> clWebMachine::LoadSource(const std::string& text, const std::string& name) {
    clProgramImage image;
    std::vector<clWebAsmError> errors;
    for (const clAsmError& error : AssembleImage(text, name, image))
        errors.push_back({error.m_line, error.m_column, error.m_message, FormatAsmError(name, error)});
    if (errors.empty()) LoadImage(image);
    return errors;
}

// The reader reports through the same host as the running machine, so messages the page has not
// yet taken are dropped here; take them before loading. On success the result is empty, even if
// the reader had shown something. Otherwise it holds the reader's messages, followed by the place
// where it stopped, if there is one.
std::vector<std::string> clWebMachine::LoadHex(const std::string& text, const std::string& name) {
    std::istringstream in(text);
    clProgramImage image;
    clHexStop stop;
    // The load's own messages only, which tell why it stopped.
    m_host.TakeMessages();
    const bool complete = ReadHexImage(in, image, m_host, &stop);
    std::vector<std::string> messages = m_host.TakeMessages();
    if (complete) {
        LoadImage(image);
        return {};
    }
    const std::string place = HexStopText(name, stop);
    if (!place.empty()) messages.push_back(place);
    return messages;
}

// The counts come as doubles because a JavaScript number is one; whole values up to 2^53 arrive
// exactly, and a fraction is cut off.
void clWebMachine::SetRecording(bool on, double budgetSteps, double maxBytes) {
    m_session.SetRecording(on, static_cast<long long>(budgetSteps), static_cast<long long>(maxBytes));
}

// Only these two words have an effect; any other is ignored without a sign to the caller.
void clWebMachine::SetStopReason(const std::string& word) {
    if (word == "step_limit") m_session.Halt(clStopKind::StepLimit);
    if (word == "interrupted") m_session.Halt(clStopKind::Interrupted);
}

std::string clWebMachine::RegisterName(int index) const {
    return index >= 0 && index < REG_VBASE ? EMU_RegisterNames[index] : "";
}

// PS shows as two digits and the others as four, so a PS of 0x0114 gives "14". REG_VBASE is
// accepted here, though RegisterName returns an empty name for it.
std::string clWebMachine::RegisterText(int index) const {
    if (index < 0 || index > REG_VBASE) return "";
    const uint16_t value = Sim().Registers()[index];
    char text[8];
    std::snprintf(text, sizeof text, index == REG_PS ? "%02X" : "%04X",
                  index == REG_PS ? value & 0xFF : value);
    return text;
}

void clWebMachine::SetRegister(int index, int value) {
    if (index >= 0 && index <= REG_VBASE)
        Change(&clSimulator::SetRegister, index, static_cast<uint16_t>(value));
}

void clWebMachine::SetFlag(int bit, bool on) {
    if (bit >= 0 && bit < 8) Change(&clSimulator::SetFlag, bit, on);
}

void clWebMachine::PokeByte(int address, int value) {
    Change(&clSimulator::PokeByte, static_cast<uint16_t>(address), static_cast<uint8_t>(value));
}

// Each address is masked on its own, so a line wraps at the top of memory: from 0xFFF8, eight
// bytes are followed by those at 0x0000 to 0x0007. The prefix and sixteen bytes take 6 + 48
// characters, which fit in text.
std::string clWebMachine::DataLine(int address) const {
    char text[80];
    int at = std::snprintf(text, sizeof text, "%04X :", address & 0xFFFF);
    std::string ascii;
    for (int i = 0; i < 16; ++i) {
        const uint8_t byte = Sim().Memory()[(address + i) & 0xFFFF];
        at += std::snprintf(text + at, sizeof text - at, " %02X", byte);
        ascii += byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '.';
    }
    return std::string(text) + "  " + ascii;
}

std::string clWebMachine::ListingText(int line) const {
    if (line < 0 || line >= Sim().ListingCount()) return "";
    return ListingLineWithSymbols(Sim(), line);
}

int clWebMachine::SourceLineOf(int address) const {
    return Sim().Symbols().LineOf(static_cast<uint16_t>(address));
}

// An address has 16 bits and is never negative, so -1 is free to mean that the line has none.
int clWebMachine::AddressOfSourceLine(int line) const {
    uint16_t address = 0;
    return Sim().Symbols().AddressOfLine(line, address) ? address : -1;
}

// The symbols are added for this call only; the text that the host captures comes straight from
// the simulator's TraceEntry and lacks them.
std::string clWebMachine::TraceEntry(int k) const {
    const std::string symbols = TraceSymbols(Sim(), k);
    const std::string entry = Sim().TraceEntry(k);
    return symbols.empty() ? entry : entry + "  " + symbols;
}

void clWebMachine::ToggleBreakpoint(int address) {
    m_host.UpdateAllViews(m_session.ToggleBreakpoint(static_cast<uint16_t>(address)));
}

void clWebMachine::ClearBreakpoints() {
    Change(&clSimulator::ClearBreakpoints);
}

// An unknown kind adds nothing and returns false. The bounds are cut to 16 bits but not put in
// order.
bool clWebMachine::AddWatchpoint(int first, int last, const std::string& kind) {
    for (const clWatchKindName& name : kWatchKindNames) {
        if (kind != name.m_suffix) continue;
        clWatchpoint watchpoint;
        watchpoint.m_first = static_cast<uint16_t>(first);
        watchpoint.m_last = static_cast<uint16_t>(last);
        watchpoint.m_kind = name.m_kind;
        m_host.UpdateAllViews(m_session.AddWatchpoint(watchpoint));
        return true;
    }
    return false;
}

// The condition is parsed before anything is added, so a faulty one returns its error text and
// leaves the stops unchanged. An empty string means success.
std::string clWebMachine::AddCondition(int address, const std::string& condition, int hitCount) {
    clConditionalBreakpoint breakpoint;
    const std::string error = ParseCondition(condition, breakpoint.m_condition);
    if (!error.empty()) return error;
    breakpoint.m_address = static_cast<uint16_t>(address);
    breakpoint.m_hitCount = static_cast<uint32_t>(hitCount);
    m_host.UpdateAllViews(m_session.AddCondition(breakpoint));
    return "";
}

std::vector<std::string> clWebMachine::StopTexts() const {
    std::vector<std::string> texts;
    for (const clStopEntry& entry : m_session.StopList()) texts.push_back(StopText(entry));
    return texts;
}

// The index counts in the order of StopTexts. The list is read afresh, so after any change to the
// stops the page must fetch the texts again, or its index may name another entry.
void clWebMachine::RemoveStop(int index) {
    const std::vector<clStopEntry> list = m_session.StopList();
    if (index >= 0 && index < static_cast<int>(list.size()))
        m_host.UpdateAllViews(m_session.RemoveStop(list[static_cast<std::size_t>(index)]));
}

void clWebMachine::SetBreakOnAccess(bool high, bool on) {
    Change(&clSimulator::SetBreakOnAccess, high, on);
}

void clWebMachine::SelectJoystick(int position) {
    Change(&clSimulator::SelectJoystick, position);
}

void clWebMachine::ToggleSwitch(int s) {
    Change(&clSimulator::ToggleSwitch, s);
}

void clWebMachine::SetInput(int value) {
    Change(&clSimulator::SetInput, static_cast<uint16_t>(value));
}

std::vector<std::string> clWebMachine::PeripheralTexts() const {
    std::vector<std::string> texts;
    for (const clPeripheralRow& row : PeripheralRows(Sim())) texts.push_back(PeripheralRowText(row));
    return texts;
}

void clWebMachine::ClearStats() {
    Change(&clSimulator::ClearStats);
}

// The leading :: is needed: inside the class the bare name finds this method, which takes no
// argument.
std::string clWebMachine::FinalStateLine() const {
    return ::FinalStateLine(Sim());
}

// The writer's output goes to a path, so the text makes a round trip through a file that is
// removed once read. The umask must be set before the file is created. If writing fails the result
// is empty, and the writer was given m_host for its messages.
std::string clWebMachine::StatsText() {
    // Emscripten starts with the umask 0777, which would leave the written file unreadable.
    umask(022);
    if (!WriteStatsFile(Sim(), kStatsPath, m_host)) return "";
    std::ifstream in(kStatsPath, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(kStatsPath);
    return text;
}

int clWebMachine::NameValue(const std::string& text) const {
    uint16_t value = 0;
    std::string unknown;
    return ReadTypedName(text, &Sim().Symbols(), value, unknown) == clTypedName::Known ? value : -1;
}

// Text that NameValue turns into -1 can still give an empty string here: only an unknown name that
// the reader could single out gets a message.
std::string clWebMachine::NameError(const std::string& text) const {
    uint16_t value = 0;
    std::string unknown;
    if (ReadTypedName(text, &Sim().Symbols(), value, unknown) != clTypedName::Unknown || unknown.empty())
        return {};
    return NoLabelText(unknown);
}
