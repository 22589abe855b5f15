// The runner's standard output, every write checked.
//
// WriteOut writes to standard output and returns false once a write to it has failed (the first
// failure's reason is kept). FinishOutput flushes standard output before the process ends; if anything
// written to it was lost it says so on standard error and returns ExitStatus::kFailed, else status. A reader
// that goes away still ends the process through SIGPIPE, as for any other program.
// ReserveStandardStreams, first thing in main, opens /dev/null for read only in place of a closed
// descriptor 0, 1 or 2: no file the runner opens can take their place, and writes to a closed standard
// output keep failing.
#pragma once

#include <string_view>

#include "cli/cli_exit_status.h"

void ReserveStandardStreams();
bool WriteOut(std::string_view text);
// True once a write to standard output has failed.
bool OutputFailed();
ExitStatus FinishOutput(ExitStatus status);
