// The Paragraphic EQ's process function, named by row 1 of the process table.
#pragma once

#include <stdint.h>

#include "abi/edit_context.h"
#include "abi/odl_abi.h"

enum : uint32_t {
    PARAGRAPHIC_PROCESS_ID = 267,
    PARAGRAPHIC_RESULT_FLAGS = 263,
};

// The preset dialog around template 8, then the selection filtered in place. PROCESS_FAILED: no
// memory for the dialog's table, or the dialog was cancelled; otherwise the run's status
// (paragraphic_stream.h).
int32_t ODLAPI ParagraphicProcess(EditContext* context);
