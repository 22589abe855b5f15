// A program that the test command grades: read once, then loaded afresh into the session of each case.
//
// Read reads the file at the path given: an assembly source (.s, .asm), which it assembles, or an Intel HEX
// file, into its image; Error() then says why the program cannot be graded (the file cannot be read, the
// first assembly errors, the HEX loader's message). Once read, the object is only read, so the sessions
// of many threads can load its image at once.
#pragma once

#include <string>

#include "simulator/machine/cl_program_image.h"

class clGradedProgram {
public:
    // path as given: the name the reports show.
    explicit clGradedProgram(std::string path) : m_path(std::move(path)) {}
    void Read();
    const std::string& Path() const { return m_path; }
    // Empty when the program can be graded.
    const std::string& Error() const { return m_error; }
    // The program's bytes and names, complete when it can be graded.
    const clProgramImage& Image() const { return m_image; }

private:
    std::string m_path;
    std::string m_error;
    clProgramImage m_image;
};
