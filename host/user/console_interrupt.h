// Ctrl-C while a progress phase runs: the user's way to cancel on a console.
#pragma once

// Catches Ctrl-C from now on instead of letting it end the program. Calls are counted: one per
// running phase.
void CatchConsoleInterrupt();
// Gives Ctrl-C back its previous handling once every catch has been released.
void ReleaseConsoleInterrupt();
// True once per Ctrl-C caught since the last call.
bool TakeConsoleInterrupt();
