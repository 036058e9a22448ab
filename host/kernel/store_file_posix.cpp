// The store file on POSIX systems: an unnamed file of TMPDIR, read and written with pread and
// pwrite and mapped shared, so that views, reads and writes all see the one page cache.
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "store_file.h"

namespace odl_store {

namespace {

size_t PageBytes()
{
    static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return page;
}

// A file without a name where the system makes one, else a named one unlinked at once.
int OpenUnnamed(const char* folder)
{
#if defined(O_TMPFILE)
    const int fd = open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
#endif
    std::string pattern = std::string(folder) + "/odlflt-store-XXXXXX";
    const int named = mkostemp(pattern.data(), O_CLOEXEC);
    if (named >= 0)
        unlink(pattern.c_str());
    return named;
}

// Blocks for bytes from..to-1, so that a write into them cannot meet a full disk; where the file
// system reserves none, the file is only lengthened.
// (posix_fallocate is not used: where the file system cannot reserve, it writes every block.)
bool Reserve(int fd, uint64_t from, uint64_t to)
{
#if defined(__linux__)
    if (fallocate(fd, 0, static_cast<off_t>(from), static_cast<off_t>(to - from)) == 0)
        return true;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
#endif
    return ftruncate(fd, static_cast<off_t>(to)) == 0;
}

}  // namespace

uint64_t AvailableMemoryBytes()
{
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    return pages > 0 ? static_cast<uint64_t>(pages) * PageBytes() : 0;
}

const char* StoreFolder()
{
    static const std::string folder = [] {
        const char* set = getenv("TMPDIR");
        return std::string(set != nullptr && *set != '\0' ? set : "/tmp");
    }();
    return folder.c_str();
}

void StoreFile::Close()
{
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    size_ = 0;
    base_ = 0;
}

bool StoreFile::Open()
{
    fd_ = OpenUnnamed(StoreFolder());
    size_ = 0;
    base_ = 0;
    return fd_ >= 0 || Fail(StoreFailure::NoRoom);
}

bool StoreFile::Adopt(int fd, uint64_t base)
{
    fd_ = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    size_ = 0;
    base_ = base;
    if (fd_ >= 0 && ftruncate(fd_, static_cast<off_t>(base)) == 0)
        return true;
    Close();
    return Fail(StoreFailure::NoRoom);
}

bool StoreFile::IsOpen() const
{
    return fd_ >= 0;
}

bool StoreFile::Resize(uint64_t bytes)
{
    const bool resized = bytes > size_ ? Reserve(fd_, base_ + size_, base_ + bytes)
                                       : ftruncate(fd_, static_cast<off_t>(base_ + bytes)) == 0;
    if (!resized) {
        // A failed reservation may have taken some blocks: the file keeps its length.
        [[maybe_unused]] const int kept = ftruncate(fd_, static_cast<off_t>(base_ + size_));
        return Fail(errno == ENOMEM ? StoreFailure::NoMemory : StoreFailure::NoRoom);
    }
    size_ = bytes;
    return true;
}

bool StoreFile::ReadAt(uint64_t offset, void* to, size_t bytes) const
{
    offset += base_;
    auto* into = static_cast<char*>(to);
    while (bytes > 0) {
        const ssize_t got = pread(fd_, into, bytes, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        into += got;
        offset += static_cast<uint64_t>(got);
        bytes -= static_cast<size_t>(got);
    }
    return true;
}

bool StoreFile::WriteAt(uint64_t offset, const void* from, size_t bytes)
{
    offset += base_;
    const auto* out = static_cast<const char*>(from);
    while (bytes > 0) {
        const ssize_t done = pwrite(fd_, out, bytes, static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return Fail(errno == ENOMEM ? StoreFailure::NoMemory : StoreFailure::NoRoom);
        out += done;
        offset += static_cast<uint64_t>(done);
        bytes -= static_cast<size_t>(done);
    }
    return true;
}

FileView StoreFile::Map(uint64_t offset, size_t bytes)
{
    FileView view;
    offset += base_;
    const uint64_t start = offset / PageBytes() * PageBytes();
    const size_t length = static_cast<size_t>(offset - start) + bytes;
    if (bytes == 0 || (ViewLimit() != 0 && length > ViewLimit()))
        return view;
    void* mapped = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, static_cast<off_t>(start));
    if (mapped == MAP_FAILED)
        return view;
    view.base = mapped;
    view.length = length;
    view.data = static_cast<char*>(mapped) + (offset - start);
    return view;
}

void StoreFile::Prefault(void* at, size_t bytes)
{
#if defined(MADV_POPULATE_WRITE)
    const uintptr_t start = reinterpret_cast<uintptr_t>(at) / PageBytes() * PageBytes();
    const uintptr_t end = reinterpret_cast<uintptr_t>(at) + bytes;
    if (at != nullptr && bytes != 0)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#endif
}

void StoreFile::Unmap(FileView& view)
{
    if (view.base != nullptr)
        munmap(view.base, view.length);
    view = FileView{};
}

}  // namespace odl_store
