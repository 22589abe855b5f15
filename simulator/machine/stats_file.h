// Writing a machine's execution counts to a text file.
//
// WriteStatsFile writes one line per address, 0x0000 to 0xFFFF, each the count in "%6i\n". It writes a
// temporary file beside the target and renames it over the target only when every line is written, so
// a failure leaves the target as it was and no partial file behind; the failure is told through
// host.ShowMessage and the function returns false.
#pragma once

#include <string>

class clHost;
class clSimulator;

bool WriteStatsFile(const clSimulator& sim, const std::string& path, clHost& host);
