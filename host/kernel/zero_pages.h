// Memory for a store held in memory: taken from the system as pages that read as zeros until
// first written, so that the first touch of a value is the write that gives it, and a block
// lengthened while it is filled moves its pages instead of copying them. Blocks of 4 MB and more
// start on a 2 MB boundary and are asked to be backed by transparent huge pages. Small blocks
// come from the heap. (Where the system has no such pages, the heap serves every size.)
#pragma once

#include <stddef.h>

namespace odl_store {

class ZeroPages {
public:
    ZeroPages() = default;
    ~ZeroPages();
    ZeroPages(const ZeroPages&) = delete;
    ZeroPages& operator=(const ZeroPages&) = delete;

    // `bytes` long: the first min(bytes, Size()) keep their values, the rest read as zeros.
    // False, with the block unchanged, when there is no memory for it.
    bool Resize(size_t bytes);
    void Release();

    char* Data() const { return data_; }
    size_t Size() const { return bytes_; }

private:
    char* data_ = nullptr;
    size_t bytes_ = 0;
    size_t mappedBytes_ = 0;  // the length of the system mapping; 0 for heap memory
};

}  // namespace odl_store
