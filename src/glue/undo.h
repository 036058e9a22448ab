// Recording undo data for the selection before any sample changes.
#pragma once

#include "abi/edit_context.h"
#include "abi/progress_record.h"

// Answers of the host's undo questions.
enum {
    UNDO_GO_ON_WITHOUT = 1,  // CheckUndoOK: run without undo data
    UNDO_ABANDON = 2,        // CheckUndoOK, HandleUndoError: give up the process
};

// Has the host record undo data for `count` frames from `first`, under a "Creating Undo" phase of
// `progress`, and names the entry `title`. 1: go on (with or without undo data); 0: abandon.
int32_t PrepareUndo(ProgressRecord* progress, const char* title, EditContext* context, int32_t first, int32_t count,
                    int32_t operation);

// The host's undo progress callback: code 0 restarts the phase with n + 1 steps, code 1 advances
// it by one from the record's position word. 1: go on; 0: stop.
int32_t ODLAPI UndoProgress(int32_t code, int32_t n);

// The record the running undo step reports to; null outside the third AddUndoOperation call.
ProgressRecord* UndoProgressSlot();
