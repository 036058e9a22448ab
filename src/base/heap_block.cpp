/*
 * Callers hold only the locked pointer; freeing recovers its handle through GlobalHandle.
 */
#include "heap_block.h"

#include <windows.h>

void* AllocHeapBlock(size_t bytes)
{
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (!handle)
        return nullptr;
    void* block = GlobalLock(handle);
    // Without a pointer the caller could never free the handle.
    if (!block)
        GlobalFree(handle);
    return block;
}

void FreeHeapBlock(void* block)
{
    if (!block)
        return;
    HGLOBAL handle = GlobalHandle(block);
    GlobalUnlock(handle);
    GlobalFree(handle);
}
