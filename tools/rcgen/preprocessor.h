// The part of the C preprocessor that resource scripts use: comments, #include of quoted
// headers, object-like #define, #undef and the #ifdef family. Angle-bracket includes and
// #pragma lines are skipped: they name system headers this tool has no use for.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace rcgen {

struct SourceLine {
    std::string text;
    std::string file;
    int number = 0;
};

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Preprocessor {
public:
    explicit Preprocessor(std::vector<std::string> includeDirs) : includeDirs_(std::move(includeDirs)) {}

    // The script's lines with directives done and comments removed.
    std::vector<SourceLine> Run(const std::string& path);

    const std::map<std::string, std::string>& Macros() const { return macros_; }
    // Every file read, for build dependencies.
    const std::vector<std::string>& FilesRead() const { return filesRead_; }

private:
    void Include(const std::string& path, std::vector<SourceLine>& out, int depth);
    void Directive(const std::string& body, const SourceLine& where, std::vector<SourceLine>& out, int depth);
    std::string FindInclude(const std::string& name, const std::string& fromFile) const;
    bool Active() const;

    std::vector<std::string> includeDirs_;
    std::map<std::string, std::string> macros_;
    std::vector<std::string> filesRead_;
    std::vector<bool> conditions_;  // one entry per open #if*, true where lines are kept
    std::vector<bool> elseSeen_;
};

std::string DirectoryOf(const std::string& path);
std::string ReadWholeFile(const std::string& path);

}  // namespace rcgen
