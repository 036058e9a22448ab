/*
 * Brings an output file into place only once its contents are complete. Prepare comes first and
 * decides the way: a regular or new file is replaced by a temporary made in its own folder, while
 * a device or pipe is written through from a complete copy in the temporary folder.
 * CreateTemporary then provides the named file, either by naming the descriptor that OpenUnnamed
 * gave or by making an empty one to be filled by path. Commit replaces or copies, and Abandon,
 * which the destructor also runs, removes a temporary still on record.
 */
#include "output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <vector>

#include "durable_replace.h"

namespace {

// Links followed before giving up, as the system itself gives up on a loop.
constexpr int kMostLinks = 40;

constexpr const char kPartialSuffix[] = ".partial-";
constexpr const char kChanceName[] = "XXXXXX";

// "a.wav" gives ".", "/a.wav" gives "/" and "out/a.wav" gives "out".
std::string DirectoryOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string FileNameOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads errno when called, so nothing that may change errno should come between the failed call
// and this one.
std::string Failure(const std::string& path, const char* what)
{
    return path + ": " + what + " (" + std::strerror(errno) + ")";
}

// The path a chain of symbolic links ends in (which need not exist yet); false for a loop.
bool FollowLinks(const std::string& path, std::string& target)
{
    target = path;
    for (int hop = 0; hop < kMostLinks; ++hop) {
        struct stat status {};
        // A name that does not exist ends the chain as well as one that is no link.
        if (lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return true;
        // Some links, such as those under /proc, report a size of zero, so PATH_MAX stands in.
        // readlink adds no terminator, which is why the length is passed on below.
        std::vector<char> buffer(static_cast<size_t>(status.st_size > 0 ? status.st_size : PATH_MAX) + 1);
        const ssize_t length = readlink(target.c_str(), buffer.data(), buffer.size() - 1);
        if (length < 0)
            return false;
        const std::string link(buffer.data(), static_cast<size_t>(length));
        // A relative link counts from the folder of the link itself: "out/a.wav" pointing to
        // "../b.wav" becomes "out/../b.wav".
        target = link[0] == '/' ? link : DirectoryOf(target) + "/" + link;
    }
    // Set by hand, since no system call failed here and the caller's message is made from errno.
    errno = ELOOP;
    return false;
}

// The longest file name the folder takes.
size_t NameLimit(const std::string& directory)
{
    const long limit = pathconf(directory.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<size_t>(limit) : 255;
}

// ".NAME.partial-ENDING", with NAME cut short where the whole would not fit the folder's limit.
std::string TemporaryPattern(const std::string& target, const std::string& ending)
{
    const std::string directory = DirectoryOf(target);
    const std::string suffix = kPartialSuffix + ending;
    // With a limit of 255 and the 15 characters of ".partial-XXXXXX", 239 are left for NAME. The
    // inner minimum keeps a long ending from wrapping the unsigned subtraction. The ending itself
    // is not cut, as mkstemp needs its six X at the very end.
    const size_t room = NameLimit(directory) - 1 - std::min(suffix.size(), NameLimit(directory) - 2);
    std::string name = FileNameOf(target);
    if (name.size() > room)
        name.resize(room);
    return directory + "/." + name + suffix;
}

bool WriteAll(int fd, const char* bytes, size_t count)
{
    while (count > 0) {
        // write may take fewer bytes than asked, as a pipe does, so the loop goes on from where it
        // stopped.
        const ssize_t done = ::write(fd, bytes, count);
        if (done < 0)
            return false;
        bytes += done;
        count -= static_cast<size_t>(done);
    }
    return true;
}

}  // namespace

std::string OutputFile::TemporaryFolder()
{
    const char* folder = getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

OutputFile::~OutputFile()
{
    Abandon();
    // The object owns this descriptor. If the file was never given a name, closing the last
    // descriptor frees its storage.
    if (unnamed_ >= 0)
        close(unnamed_);
}

std::string OutputFile::UnnamedFolder() const
{
    // Must be the folder CreateTemporary names the file in, because a hard link cannot cross file
    // systems.
    return writeThrough_ ? TemporaryFolder() : DirectoryOf(target_);
}

// Call after Prepare, which settles the folder. Later calls return the same descriptor; -1 means
// that the system or the file system has no unnamed files, and CreateTemporary then makes a named
// one.
int OutputFile::OpenUnnamed()
{
#if defined(O_TMPFILE)
    if (unnamed_ < 0)
        unnamed_ = open(UnnamedFolder().c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
    return unnamed_;
}

// Takes the wanted path or mkstemp pattern in `made` and, on success, leaves the name really used
// there; on failure `made` is unchanged.
bool OutputFile::NameUnnamed(std::string& made)
{
    const std::string descriptor = "/proc/self/fd/" + std::to_string(unnamed_);
    const bool byChance = made.size() >= sizeof kChanceName - 1 &&
                          made.compare(made.size() - (sizeof kChanceName - 1), std::string::npos, kChanceName) == 0;
    // A name by chance is taken by mkstemp and given up for the link: should another process
    // take it meanwhile, another is tried.
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::string name = made;
        if (byChance) {
            std::vector<char> pattern(made.begin(), made.end());
            pattern.push_back('\0');
            const int placeholder = mkstemp(pattern.data());
            if (placeholder < 0)
                return false;
            close(placeholder);
            name = pattern.data();
        }
        // linkat does not replace an existing name, so the placeholder, or a leftover under a
        // fixed name, has to go first.
        unlink(name.c_str());
        if (linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            made = name;
            return true;
        }
        // Only a chance name that was taken meanwhile is worth another try; a fixed name would
        // stay the same, and other errors would recur.
        if (errno != EEXIST || !byChance)
            return false;
    }
    return false;
}

void OutputFile::KeepOwnerAndMode(int fd)
{
    if (exists_ && !writeThrough_) {
        // The replacement is OUT as it was to everyone but its contents. The owner (or at least
        // the group) is kept where the system allows it, as for root; the mode after it, since a
        // change of owner clears setuid.
        [[maybe_unused]] const bool owned =
            fchown(fd, owner_, group_) == 0 || fchown(fd, static_cast<uid_t>(-1), group_) == 0;
        fchmod(fd, mode_);
    } else {
        // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
        // a new file 0644 in place of the 0600 it was made with; a copy to be written through
        // stays private.
        mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, writeThrough_ ? 0600 : 0666 & ~mask);
    }
}

bool OutputFile::Prepare(const std::string& path, std::string& error)
{
    path_ = path;
    struct stat status {};
    // stat follows links, so a link to a device also takes the way through.
    if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        // Opened by its own name, which also serves the system's own links (/dev/stdout).
        target_ = path;
        return PrepareWriteThrough(status, error);
    }
    if (!FollowLinks(path, target_)) {
        error = Failure(path, "cannot follow its links");
        return false;
    }
    // Asked of the end of the links, so that the file they lead to is replaced and the links
    // remain.
    exists_ = stat(target_.c_str(), &status) == 0;
    if (!exists_) {
        const std::string directory = DirectoryOf(target_);
        if (access(directory.c_str(), W_OK | X_OK) != 0) {
            error = Failure(path, "cannot create a file there");
            return false;
        }
        return true;
    }
    // As cp does: what the user may not write is not replaced.
    if (access(target_.c_str(), W_OK) != 0) {
        error = Failure(path, "cannot be written");
        return false;
    }
    // The permission bits with setuid, setgid and sticky, without the file type; KeepOwnerAndMode
    // applies them to the temporary.
    mode_ = status.st_mode & 07777;
    owner_ = status.st_uid;
    group_ = status.st_gid;
    return true;
}

bool OutputFile::PrepareWriteThrough(const struct stat& status, std::string& error)
{
    if (S_ISDIR(status.st_mode)) {
        error = path_ + ": is a directory";
        return false;
    }
    // Sockets and block devices end here.
    if (!S_ISCHR(status.st_mode) && !S_ISFIFO(status.st_mode)) {
        error = path_ + ": is neither a regular file nor a device or pipe to write through; not written";
        return false;
    }
    if (access(target_.c_str(), W_OK) != 0) {
        error = Failure(path_, "cannot be written");
        return false;
    }
    exists_ = true;
    writeThrough_ = true;
    pipe_ = S_ISFIFO(status.st_mode);
    return true;
}

std::string OutputFile::TaggedTemporaryPath() const
{
    // For the tag "7", "out/a.wav" gives "out/.a.wav.partial-7". The same tag gives the same name
    // again, which lets a later run clear away a leftover.
    return writeThrough_ ? TemporaryFolder() + "/odlflt" + kPartialSuffix + tag_ : TemporaryPattern(target_, tag_);
}

bool OutputFile::CreateTemporary(std::string& error)
{
    int fd = -1;
    std::string made;
    if (unnamed_ >= 0) {
        made = !tag_.empty()   ? TaggedTemporaryPath()
               : writeThrough_ ? TemporaryFolder() + "/odlflt" + kPartialSuffix + kChanceName
                               : TemporaryPattern(target_, kChanceName);
        // The contents are already in the unnamed file, so a name is all it needs.
        named_ = NameUnnamed(made);
        if (named_) {
            temporary_ = made;
            KeepOwnerAndMode(unnamed_);
            return true;
        }
        // Where it cannot be named, OUT is written from it into a file of its own.
        made.clear();
    }
    if (!tag_.empty()) {
        made = TaggedTemporaryPath();
        unlink(made.c_str());  // left by a killed process of the same tag
        // O_EXCL refuses a name that has reappeared since the unlink instead of opening another's
        // file.
        fd = open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    } else {
        const std::string pattern = writeThrough_ ? TemporaryFolder() + "/odlflt" + kPartialSuffix + kChanceName
                                                  : TemporaryPattern(target_, kChanceName);
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        fd = mkstemp(name.data());
        made = name.data();
    }
    if (fd < 0) {
        error = writeThrough_ ? Failure(path_, ("is written from a complete copy in TMPDIR (" + TemporaryFolder() +
                                                "), and none can be made there")
                                                   .c_str())
                              : Failure(path_, "cannot create a file there");
        return false;
    }
    // Recorded so that Abandon can remove it; the file is still empty, and its writer opens it by
    // this path.
    temporary_ = made;
    KeepOwnerAndMode(fd);
    close(fd);
    return true;
}

bool OutputFile::CopyThrough(std::string& error)
{
    const int from = open(temporary_.c_str(), O_RDONLY);
    // The target is opened only once the copy can be read, and without O_CREAT, since Prepare
    // found it there.
    const int to = from < 0 ? -1 : open(target_.c_str(), O_WRONLY);
    bool copied = to >= 0;
    std::vector<char> buffer(size_t{1} << 20);
    while (copied) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        // Zero is the end of the copy, a negative count a failed read.
        if (got <= 0) {
            copied = got == 0;
            break;
        }
        copied = WriteAll(to, buffer.data(), static_cast<size_t>(got));
    }
    // close may be the first to report a failed write, so its result counts.
    if (to >= 0 && close(to) != 0)
        copied = false;
    if (!copied)
        error = Failure(path_, "writing failed");
    if (from >= 0)
        close(from);
    return copied;
}

bool OutputFile::Commit(std::string& error)
{
    bool done = writeThrough_ ? CopyThrough(error)
                : folderLeft_ ? ReplaceLeavingFolder(temporary_, target_)
                              : ReplaceDurably(temporary_, target_);
    if (!done && !writeThrough_)
        error = Failure(path_, "cannot be replaced");
    // After a replacement the name is dropped, so that Abandon leaves it alone; after a copy
    // through or a failure Abandon still removes the temporary.
    if (done && !writeThrough_)
        temporary_.clear();
    Abandon();
    return done;
}

// May run more than once: the path is cleared, so a second call does nothing. The unnamed
// descriptor is left to the destructor.
void OutputFile::Abandon()
{
    if (!temporary_.empty())
        unlink(temporary_.c_str());
    temporary_.clear();
}
