// Signals in the runner: Ctrl+C in the run and step commands is a request to stop, not the end of the
// process, and no signal leaves a half-written file behind.
//
// InstallSignalHandlers (at start-up) makes SIGINT, SIGTERM and SIGHUP remove the temporary file of a
// write in progress before the process ends as the signal ends it; SIGINT during a write ends it with
// status 130. After InstallInterruptHandler, SIGINT outside a write only sets a flag that
// InterruptRequested reads. The handler does not restart interrupted system calls, so a read or a wait
// that blocks returns and its caller looks at the flag. WaitReadable waits for input on a descriptor
// until it arrives or Ctrl+C is pressed.
#pragma once

void InstallSignalHandlers();
void InstallInterruptHandler();
bool InterruptRequested();

// True when fd has input (or its end) to read; false once Ctrl+C was pressed.
bool WaitReadable(int fd);
