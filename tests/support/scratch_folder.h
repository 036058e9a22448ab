// A fresh folder per test, removed with everything in it afterwards.
#pragma once

#include <string>
#include <vector>

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string path(const std::string& name) const { return root_ + "/" + name; }
    // Names of the files in the folder, sorted.
    std::vector<std::string> entries() const;

private:
    std::string root_;
};

// Names of the files in any folder, sorted; none when it cannot be read.
std::vector<std::string> FolderEntries(const std::string& folder);

std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);
