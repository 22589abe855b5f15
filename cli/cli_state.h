// Machine-state files in the runner: a machine started from one, and the machine saved where it stopped.
// Both tell their failure on standard error in the words the desktop program uses.
#pragma once

#include <string>

class clDebugSession;
class clSimulator;

// The session's machine becomes the one the file at path saved, and programPath the program it names;
// false (with its message, the machine untouched) when the file is refused.
bool LoadStateFile(const std::string& path, clDebugSession& session, std::string& programPath);
// programPath: the program the machine runs, as the state names it.
bool SaveStateFile(const clSimulator& sim, const std::string& path, const std::string& programPath);
