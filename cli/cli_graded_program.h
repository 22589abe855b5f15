// A program that the test command grades: read once, then loaded afresh into the machine of each case.
//
// Read reads the file at the path given: an assembly source (.s, .asm), which it assembles, or an Intel HEX
// file; Error() then says why the program cannot be graded (the file cannot be read, the first assembly
// errors, the HEX loader's message). NewMachine makes a machine as the runner's LoadProgram does, with memory
// filled from the given seed: the program's bytes, its names, the reset. Once read, the object is only read,
// so the machines of many threads can be made from it at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "simulator/machine/cl_program_symbols.h"
#include "tools/assembler/assembler.h"

class clHost;
class clSimulator;

class clGradedProgram {
public:
    // path as given: the name the reports show.
    explicit clGradedProgram(std::string path) : m_path(std::move(path)) {}
    void Read();
    const std::string& Path() const { return m_path; }
    // Empty when the program can be graded.
    const std::string& Error() const { return m_error; }
    std::unique_ptr<clSimulator> NewMachine(uint32_t seed, clHost& host) const;
    // The program loaded over sim as a load would: its bytes, its names, the reset.
    void LoadInto(clSimulator& sim, clHost& host) const;

private:
    std::string m_path;
    std::string m_error;
    std::vector<clAsmChunk> m_chunks;
    clProgramSymbols m_symbols;
};
