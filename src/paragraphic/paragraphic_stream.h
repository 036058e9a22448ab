// The Paragraphic EQ's run over a selection: undo data, one filter design, and the selection
// streamed block by block through the host's audio streams, filtered in place.
#pragma once

#include <stdint.h>

#include "abi/edit_context.h"
#include "abi/progress_record.h"
#include "output_mix.h"

struct ParagraphicSettings;

// Status codes of a run besides 0 (filtered, or nothing to filter) and the host's own stream
// codes, which are passed on unchanged.
enum {
    PARAGRAPHIC_FAILED = -1,            // a block was written short (also: no table, dialog cancelled)
    PARAGRAPHIC_SHORT_READ = -2,        // a block was read short
    PARAGRAPHIC_CANCELLED = -20,        // the user cancelled while filtering; earlier blocks stay filtered
    PARAGRAPHIC_NOTHING_CHANGED = -21,  // the undo step gave up: no sample changed
};

// Filters frames first .. first + count - 1 of the channels whose bit is set in `channelMask`,
// with progress on `progress` under `title`. The settings are used as they are (normalised by
// the caller).
int32_t ProcessParagraphicStream(EditContext* context, ProgressRecord* progress, const ParagraphicSettings* settings,
                                 int32_t first, int32_t count, uint32_t channelMask, const char* title);
