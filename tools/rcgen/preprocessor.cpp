#include "preprocessor.h"

#include <fstream>
#include <sstream>

namespace rcgen {
namespace {

std::string Trim(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Removes // and /* */ comments, keeping string literals intact; `inBlock` carries an open
// block comment from one line to the next.
std::string StripComments(const std::string& line, bool& inBlock)
{
    std::string out;
    bool inString = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (inBlock) {
            if (line.compare(i, 2, "*/") == 0) {
                inBlock = false;
                ++i;
            }
            continue;
        }
        char c = line[i];
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < line.size())
                out += line[++i];
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            out += c;
        } else if (line.compare(i, 2, "//") == 0) {
            break;
        } else if (line.compare(i, 2, "/*") == 0) {
            inBlock = true;
            ++i;
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

bool FileExists(const std::string& path)
{
    return std::ifstream(path).good();
}

}  // namespace

std::string DirectoryOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ScriptError("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<SourceLine> Preprocessor::Run(const std::string& path)
{
    std::vector<SourceLine> out;
    Include(path, out, 0);
    if (!conditions_.empty())
        throw ScriptError(path + ": #if without #endif");
    return out;
}

bool Preprocessor::Active() const
{
    for (bool condition : conditions_)
        if (!condition)
            return false;
    return true;
}

std::string Preprocessor::FindInclude(const std::string& name, const std::string& fromFile) const
{
    std::string beside = DirectoryOf(fromFile) + "/" + name;
    if (FileExists(beside))
        return beside;
    for (const std::string& dir : includeDirs_)
        if (FileExists(dir + "/" + name))
            return dir + "/" + name;
    throw ScriptError(fromFile + ": cannot find included file " + name);
}

void Preprocessor::Include(const std::string& path, std::vector<SourceLine>& out, int depth)
{
    if (depth > 16)
        throw ScriptError(path + ": includes nested too deeply");
    filesRead_.push_back(path);
    std::istringstream text(ReadWholeFile(path));
    std::string raw;
    bool inBlock = false;
    int number = 0;
    while (std::getline(text, raw)) {
        ++number;
        // Backslash continues a line.
        while (!raw.empty() && raw.back() == '\\') {
            raw.pop_back();
            std::string next;
            if (!std::getline(text, next))
                break;
            ++number;
            raw += next;
        }
        SourceLine line{Trim(StripComments(raw, inBlock)), path, number};
        if (!line.text.empty() && line.text[0] == '#')
            Directive(Trim(line.text.substr(1)), line, out, depth);
        else if (Active() && !line.text.empty())
            out.push_back(line);
    }
}

void Preprocessor::Directive(const std::string& body, const SourceLine& where, std::vector<SourceLine>& out, int depth)
{
    std::istringstream words(body);
    std::string name, argument;
    words >> name >> argument;
    std::string place = where.file + ":" + std::to_string(where.number) + ": ";
    if (name == "ifdef" || name == "ifndef") {
        bool defined = macros_.count(argument) != 0;
        conditions_.push_back(name == "ifdef" ? defined : !defined);
        elseSeen_.push_back(false);
    } else if (name == "if") {
        std::string condition = Trim(body.substr(2));
        if (condition != "0" && condition != "1")
            throw ScriptError(place + "only #if 0 and #if 1 are understood");
        conditions_.push_back(condition == "1");
        elseSeen_.push_back(false);
    } else if (name == "else") {
        if (conditions_.empty() || elseSeen_.back())
            throw ScriptError(place + "#else without #if");
        conditions_.back() = !conditions_.back();
        elseSeen_.back() = true;
    } else if (name == "endif") {
        if (conditions_.empty())
            throw ScriptError(place + "#endif without #if");
        conditions_.pop_back();
        elseSeen_.pop_back();
    } else if (!Active() || name == "pragma") {
        return;
    } else if (name == "define") {
        size_t at = body.find(argument) + argument.size();
        if (argument.find('(') != std::string::npos)
            throw ScriptError(place + "function-like macros are not supported");
        macros_[argument] = Trim(body.substr(at));
    } else if (name == "undef") {
        macros_.erase(argument);
    } else if (name == "include") {
        std::string target = Trim(body.substr(7));
        if (!target.empty() && target[0] == '<')
            return;
        if (target.size() < 2 || target.front() != '"' || target.back() != '"')
            throw ScriptError(place + "malformed #include");
        Include(FindInclude(target.substr(1, target.size() - 2), where.file), out, depth + 1);
    } else {
        throw ScriptError(place + "unsupported directive #" + name);
    }
}

}  // namespace rcgen
