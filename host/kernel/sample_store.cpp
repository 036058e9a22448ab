#include "sample_store.h"

#include <stdlib.h>
#include <string.h>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace odl_kernel {

namespace {

#if defined(__linux__)
constexpr size_t kHugePageBytes = size_t{2} << 20;
constexpr size_t kHugeStorageFrom = 2 * kHugePageBytes;

size_t RoundUp(size_t bytes, size_t unit)
{
    return (bytes + unit - 1) / unit * unit;
}

// Below this, heap memory: a page mapping per small sound would waste more than it saves.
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
// mapping one huge page longer are given back.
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

SampleStore::~SampleStore()
{
    Release();
}

void SampleStore::Release()
{
#if defined(__linux__)
    if (mappedBytes_ != 0)
        munmap(samples_, mappedBytes_);
    else
#endif
        free(samples_);
    samples_ = nullptr;
    count_ = 0;
    mappedBytes_ = 0;
}

bool SampleStore::Resize(size_t count)
{
    if (count > SIZE_MAX / sizeof(int16_t) / 2)
        return false;
    const size_t bytes = count * sizeof(int16_t);
    const size_t keptBytes = (count < count_ ? count : count_) * sizeof(int16_t);
#if defined(__linux__)
    if (mappedBytes_ != 0 || bytes >= kMapFrom) {
        const size_t wanted = MappingBytes(bytes == 0 ? 1 : bytes);
        void* storage = nullptr;
        if (mappedBytes_ != 0) {
            // Moving the pages keeps their values and adds zero pages: nothing is copied.
            storage = mremap(samples_, mappedBytes_, wanted, MREMAP_MAYMOVE);
            if (storage == MAP_FAILED)
                return false;
            mappedBytes_ = wanted;
            AdviseHugePages(storage, wanted);
        } else {
            storage = MapZeroPages(wanted);
            if (storage == nullptr)
                return false;
            if (keptBytes != 0)
                memcpy(storage, samples_, keptBytes);
            free(samples_);
            mappedBytes_ = wanted;
        }
        samples_ = static_cast<int16_t*>(storage);
        // Samples of an earlier, longer store may remain in the last page: a shorter store
        // that grows again must find silence there.
        if (count < count_)
            memset(reinterpret_cast<char*>(samples_) + bytes, 0, mappedBytes_ - bytes);
        count_ = count;
        return true;
    }
#endif
    void* storage = realloc(samples_, bytes == 0 ? 1 : bytes);
    if (storage == nullptr)
        return false;
    samples_ = static_cast<int16_t*>(storage);
    if (bytes > keptBytes)
        memset(reinterpret_cast<char*>(samples_) + keptBytes, 0, bytes - keptBytes);
    count_ = count;
    return true;
}

bool SampleStore::CopyFrom(const SampleStore& other)
{
    if (other.count_ != count_ && !Resize(other.count_))
        return false;
    if (count_ != 0)
        memcpy(samples_, other.samples_, count_ * sizeof(int16_t));
    return true;
}

}  // namespace odl_kernel
