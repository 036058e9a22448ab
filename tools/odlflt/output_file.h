// Where OUT's bytes go, and how they get there so that OUT appears only once complete.
//
// A regular OUT (or a new one) is written into a temporary file beside it and renamed over it at
// the end, keeping an existing OUT's permissions and, where allowed, its owner. A symbolic link
// is followed: its target is what gets written. An existing character device or pipe (/dev/null,
// a FIFO another program reads) is written through: the file is made in the temporary folder
// and its bytes copied into OUT, which itself is never replaced. Anything else is refused, and so
// is an OUT the user may not write, before anything runs.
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
    bool prepare(const std::string& path, std::string& error);
    // The file that OUT's bytes are written into, made empty now.
    bool createTemporary(std::string& error);
    const std::string& temporaryPath() const { return temporary_; }
    // Puts the complete temporary file's bytes in place as OUT.
    bool commit(std::string& error);
    // Removes the temporary file, if any.
    void abandon();

    // The file OUT names, its links followed.
    const std::string& target() const { return target_; }

private:
    bool prepareWriteThrough(const struct stat& status, std::string& error);
    bool copyThrough(std::string& error);

    std::string path_;
    std::string target_;
    std::string temporary_;
    bool writeThrough_ = false;
    bool exists_ = false;
    mode_t mode_ = 0;
    uid_t owner_ = 0;
    gid_t group_ = 0;
};
