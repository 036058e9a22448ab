#include "fftw_wisdom.h"

#if defined(ODL_HAVE_FFTW)

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "durable_replace.h"
#include "fftw_library.h"

namespace {

// The cache directory as the XDG base directory rules place it; empty when neither variable
// gives one (a relative XDG_CACHE_HOME is to be ignored).
std::string CacheHome()
{
    const char* chosen = getenv("XDG_CACHE_HOME");
    if (chosen && chosen[0] == '/')
        return chosen;
    const char* home = getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.cache";
    return std::string();
}

bool MakeDirectory(const std::string& path)
{
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// The folder of our wisdom, made when missing; empty when it cannot be had.
std::string WisdomFolder()
{
    std::string home = CacheHome();
    if (home.empty() || !MakeDirectory(home) || !MakeDirectory(home + "/odlflt"))
        return std::string();
    return home + "/odlflt";
}

}  // namespace

FftwWisdomCache::FftwWisdomCache()
{
    std::string folder = WisdomFolder();
    if (folder.empty())
        return;
    file_ = folder + "/fftw-wisdom";
    lock_ = open((file_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock_ >= 0 && flock(lock_, LOCK_SH) != 0) {
        close(lock_);
        lock_ = -1;
    }
    Read();
}

FftwWisdomCache::~FftwWisdomCache()
{
    if (lock_ >= 0)
        close(lock_);  // and with it the lock
}

bool FftwWisdomCache::LockForWriting()
{
    if (lock_ < 0 || flock(lock_, LOCK_EX) != 0)
        return false;
    writing_ = true;
    Read();
    return true;
}

void FftwWisdomCache::Read() const
{
    // Wisdom of another FFTW build, or a damaged file, is refused as a whole and changes nothing.
    if (!file_.empty())
        Fftw()->importWisdomFromFilename(file_.c_str());
}

void FftwWisdomCache::Save() const
{
    if (!writing_)
        return;
    // A reader never sees half a file: the new wisdom replaces the old in one rename, once its
    // bytes are on the disk (a power cut leaves the old wisdom, not an empty file).
    std::string temporary = file_ + ".new";
    if (Fftw()->exportWisdomToFilename(temporary.c_str()) == 0 || !ReplaceDurably(temporary, file_))
        unlink(temporary.c_str());
}

#endif
