// The Paragraphic EQ's run over a selection: undo data, one filter design, and the selection
// streamed block by block through the host's audio streams, filtered in place.
#pragma once

#include <stdint.h>

#include "abi/edit_context.h"
#include "abi/process_result.h"
#include "abi/progress_record.h"
#include "output_mix.h"

struct ParagraphicSettings;

// A run answers 0 (filtered, or nothing to filter), PROCESS_NOTHING_CHANGED (the undo step gave
// up), PROCESS_STREAM_CANCELLED, PROCESS_SHORT_READ, PROCESS_FAILED (a block written short) or
// one of the host's own stream codes, passed on unchanged.

// Filters frames first .. first + count - 1 of the channels whose bit is set in `channelMask`,
// with progress on `progress` under `title`. The settings are used as they are (normalised by
// the caller).
int32_t ProcessParagraphicStream(EditContext* context, ProgressRecord* progress, const ParagraphicSettings* settings,
                                 int32_t first, int32_t count, uint32_t channelMask, const char* title);
