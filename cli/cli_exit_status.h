// The runner's exit statuses: a command returns one, main hands its value to the shell.
#pragma once

enum class ExitStatus {
    kOk = 0,             // the command was carried out
    kFailed = 1,         // the program did not load to its end record, or a file could not be written
    kUsage = 2,          // the command line was wrong
    kInterrupted = 130,  // Ctrl+C ended the load or the execution (128 + SIGINT, as the shells count)
};
