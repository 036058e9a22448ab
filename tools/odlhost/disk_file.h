// A file on disk through the plain Win32 file calls, whose every failure is seen: the editor
// reads and writes its sounds with it.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <string>

class DiskFile {
public:
    enum Mode { kRead, kReplace };
    DiskFile(const std::string& path, Mode mode);
    ~DiskFile() { Close(); }
    DiskFile(const DiskFile&) = delete;
    DiskFile& operator=(const DiskFile&) = delete;

    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    int64_t Size() const;
    // The whole of `size` bytes or false: at `offset`, or appended where the last write ended.
    bool ReadAt(int64_t offset, void* bytes, size_t size);
    bool Write(const void* bytes, size_t size);
    // Writes what the system still holds to the disk and closes; false when either failed.
    bool Close();
    // The system's error code of the first failure (0 while there was none).
    DWORD Error() const { return error_; }

private:
    bool Fail();

    HANDLE handle_;
    DWORD error_ = 0;
    bool written_ = false;
};

// The system's sentence for an error code, without its closing full stop.
std::string SystemErrorText(DWORD error);
