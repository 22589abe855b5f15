/*
 * Turns a program file into an image by way of the assembler or the HEX loader, and gathers
 * whatever went wrong into one error text, which stays empty on success.
 */
#include "cli/cli_graded_program.h"

#include <cerrno>
#include <cstring>
#include <sstream>

#include "simulator/machine/cl_recording_host.h"
#include "simulator/machine/program_file.h"

namespace {

// How many assembly errors a reason quotes; a submission with more says how many it left out.
constexpr std::size_t kQuotedErrors = 3;

}  // namespace

void clGradedProgram::Read() {
    const std::string& path = m_path;
    std::string text;
    if (!ReadSourceFile(path, text)) {
        m_error = path + ": cannot read the file: " + std::strerror(errno);
        return;
    }
    if (IsAssemblySource(path)) {
        const std::vector<clAsmError> errors = AssembleImage(text, path, m_image);
        // Newlines go between the quoted errors only: five errors give three quoted ones and then
        // "(and 2 more errors)".
        for (std::size_t i = 0; i < errors.size() && i < kQuotedErrors; ++i)
            m_error += (i > 0 ? "\n" : "") + FormatAsmError(path, errors[i]);
        if (errors.size() > kQuotedErrors)
            m_error += "\n(and " + std::to_string(errors.size() - kQuotedErrors) + " more errors)";
        return;
    }
    std::istringstream in(text);
    clRecordingHost host;
    clHexStop stop;
    if (!ReadHexImage(in, m_image, host, &stop)) {
        // The loader's messages were collected by the host; they come before the stop text.
        for (const std::string& message : host.m_messages) m_error += message + "\n";
        m_error += HexStopText(path, stop);
    }
}
