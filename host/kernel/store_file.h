// A file of the temporary folder that holds one store's bytes: read and written at any offset,
// and mapped into memory in views.
//
// The file has no name in any folder (it is unlinked at once, or made without one), so that
// nothing of it outlives the process however it ends. Its blocks are reserved as it grows, so
// that a write through a view never finds the disk full: running out of room is a failed
// Resize. Bytes the file gained by growing read as zeros without being written.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace odl_store {

// Why an operation failed.
enum class StoreFailure { None, NoMemory, NoRoom };

// A mapping of a stretch of the file: `data` is the byte asked for, `base` and `length` what the
// system mapped around it.
struct FileView {
    void* base = nullptr;
    size_t length = 0;
    char* data = nullptr;
};

class StoreFile {
public:
    StoreFile() = default;
    ~StoreFile();
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // A new, empty file in the temporary folder.
    bool Open();
#if !defined(_WIN32)
    // The store's bytes in a file of the caller's from byte `base` on (the caller keeps its own
    // descriptor, `fd` is duplicated): the bytes before it are the caller's, and so is the name,
    // if any. Starts empty: the file is cut to `base` bytes.
    bool Adopt(int fd, uint64_t base);
#endif
    bool IsOpen() const;
    // Closes the file, which then goes; no view may be open.
    void Close();
    // The file `bytes` long: bytes kept keep their values, bytes added read as zeros. No view may
    // be open (the Windows mapping cannot change size under one).
    bool Resize(uint64_t bytes);
    uint64_t Size() const
    {
        return size_;
    }

    bool ReadAt(uint64_t offset, void* to, size_t bytes) const;
    bool WriteAt(uint64_t offset, const void* from, size_t bytes);

    // Bytes offset..offset+bytes-1 mapped for reading and writing; a view of no data when the
    // address space has no room for it (or `bytes` exceeds the views' limit).
    FileView Map(uint64_t offset, size_t bytes);
    void Unmap(FileView& view);
    // Makes the pages of `bytes` bytes of a view from `at` present and writable ahead of use,
    // where the system can: one call in place of a fault at the first touch of every page.
    static void Prefault(void* at, size_t bytes);

    StoreFailure LastFailure() const
    {
        return failure_;
    }

private:
    bool Fail(StoreFailure failure);

#if defined(_WIN32)
    void* file_ = nullptr;
    void* mapping_ = nullptr;
#else
    int fd_ = -1;
    uint64_t base_ = 0;  // where the store's bytes start in the file
#endif
    uint64_t size_ = 0;
    StoreFailure failure_ = StoreFailure::None;
};

// The physical memory the system has free now (0 when it does not say).
uint64_t AvailableMemoryBytes();

// The folder the store files are made in: TMPDIR where set, else the system's temporary folder.
const char* StoreFolder();

// The largest view a Map may make (0: no limit but the address space's). A test sets it to see
// a long sound served as a process with little address space would be.
void SetViewLimit(size_t bytes);
size_t ViewLimit();

}  // namespace odl_store
