// Interrupt, terminate and hang-up during a run. Each is caught, so that the run stops where it
// can leave nothing half-made behind: while the process filters, the signal cancels it as Ctrl-C
// at its progress display does; while OUT is written, the write stops and its temporary file goes.
// The run then says what happened and ends by the same signal, as the shell expects.
#pragma once

// From now until the program ends.
void CatchTerminationSignals();
// The first termination signal caught, 0 for none.
int CaughtTerminationSignal();
bool TerminationRequested();
// "interrupted", "terminated", "hung up".
const char* TerminationWord(int signal);
// Ends the program by `signal` with its default action.
[[noreturn]] void EndBySignal(int signal);
