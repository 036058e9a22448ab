// What a process function answers the host: 0, a positive message id (a design refusal, its text
// already shown), or one of the outcomes below. The host reads the value alone, so every process
// and every host of ours (the command-line tool, the editor window) names them from here.
#pragma once

#include <stdint.h>

enum ProcessResult : int32_t {
    PROCESS_DONE = 0,
    // The Parametric or Graphic EQ's user cancelled while filtering: the part before stays filtered.
    PROCESS_FILTERING_CANCELLED = 1,
    // The preset dialog was cancelled, or the run failed and the user was told already (the host's
    // low-memory notice; the Paragraphic EQ: a block its stream wrote short).
    PROCESS_FAILED = -1,
    // The Paragraphic EQ's stream read a block short; the blocks before stay filtered.
    PROCESS_SHORT_READ = -2,
    // The Paragraphic EQ's user cancelled while filtering: the blocks before stay filtered.
    PROCESS_STREAM_CANCELLED = -20,
    // The user cancelled the design, or the undo step gave up: no sample changed.
    PROCESS_NOTHING_CHANGED = -21,
};
