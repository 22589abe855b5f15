// The machine as the web page and the Node scripts drive it: one debugging session (cl_debug_session.h)
// and its host, loading as the runner does (a fresh machine each time: random memory, the program,
// reset; the stops and the recording carried over), with the texts the page shows made by the machine's
// own routines.
//
//   clWebMachine m;
//   m.LoadSource(text, "prog.s");       // errors, each with line and column; none: loaded
//   m.BeginRun();
//   while (m.Running()) m.RunSlice(4096);
//   m.EndRun();
//   m.FinalStateLine();                 // the runner's last line
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "simulator/machine/cl_debug_session.h"
#include "web/bindings/web_host.h"

// An assembler error: where, the message and the runner's "FILE:LINE:COLUMN: message" text.
struct clWebAsmError {
    int m_line = 0;
    int m_column = 0;
    std::string m_message;
    std::string m_text;
};

class clWebMachine {
public:
    // A machine (vector base 0000) with random memory, reset.
    clWebMachine();

    // The vector base the next load starts the fresh machine from, as the runner's --vector-base.
    void SetLoadVectorBase(uint16_t base) { m_loadVectorBase = base; }
    // Assembles text and loads it into a fresh machine, which replaces this one when there are no
    // errors; on errors the machine stays as it was.
    std::vector<clWebAsmError> LoadSource(const std::string& text, const std::string& name);
    // Reads an Intel HEX text and loads it into a fresh machine, which replaces this one when the end
    // record is reached; otherwise the machine stays and the messages say why (the loader's, then where
    // it stopped).
    std::vector<std::string> LoadHex(const std::string& text, const std::string& name);
    // Records the steps from now on so that they can be undone (the desktop's documents always do);
    // maxBytes bounds the history's memory. Kept across loads.
    void SetRecording(bool on, double budgetSteps, double maxBytes);

    void Reset() { m_session.Reset(); }
    void Step() { m_session.Step(); }
    bool StepBack(double n) { return m_session.StepBack(static_cast<long long>(n)); }
    double StepsBack() const { return static_cast<double>(Sim().StepsBack()); }
    void BeginRun() { m_session.Begin(clGoal::Run()); }
    // count single steps, as the runner's step command makes them.
    void BeginSteps(double count) { m_session.Begin(clGoal::Steps(static_cast<long long>(count))); }
    // Step Over and Step Out: false when there is nothing to run to (a plain Step does for Step Over).
    bool BeginStepOver() { return m_session.Begin(clGoal::StepOver()); }
    bool BeginStepOut() { return m_session.Begin(clGoal::StepOut()); }
    // Run to Cursor: runs until PC reaches address.
    void BeginRunTo(uint16_t address) { m_session.Begin(clGoal::RunTo(address)); }
    // Steps while running, at most maxSteps; returns the steps done.
    double RunSlice(double maxSteps) {
        return static_cast<double>(m_session.Slice(static_cast<long long>(maxSteps)));
    }
    void EndRun() { m_session.End(); }
    void Halt() { m_session.Halt(); }
    bool Running() const { return m_session.Running(); }
    // Halts the running goal for the owner's reason, as the runner records it: "step_limit" or
    // "interrupted"; any other word is ignored.
    void SetStopReason(const std::string& word);
    std::string DesktopStopText() const { return m_session.DesktopStopText(); }
    std::string RunnerStopText() const { return m_session.RunnerStopText(); }

    int Register(int index) const { return Sim().Registers()[index]; }
    std::string RegisterName(int index) const;
    // The value as the registers view shows it: four hexadecimal digits, two for PS.
    std::string RegisterText(int index) const;
    void SetRegister(int index, int value);
    void SetFlag(int bit, bool on);
    void PokeByte(int address, int value);
    int PeekByte(int address) const { return Sim().Memory()[address & 0xFFFF]; }
    // 64 KiB of memory as bytes, a view valid until the next load or allocation.
    const uint8_t* Memory() const { return Sim().Memory(); }
    // "A000 : 00 01 ... 0F  ................": sixteen bytes from address.
    std::string DataLine(int address) const;

