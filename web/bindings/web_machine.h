// The machine as the web page and the Node scripts drive it: one clSimulator and its host, with the
// runner's way of loading (a fresh machine each time: random memory, the program, reset) and the texts
// the page shows, all made here in C++ by the machine's own routines.
//
//   clWebMachine m;
//   m.LoadSource(text, "prog.s");       // errors, each with line and column; none: loaded
//   m.BeginRun();
//   while (m.Running()) m.RunSlice(4096);
//   m.EndRun();
//   m.FinalStateLine();                 // the runner's last line
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "simulator/machine/cl_simulator.h"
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
    // A fresh machine (vector base 0000) with random memory, reset.
    clWebMachine();

    // The vector base the next load selects before loading, as the runner's --vector-base.
    void SetLoadVectorBase(uint16_t base) { m_loadVectorBase = base; }
    // Assembles text into a fresh machine, which replaces this one when there are no errors; on errors
    // the machine stays as it was.
    std::vector<clWebAsmError> LoadSource(const std::string& text, const std::string& name);
    // Loads an Intel HEX text into a fresh machine, which replaces this one when the end record is
    // reached; otherwise the machine stays and the messages say why (the loader's, then where it stopped).
    std::vector<std::string> LoadHex(const std::string& text, const std::string& name);
    // Records the steps from now on so that they can be undone (the desktop's documents always do);
    // maxBytes bounds the history's memory.
    void SetRecording(bool on, double budgetSteps, double maxBytes);

    void Reset();
    void Step();
    bool StepBack(double n);
    double StepsBack() const;
    void BeginRun();
    // Step Over and Step Out: false when there is nothing to run to (a plain Step does for Step Over).
    bool BeginStepOver();
    bool BeginStepOut();
    // Run to Cursor: runs until PC reaches address.
    void BeginRunTo(uint16_t address);
    // Steps while running, at most maxSteps; returns the steps done.
    double RunSlice(double maxSteps);
    void EndRun();
    void Halt();
    bool Running() const { return m_sim->Running(); }
    // The owner's reasons to stop, as the runner records them: "step_limit" or "interrupted".
    void SetStopReason(const std::string& word);
    std::string DesktopStopText() const;
    std::string RunnerStopText() const;

    int Register(int index) const { return m_sim->Registers()[index]; }
    std::string RegisterName(int index) const;
    // The value as the registers view shows it: four hexadecimal digits, two for PS.
    std::string RegisterText(int index) const;
    void SetRegister(int index, int value);
    void SetFlag(int bit, bool on);
    void PokeByte(int address, int value);
    int PeekByte(int address) const { return m_sim->Memory()[address & 0xFFFF]; }
    // 64 KiB of memory as bytes, a view valid until the next load or allocation.
    const uint8_t* Memory() const { return m_sim->Memory(); }
    // "A000 : 00 01 ... 0F  ................": sixteen bytes from address.
    std::string DataLine(int address) const;

    int ListingCount() const { return m_sim->ListingCount(); }
    // The listing line's text with its labels column, as the desktop's disassembly shows it.
    std::string ListingText(int line) const;
    int ListingAddress(int line) const { return m_sim->Listing()[line].m_address; }
    // The listing line of the instruction at address, or -1.
    int LineAt(int address) const { return m_sim->ListingIndex()[address & 0xFFFF]; }
    // The 1-based source line of address, 0 when none; the address of a source line, or -1.
    int SourceLineOf(int address) const;
    int AddressOfSourceLine(int line) const;

    int TraceCount() const { return m_sim->TraceCount(); }
    double TraceTotal() const { return static_cast<double>(m_sim->TraceTotal()); }
    // Trace entry k, 0 newest, with the names of its addresses when the program has them.
    std::string TraceEntry(int k) const;
    // Keeps every trace entry from now on, for TakeTrace.
    void CaptureTrace(bool on) { m_host.CaptureTrace(*m_sim, on); }
    std::string TakeTrace() { return m_host.TakeTrace(); }
    std::vector<std::string> TakeMessages() { return m_host.TakeMessages(); }

    bool Breakpoint(int address) const { return m_sim->Breakpoints()[address & 0xFFFF] != 0; }
    // The addresses whose breakpoint byte is set, in order.
    std::vector<int> BreakpointAddresses() const;
    void ToggleBreakpoint(int address);
    void ClearBreakpoints();
    // kind "w", "r" or "rw", as the runner's --watch suffix; false for another.
    bool AddWatchpoint(int first, int last, const std::string& kind);
    // The condition's error, or empty when it was added.
    std::string AddCondition(int address, const std::string& condition, int hitCount);
    // One text per watchpoint, then one per conditional breakpoint, in the order RemoveStop counts them.
    std::vector<std::string> StopTexts() const;
    void RemoveStop(int index);
    void SetBreakOnAccess(bool high, bool on);
    bool BreakOnAccess(bool high) const;

    void SelectJoystick(int position);
    void ToggleSwitch(int s);
    int Joystick() const { return m_sim->Joystick(); }
    int Input() const { return m_sim->Input(); }
    // Before executing, as the runner's --input.
    void SetInput(int value) { m_sim->SetInput(static_cast<uint16_t>(value)); }
    // The peripheral rows as the desktop's peripherals view shows them: "Cycle Count : 0000001C" and the
    // timer block.
    std::vector<std::string> PeripheralTexts() const;

    double InstructionCount() const { return static_cast<double>(m_sim->InstructionCount()); }
    double CycleCount() const { return static_cast<double>(m_sim->CycleCount()); }
    double ExecCount(int address) const { return static_cast<double>(m_sim->ExecCounts()[address & 0xFFFF]); }
    void ClearStats() { m_sim->ClearStats(); }

    // The runner's last line of run and step.
    std::string FinalStateLine() const;
    // The execution counts as the runner's --stats writes them; empty if they could not be written.
    std::string StatsText();
    std::string ProgramName() const { return m_sim->Symbols().SourcePath(); }

private:
    std::unique_ptr<clSimulator> FreshMachine() const;
    // Takes a freshly loaded machine, keeping the recording settings.
    void Adopt(std::unique_ptr<clSimulator> sim);

    clWebHost m_host;
    std::unique_ptr<clSimulator> m_sim;
    uint16_t m_loadVectorBase = 0;
    bool m_recording = false;
    long long m_budgetSteps = 0;
    long long m_maxBytes = 0;
};
