// The plug-in's one pair of allocation helpers over the movable global heap: every block is
// zero-filled and locked at once, and unlocked and freed by the routine that allocated it.
#pragma once

#include <stddef.h>

// A locked, zero-filled block of `bytes`, or null when the heap refuses.
void* AllocHeapBlock(size_t bytes);
// Unlocks and frees a block from AllocHeapBlock; null is ignored.
void FreeHeapBlock(void* block);