    int ListingCount() const { return Sim().ListingCount(); }
    // The listing line's text with its labels column, as the desktop's disassembly shows it.
    std::string ListingText(int line) const;
    int ListingAddress(int line) const { return Sim().Listing()[line].m_address; }
    // The listing line of the instruction at address, or -1.
    int LineAt(int address) const { return Sim().ListingIndex()[address & 0xFFFF]; }
    // The 1-based source line of address, 0 when none; the address of a source line, or -1.
    int SourceLineOf(int address) const;
    int AddressOfSourceLine(int line) const;

    int TraceCount() const { return Sim().TraceCount(); }
    double TraceTotal() const { return static_cast<double>(Sim().TraceTotal()); }
    // Trace entry k, 0 newest, with the names of its addresses when the program has them.
    std::string TraceEntry(int k) const;
    // Keeps every trace entry from now on, across loads, for TakeTrace.
    void CaptureTrace(bool on) { m_host.CaptureTrace(Sim(), on); }
    std::string TakeTrace() { return m_host.TakeTrace(); }
    std::vector<std::string> TakeMessages() { return m_host.TakeMessages(); }

    bool Breakpoint(int address) const { return Sim().Breakpoints()[address & 0xFFFF] != 0; }
    void ToggleBreakpoint(int address);
    void ClearBreakpoints();
    // kind "w", "r" or "rw", as the runner's --watch suffix; false for another.
    bool AddWatchpoint(int first, int last, const std::string& kind);
    // The condition's error, or empty when it was added.
    std::string AddCondition(int address, const std::string& condition, int hitCount);
    // One text per entry of the session's stop list, in its order ("breakpoint 0x0010",
    // "watch 0xA000-0xA00F write, 0 hits", "at 0x0010 if R0 == 0x10, 2 hits").
    std::vector<std::string> StopTexts() const;
    // Removes entry index of the stop list, as StopTexts counts them.
    void RemoveStop(int index);
    void SetBreakOnAccess(bool high, bool on);
    bool BreakOnAccess(bool high) const { return Sim().BreakOnAccess(high); }

    void SelectJoystick(int position);
    void ToggleSwitch(int s);
    int Joystick() const { return Sim().Joystick(); }
    int Input() const { return Sim().Input(); }
    // Before executing, as the runner's --input.
    void SetInput(int value);
    // The peripheral rows as the desktop's peripherals view shows them: "Cycle Count : 0000001C" and the
    // timer block.
    std::vector<std::string> PeripheralTexts() const;

    double InstructionCount() const { return static_cast<double>(Sim().InstructionCount()); }
    double CycleCount() const { return static_cast<double>(Sim().CycleCount()); }
    double ExecCount(int address) const { return static_cast<double>(Sim().ExecCounts()[address & 0xFFFF]); }
    void ClearStats();

    // The runner's last line of run and step.
    std::string FinalStateLine() const;
    // The execution counts as the runner's --stats writes them; empty if they could not be written.
    std::string StatsText();
    std::string ProgramName() const { return Sim().Symbols().SourcePath(); }
    // A typed address or value by the program's names (typed_name.h): the name's value, or -1 when the
    // text is no name the program defines. NameError: the refusal of a text that is a name the program
    // lacks ("bad_x"), else an empty text: the page then reads the text as a number.
    int NameValue(const std::string& text) const;
    std::string NameError(const std::string& text) const;

private:
    const clSimulator& Sim() const { return m_session.Machine(); }
    // An edit of the machine, its hint told to the host.
    template <class... Params, class... Args>
    void Change(clChangeHint (clSimulator::*edit)(Params...), Args&&... args) {
        m_host.UpdateAllViews(m_session.Edit(edit, std::forward<Args>(args)...));
    }
    // Loads a complete image into a fresh machine, with the trace capture following it.
    void LoadImage(const clProgramImage& image);

    clWebHost m_host;
    clDebugSession m_session{m_host};
    uint16_t m_loadVectorBase = 0;
};
