// Interrupt, terminate and hang-up during a run. Until OUT is under way nothing is on disk to
// clean up: the run ends at once by the signal, with one line that says OUT was not written
// (Ctrl-C while a process filters is its progress display's own, and cancels the process). Once
// OUT is under way, the signal is only noted: the write stops at its next block or wait, its
// temporary file goes, and the run says so and ends by the same signal, as the shell expects.
#pragma once

#include <string>

// From now until the program ends; `output` is the name the messages give OUT.
void CatchTerminationSignals(const std::string& output);
// From here on a signal is noted, not acted on.
void HoldTerminationWhileWriting();
// The first termination signal noted, 0 for none.
int CaughtTerminationSignal();
bool TerminationRequested();
// "interrupted", "terminated", "hung up".
const char* TerminationWord(int signal);
// Ends the program by `signal` with its default action.
[[noreturn]] void EndBySignal(int signal);
