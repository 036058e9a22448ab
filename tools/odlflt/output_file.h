// Where OUT's bytes go, and how they get there so that OUT appears only once complete.
//
// A regular OUT (or a new one) is written into a temporary file beside it and renamed over it at
// the end, keeping an existing OUT's permissions and, where allowed, its owner. A symbolic link
// is followed: its target is what gets written. An existing character device or pipe (/dev/null,
// a FIFO another program reads) is written through: the file is made in the temporary folder
// and its bytes copied into OUT, which itself is never replaced (a pipe takes a format written
// without seeking straight, see IsPipe). Anything else is refused, and so is an OUT the user may
// not write, before anything runs.
#pragma once

#include <sys/types.h>

#include <string>

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();  // abandons a temporary file still there
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Checks that OUT can be written. False with a one-line error.
    bool Prepare(const std::string& path, std::string& error);
    // From now on the temporary file is named by `tag` rather than by chance, so that another
    // process can find it (and remove it, should this one be killed). Any file of that name is
    // replaced: the tag is to be unique among the processes that run.
    void NameTemporaryBy(const std::string& tag) { tag_ = tag; }
    // After Prepare: the temporary file that CreateTemporary makes under the tag.
    std::string TaggedTemporaryPath() const;
    // A file with no name yet where OUT's bytes will be made (beside OUT, or in the temporary
    // folder for a device or pipe), for the sound to be read into ahead of the write, so that
    // writing OUT copies nothing: nothing of it is left behind should the run end before
    // CreateTemporary. -1 where the system makes no such file.
    int OpenUnnamed();
    // The folder OpenUnnamed makes its file in.
    std::string UnnamedFolder() const;
    // The file that OUT's bytes are written into, made empty now; with a file of OpenUnnamed,
    // that file itself under the temporary file's name where the system can name it (see
    // HoldsUnnamed).
    bool CreateTemporary(std::string& error);
    // The temporary file is OpenUnnamed's, with what was put into it.
    bool HoldsUnnamed() const { return named_; }
    int UnnamedDescriptor() const { return unnamed_; }
    const std::string& TemporaryPath() const { return temporary_; }
    // Puts the complete temporary file's bytes in place as OUT.
    bool Commit(std::string& error);
    // From now on Commit leaves OUT's folder for the caller to flush, once for many files
    // (SyncFolderOf): a batch's workers put their files in place, the batch flushes the folder.
    void LeaveFolderToCaller() { folderLeft_ = true; }
    // Removes the temporary file, if any.
    void Abandon();

    // The file OUT names, its links followed.
    const std::string& Target() const { return target_; }
    // OUT is a pipe (a FIFO, or standard output into one): a format written without seeking goes
    // straight into it, with no copy anywhere.
    bool IsPipe() const { return pipe_; }
    // OUT's bytes are made in the temporary folder first (a device or pipe written through).
    bool InTemporaryFolder() const { return writeThrough_; }
    static std::string TemporaryFolder();

private:
    bool PrepareWriteThrough(const struct stat& status, std::string& error);
    // The unnamed file under the temporary name `made` (chosen by chance where it ends in
    // XXXXXX); false when the system cannot link it.
    bool NameUnnamed(std::string& made);
    void KeepOwnerAndMode(int fd);
    bool CopyThrough(std::string& error);

    std::string path_;
    std::string target_;
    std::string temporary_;
    std::string tag_;
    bool writeThrough_ = false;
    bool folderLeft_ = false;
    bool pipe_ = false;
    int unnamed_ = -1;
    bool named_ = false;
    bool exists_ = false;
    mode_t mode_ = 0;
    uid_t owner_ = 0;
    gid_t group_ = 0;
};
