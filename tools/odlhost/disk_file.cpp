#include "disk_file.h"

#include <stdio.h>
#include <string.h>

namespace {

// The system takes at most this much in one call.
constexpr size_t kMostPerCall = 1 << 24;

}  // namespace

DiskFile::DiskFile(const std::string& path, Mode mode)
    : handle_(CreateFileA(path.c_str(), mode == kRead ? GENERIC_READ : GENERIC_WRITE,
                          mode == kRead ? FILE_SHARE_READ : 0, nullptr, mode == kRead ? OPEN_EXISTING : CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr))
{
    if (!IsOpen())
        error_ = GetLastError();
}

bool DiskFile::Fail()
{
    if (error_ == 0)
        error_ = GetLastError() ? GetLastError() : ERROR_WRITE_FAULT;
    return false;
}

int64_t DiskFile::Size() const
{
    LARGE_INTEGER size;
    return IsOpen() && GetFileSizeEx(handle_, &size) ? size.QuadPart : -1;
}

bool DiskFile::ReadAt(int64_t offset, void* bytes, size_t size)
{
    LARGE_INTEGER at;
    at.QuadPart = offset;
    if (!IsOpen() || !SetFilePointerEx(handle_, at, nullptr, FILE_BEGIN))
        return Fail();
    auto* to = static_cast<uint8_t*>(bytes);
    while (size > 0) {
        const DWORD wanted = static_cast<DWORD>(size < kMostPerCall ? size : kMostPerCall);
        DWORD got = 0;
        if (!ReadFile(handle_, to, wanted, &got, nullptr))
            return Fail();
        if (got == 0) {  // the file ends sooner
            if (error_ == 0)
                error_ = ERROR_HANDLE_EOF;
            return false;
        }
        to += got;
        size -= got;
    }
    return true;
}

bool DiskFile::Write(const void* bytes, size_t size)
{
    const auto* from = static_cast<const uint8_t*>(bytes);
    while (size > 0) {
        const DWORD wanted = static_cast<DWORD>(size < kMostPerCall ? size : kMostPerCall);
        DWORD done = 0;
        if (!IsOpen() || !WriteFile(handle_, from, wanted, &done, nullptr) || done == 0)
            return Fail();
        from += done;
        size -= done;
    }
    written_ = true;
    return true;
}

bool DiskFile::Close()
{
    if (!IsOpen())
        return error_ == 0;
    bool ok = true;
    if (written_ && !FlushFileBuffers(handle_))
        ok = Fail();
    if (!CloseHandle(handle_))
        ok = Fail();
    handle_ = INVALID_HANDLE_VALUE;
    return ok && error_ == 0;
}

std::string SystemErrorText(DWORD error)
{
    char text[256] = {};
    if (!FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                        sizeof text, nullptr))
        snprintf(text, sizeof text, "system error %lu", static_cast<unsigned long>(error));
    size_t length = strlen(text);
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == '.'))
        text[--length] = 0;
    return text;
}
