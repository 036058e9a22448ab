// What the two FIR processes and their previews do with the pipeline's result: which codes are
// refusals to tell the user about, and how they are told.
#pragma once

#include <stdint.h>
#include <windows.h>

#include "fir_pipeline.h"

// resultFlags of a Parametric or Graphic run that reached the pipeline's end.
enum : uint32_t { FIR_RESULT_FLAGS = 7 };

// ProgressPrepare flags: a process run owns no window, a preview's display belongs to its dialog.
enum : int32_t { FIR_RUN_PROGRESS_FLAGS = 0, FIR_PREVIEW_PROGRESS_FLAGS = 18 };

// A refusal's text is the string whose id is the code, loaded into this many characters, or,
// when there is no such string, this format with the code.
enum { FIR_REFUSAL_TEXT_CAPACITY = 129 };
#define FIR_UNDESIGNABLE_FORMAT "The specified filter cannot be designed (%d)."

// Every result but the pipeline's own outcomes is a design refusal to report.
inline bool IsFirRefusal(int32_t result)
{
    return result != PROCESS_DONE && result != PROCESS_FILTERING_CANCELLED && result != PROCESS_FAILED &&
           result != PROCESS_NOTHING_CHANGED;
}

// The text of refusal `code` from the plug-in's string table, into `text` of
// FIR_REFUSAL_TEXT_CAPACITY characters.
void LoadFirRefusalText(int32_t code, char* text);

// Shows the text of refusal `code` in the host's warning box.
void ReportFirRefusal(int32_t code);

// RunFirProcess inside the bracket it needs: the progress display prepared with `progressFlags`
// for `owner` (none for a process run, the page for a preview), and released after.
int32_t RunFirWithProgress(EditContext* context, SignalFormat format, FilterDesignSpec* spec, const char* title,
                           HWND owner, int32_t progressFlags);
