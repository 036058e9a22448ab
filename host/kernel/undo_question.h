// How the host answers CheckUndoOK and HandleUndoError while a person works it (Windows, before
// a script takes the kernel over): the copy is made when it fits, and the person decides when
// it does not.
#pragma once

#include <stdint.h>

#include "abi/host_kernel.h"

namespace odl_kernel {

// CheckUndoOK's answer for a copy of `samples` samples while undo copies of `heldBytes` are kept:
// 0 (record) when it fits, else the person's 1 (go on without undo) or 2 (abandon).
int32_t AskCheckUndo(EditContext* ctx, int64_t heldBytes, int32_t samples);
// HandleUndoError's answer for a copy of `samples` samples that failed: 2 (abandon) when the
// person cancelled the copy or answers no, 1 (go on without undo) when they answer yes.
int32_t AskHandleUndoError(EditContext* ctx, int32_t failure, int32_t samples);

}  // namespace odl_kernel
