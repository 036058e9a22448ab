#include "zero_pages.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace odl_store {

namespace {

#if defined(__linux__)
constexpr size_t kHugePageBytes = size_t{2} << 20;
constexpr size_t kHugeStorageFrom = 2 * kHugePageBytes;

size_t RoundUp(size_t bytes, size_t unit)
{
    return (bytes + unit - 1) / unit * unit;
}

// Below this, heap memory: a page mapping per small block would waste more than it saves.
constexpr size_t kMapFrom = size_t{256} << 10;

size_t MappingBytes(size_t bytes)
{
    static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return RoundUp(bytes, bytes >= kHugeStorageFrom ? kHugePageBytes : page);
}

void AdviseHugePages(void* storage, size_t bytes)
{
    if (bytes >= kHugeStorageFrom)
        madvise(storage, bytes, MADV_HUGEPAGE);  // advice only: small pages serve as well
}

// Zero pages of the system, on a 2 MB boundary when they are many: the head and tail of a
// mapping one huge page longer are given back (never more than that mapping holds).
void* MapZeroPages(size_t bytes)
{
    const size_t slack = bytes >= kHugeStorageFrom ? kHugePageBytes : 0;
    void* mapped = mmap(nullptr, bytes + slack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    auto* start = static_cast<char*>(mapped);
    if (slack != 0) {
        auto* aligned = reinterpret_cast<char*>(RoundUp(reinterpret_cast<uintptr_t>(start), kHugePageBytes));
        if (aligned != start)
            munmap(start, static_cast<size_t>(aligned - start));
        const size_t tail = slack - static_cast<size_t>(aligned - start);
        if (tail != 0)
            munmap(aligned + bytes, tail);
        start = aligned;
    }
    AdviseHugePages(start, bytes);
    return start;
}
#endif

}  // namespace

ZeroPages::~ZeroPages()
{
    Release();
}

void ZeroPages::Release()
{
#if defined(__linux__)
    if (mappedBytes_ != 0)
        munmap(data_, mappedBytes_);
    else
#endif
        free(data_);
    data_ = nullptr;
    bytes_ = 0;
    mappedBytes_ = 0;
}

bool ZeroPages::Resize(size_t bytes)
{
    const size_t kept = bytes < bytes_ ? bytes : bytes_;
#if defined(__linux__)
    if (mappedBytes_ != 0 || bytes >= kMapFrom) {
        const size_t wanted = MappingBytes(bytes == 0 ? 1 : bytes);
        void* storage = nullptr;
        if (mappedBytes_ != 0) {
            // Moving the pages keeps their values and adds zero pages: nothing is copied.
            storage = mremap(data_, mappedBytes_, wanted, MREMAP_MAYMOVE);
            if (storage == MAP_FAILED)
                return false;
            mappedBytes_ = wanted;
            AdviseHugePages(storage, wanted);
        } else {
            storage = MapZeroPages(wanted);
            if (storage == nullptr)
                return false;
            if (kept != 0)
                memcpy(storage, data_, kept);
            free(data_);
            mappedBytes_ = wanted;
        }
        data_ = static_cast<char*>(storage);
        // Values of an earlier, longer block may remain in the last page: a shorter block that
        // grows again must find zeros there.
        if (bytes < bytes_)
            memset(data_ + bytes, 0, mappedBytes_ - bytes);
        bytes_ = bytes;
        return true;
    }
#endif
    void* storage = realloc(data_, bytes == 0 ? 1 : bytes);
    if (storage == nullptr)
        return false;
    data_ = static_cast<char*>(storage);
    if (bytes > kept)
        memset(data_ + kept, 0, bytes - kept);
    bytes_ = bytes;
    return true;
}

}  // namespace odl_store
