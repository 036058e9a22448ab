#include "durable_replace.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>

#if defined(_WIN32)

bool SyncFileBytes(const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        errno = EIO;
        return false;
    }
    const bool flushed = FlushFileBuffers(file) != 0;
    CloseHandle(file);
    if (!flushed)
        errno = EIO;
    return flushed;
}

// The rename below writes its entry through to the disk itself.
bool SyncFolderOf(const std::string&)
{
    return true;
}

bool ReplaceLeavingFolder(const std::string& temporary, const std::string& target)
{
    if (!SyncFileBytes(temporary))
        return false;
    if (!MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        errno = EACCES;
        return false;
    }
    return true;
}

bool ReplaceDurably(const std::string& temporary, const std::string& target)
{
    return ReplaceLeavingFolder(temporary, target);
}

#else

namespace {

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool SyncOpened(const std::string& path, int flags)
{
    const int fd = open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    const int saved = errno;
    close(fd);
    errno = saved;
    return synced;
}

}  // namespace

bool SyncFileBytes(const std::string& path)
{
    return SyncOpened(path, O_RDONLY);
}

bool SyncFolderOf(const std::string& path)
{
    return SyncOpened(FolderOf(path), O_RDONLY | O_DIRECTORY);
}

bool ReplaceLeavingFolder(const std::string& temporary, const std::string& target)
{
    return SyncFileBytes(temporary) && std::rename(temporary.c_str(), target.c_str()) == 0;
}

bool ReplaceDurably(const std::string& temporary, const std::string& target)
{
    if (!ReplaceLeavingFolder(temporary, target))
        return false;
    SyncFolderOf(target);
    return true;
}

#endif
