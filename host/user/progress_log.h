// What the progress calls did since the last reset, for the scripting interface, and the
// scheduled cancels that stand in for the user's Cancel button.
#pragma once

#include <stdint.h>

#include "odl_ui_script.h"

// Starts a new phase in the log and returns its index.
int32_t LogProgressPhaseStart(const ProgressRecord* record, const char* title, int32_t total);
// Counts one ProgressUpdateEx call of phase `phaseIndex` (-1: outside any phase) and answers
// whether the script cancels this call.
bool LogProgressUpdate(int32_t phaseIndex, int32_t position);
void LogProgressPhaseCancelled(int32_t phaseIndex);
void LogProgressPhaseEnd(int32_t phaseIndex);
void LogProgressSessionEvent(int32_t kind, HWND owner, int32_t flags, const ProgressRecord* record);
void ResetProgressLog();
