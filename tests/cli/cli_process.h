// Test support for the runner: start brontium-cli in a directory of its own, collect what it printed,
// and write small Intel HEX programs for it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct CliResult {
    int status = -1;  // exit status, or 128 + signal number
    std::string out;
    std::string err;
};

// Runs brontium-cli with args in dir; whileRunning, if given, is called with the child's pid.
CliResult RunCli(const std::vector<std::string>& args, const std::filesystem::path& dir,
                 const std::function<void(pid_t)>& whileRunning = {});

// An Intel HEX text holding bytes from address on, 16 bytes a record, and the end record.
std::string HexProgram(int address, const std::vector<uint8_t>& bytes);

// For RunCli's whileRunning: sends Ctrl+C to the runner after delay, and kills it if it is still there a
// second later, so that a runner deaf to the interrupt fails the test instead of hanging it.
std::function<void(pid_t)> InterruptAfter(std::chrono::milliseconds delay);

// The lines of text, without their line ends.
std::vector<std::string> Lines(const std::string& text);

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& text);
