// The store file on Windows: a temporary file deleted when closed, read and written at offsets
// and mapped in views of one file mapping, which is made again whenever the file's size changes.
#include <windows.h>

#include <string>

#include "store_file.h"

namespace odl_store {

namespace {

// Map rounds its offsets down to a multiple of this, because MapViewOfFile refuses any other file
// offset.
size_t Granularity()
{
    static const size_t granularity = [] {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        return static_cast<size_t>(info.dwAllocationGranularity);
    }();
    return granularity;
}

// The offset travels with each call, so ReadAt and WriteAt need no seek first. It is split in
// halves: 0x140000000 gives OffsetHigh 1 and Offset 0x40000000.
OVERLAPPED At(uint64_t offset)
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

// Call it straight after the failing call, before another one replaces the thread's last error.
// Whatever is not a memory error counts as NoRoom.
StoreFailure FailureOfLastError()
{
    const DWORD error = GetLastError();
    return error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY ? StoreFailure::NoMemory
                                                                          : StoreFailure::NoRoom;
}

}  // namespace

uint64_t AvailableMemoryBytes()
{
    MEMORYSTATUSEX status{};
    // GlobalMemoryStatusEx fails unless the structure's size is filled in first.
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) ? status.ullAvailPhys : 0;
}

const char* StoreFolder()
{
    static const std::string folder = [] {
        char path[MAX_PATH + 1] = {};
        const DWORD length = GetTempPathA(sizeof path, path);
        // For a buffer that is too small the call returns the size it needs, so a length above
        // MAX_PATH means that no path was written.
        return length > 0 && length <= MAX_PATH ? std::string(path, length) : std::string(".\\");
    }();
    return folder.c_str();
}

void StoreFile::Close()
{
    if (mapping_ != nullptr)
        CloseHandle(mapping_);
    if (file_ != nullptr)
        CloseHandle(file_);
    mapping_ = nullptr;
    file_ = nullptr;
    size_ = 0;
}

bool StoreFile::Open()
{
    char name[MAX_PATH + 1] = {};
    // With 0 as its number the call creates the empty file itself, so CREATE_ALWAYS below opens an
    // existing one, and a failed open has to delete it.
    if (GetTempFileNameA(StoreFolder(), "odl", 0, name) == 0)
        return Fail(StoreFailure::NoRoom);
    HANDLE file = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DeleteFileA(name);
        return Fail(StoreFailure::NoRoom);
    }
    file_ = file;
    size_ = 0;
    return true;
}

bool StoreFile::IsOpen() const
{
    return file_ != nullptr;
}

bool StoreFile::Resize(uint64_t bytes)
{
    // The mapping goes first: it keeps the size it was made with, and Windows will not cut a file
    // short under one. Open views hold it too, so callers unmap them beforehand.
    if (mapping_ != nullptr) {
        CloseHandle(mapping_);
        mapping_ = nullptr;
    }
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(bytes);
    if (!SetFilePointerEx(file_, end, nullptr, FILE_BEGIN) || !SetEndOfFile(file_))
        return Fail(FailureOfLastError());
    size_ = bytes;
    return true;
}

bool StoreFile::ReadAt(uint64_t offset, void* to, size_t bytes) const
{
    auto* into = static_cast<char*>(to);
    while (bytes > 0) {
        OVERLAPPED at = At(offset);
        // One call takes a 32-bit count, so long reads go in pieces of at most 1 GiB: 2.5 GiB
        // takes at least three.
        const DWORD asked = bytes > (DWORD{1} << 30) ? DWORD{1} << 30 : static_cast<DWORD>(bytes);
        DWORD got = 0;
        // Nothing read means the end of the file, where the loop would otherwise never finish.
        if (!ReadFile(file_, into, asked, &got, &at) || got == 0)
            return false;
        into += got;
        offset += got;
        bytes -= got;
    }
    return true;
}

bool StoreFile::WriteAt(uint64_t offset, const void* from, size_t bytes)
{
    const auto* out = static_cast<const char*>(from);
    while (bytes > 0) {
        OVERLAPPED at = At(offset);
        const DWORD asked = bytes > (DWORD{1} << 30) ? DWORD{1} << 30 : static_cast<DWORD>(bytes);
        DWORD done = 0;
        if (!WriteFile(file_, out, asked, &done, &at) || done == 0)
            return Fail(FailureOfLastError());
        out += done;
        offset += done;
        bytes -= done;
    }
    return true;
}

FileView StoreFile::Map(uint64_t offset, size_t bytes)
{
    FileView view;
    // With a granularity of 65536, offset 200000 and 1000 bytes give start 196608 and length 4392.
    const uint64_t start = offset / Granularity() * Granularity();
    const uint64_t length = offset - start + bytes;
    if (bytes == 0 || length > SIZE_MAX || (ViewLimit() != 0 && length > ViewLimit()))
        return view;
    if (mapping_ == nullptr) {
        // Sizes 0, 0 take the file's current length, and later views share the mapping until
        // Resize or Close.
        mapping_ = CreateFileMappingA(file_, nullptr, PAGE_READWRITE, 0, 0, nullptr);
        if (mapping_ == nullptr)
            return view;
    }
    void* mapped = MapViewOfFile(mapping_, FILE_MAP_WRITE, static_cast<DWORD>(start >> 32), static_cast<DWORD>(start),
                                 static_cast<SIZE_T>(length));
    if (mapped == nullptr)
        return view;
    // Unmap needs the mapped base, while callers use data, which is 3392 bytes further on in the
    // example above.
    view.base = mapped;
    view.length = static_cast<size_t>(length);
    view.data = static_cast<char*>(mapped) + (offset - start);
    return view;
}

void StoreFile::Prefault(void*, size_t) {}

void StoreFile::Unmap(FileView& view)
{
    if (view.base != nullptr)
        UnmapViewOfFile(view.base);
    // Emptying the view makes a second Unmap harmless.
    view = FileView{};
}

}  // namespace odl_store
