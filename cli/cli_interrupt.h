// Ctrl+C in the run and step commands: a request to stop, not the end of the process.
//
// After InstallInterruptHandler, SIGINT only sets a flag that InterruptRequested reads. The handler does
// not restart interrupted system calls, so a read or a wait that blocks returns and its caller looks at
// the flag. WaitReadable waits for input on a descriptor until it arrives or Ctrl+C is pressed.
#pragma once

void InstallInterruptHandler();
bool InterruptRequested();

// True when fd has input (or its end) to read; false once Ctrl+C was pressed.
bool WaitReadable(int fd);
