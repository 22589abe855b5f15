// Machine-state files in the runner: a machine started from one, and the machine saved where it stopped.
// Both tell their failure on standard error in the words the desktop program uses.
#pragma once

#include <memory>
#include <string>

class clSimulator;

// A machine as the file at path saved it, and the program it names; null (with its message) when the
// file is refused.
std::unique_ptr<clSimulator> LoadStateFile(const std::string& path, std::string& programPath);
// programPath: the program the machine runs, as the state names it.
bool SaveStateFile(const clSimulator& sim, const std::string& path, const std::string& programPath);
