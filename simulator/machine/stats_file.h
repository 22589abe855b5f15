// Writing a machine's execution counts to a text file.
//
// WriteStatsFile writes one line per address, 0x0000 to 0xFFFF, each the count in "%6i\n", through
// WriteFileSafely: a failure leaves the target as it was, a device or a FIFO stays what it is. The
// failure is told through host.ShowMessage, naming the path and the reason, and the function returns
// false.
#pragma once

#include <string>

class clHost;
class clSimulator;

bool WriteStatsFile(const clSimulator& sim, const std::string& path, clHost& host);
