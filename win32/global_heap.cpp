// The movable global heap: blocks with a handle distinct from their address (GMEM_MOVEABLE),
// lock counts, zero filling, and the scripting counters that let a test refuse any request.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "headless_script.h"
#include "request_plan.h"

namespace {

struct Block {
    void* data;
    SIZE_T size;
    UINT flags;
    unsigned lockCount;
};

// A movable block's handle is the address of its Block record; a fixed block's handle is its
// data address, as on Windows.
struct Heap {
    std::mutex mutex;
    std::unordered_map<HGLOBAL, Block*> byHandle;
    std::unordered_map<const void*, HGLOBAL> byData;
    headless::RequestPlan plan;
    uint64_t misuses = 0;
};

Heap& TheHeap()
{
    static Heap* heap = new Heap;  // outlives every static destructor that may still free
    return *heap;
}

Block* FindBlock(Heap& heap, HGLOBAL handle)
{
    auto found = heap.byHandle.find(handle);
    if (found == heap.byHandle.end()) {
        ++heap.misuses;
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return found->second;
}

void* AllocateData(SIZE_T bytes, UINT flags)
{
    // malloc(0) may answer null; a zero-sized block still needs an address of its own.
    void* data = (flags & GMEM_ZEROINIT) ? std::calloc(1, bytes ? bytes : 1) : std::malloc(bytes ? bytes : 1);
    return data;
}

}  // namespace

extern "C" {

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes)
{
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    if (heap.plan.nextIsRefused()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    void* data = AllocateData(bytes, flags);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    Block* block = new Block{data, bytes, flags, 0};
    HGLOBAL handle = (flags & GMEM_MOVEABLE) ? static_cast<HGLOBAL>(block) : data;
    heap.byHandle[handle] = block;
    heap.byData[data] = handle;
    return handle;
}

HGLOBAL WINAPI GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags)
{
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    Block* block = FindBlock(heap, memory);
    if (!block)
        return nullptr;
    if (flags & GMEM_MODIFY)
        return memory;
    if (heap.plan.nextIsRefused()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    bool movable = (block->flags & GMEM_MOVEABLE) != 0;
    // A fixed block may only move when the caller allows it; a locked movable block never does
    // in a way the caller sees, since the handle stays the same.
    if (!movable && !(flags & GMEM_MOVEABLE) && bytes > block->size) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    void* data = std::realloc(block->data, bytes ? bytes : 1);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if ((flags & GMEM_ZEROINIT) && bytes > block->size)
        std::memset(static_cast<char*>(data) + block->size, 0, bytes - block->size);
    heap.byData.erase(block->data);
    block->data = data;
    block->size = bytes;
    HGLOBAL handle = memory;
    if (!movable) {
        heap.byHandle.erase(memory);
        handle = data;
        heap.byHandle[handle] = block;
    }
    heap.byData[data] = handle;
    return handle;
}

LPVOID WINAPI GlobalLock(HGLOBAL memory)
{
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    Block* block = FindBlock(heap, memory);
    if (!block)
        return nullptr;
    if (block->flags & GMEM_MOVEABLE)
        ++block->lockCount;
    return block->data;
}

BOOL WINAPI GlobalUnlock(HGLOBAL memory)
{
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    Block* block = FindBlock(heap, memory);
    if (!block)
        return FALSE;
    if (!(block->flags & GMEM_MOVEABLE))
        return TRUE;  // fixed blocks are never locked; Windows answers success
    if (block->lockCount == 0) {
        ++heap.misuses;
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    --block->lockCount;
    SetLastError(NO_ERROR);
    return block->lockCount != 0;
}

HGLOBAL WINAPI GlobalHandle(LPCVOID pointer)
{
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    auto found = heap.byData.find(pointer);
    if (found == heap.byData.end()) {
        ++heap.misuses;
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return found->second;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL memory)
{
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    Block* block = FindBlock(heap, memory);
    if (!block)
        return memory;
    heap.byData.erase(block->data);
    heap.byHandle.erase(memory);
    std::free(block->data);
    delete block;
    return nullptr;
}

SIZE_T WINAPI GlobalSize(HGLOBAL memory)
{
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    Block* block = FindBlock(heap, memory);
    return block ? block->size : 0;
}

UINT WINAPI GlobalFlags(HGLOBAL memory)
{
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    Block* block = FindBlock(heap, memory);
    return block ? (block->lockCount & GMEM_LOCKCOUNT) : GMEM_INVALID_HANDLE;
}

void HeadlessHeapFailRequest(uint64_t k)
{
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    heap.plan.failAt(k);
}

uint64_t HeadlessHeapRequests(void)
{
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    return heap.plan.requests();
}

uint64_t HeadlessHeapLiveBlocks(void)
{
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    return heap.byHandle.size();
}

uint64_t HeadlessHeapMisuses(void)
{
    Heap& heap = TheHeap();
    std::lock_guard<std::mutex> lock(heap.mutex);
    return heap.misuses;
}

}  // extern "C"
