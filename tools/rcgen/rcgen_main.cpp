// rcgen: the headless back end of the resource compiler. It reads a resource script (the same
// one windres compiles for Windows) and writes a C++ source defining the module's resource
// table, with the strings, the dialog templates and the bytes of every bitmap.
//
//   rcgen SCRIPT.rc OUTPUT.cpp [-I DIR]... [--depfile FILE]
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "preprocessor.h"
#include "script_parser.h"
#include "table_emitter.h"

namespace {

struct Options {
    std::string script;
    std::string output;
    std::string depfile;
    std::vector<std::string> includeDirs;
};

Options ReadOptions(int argc, char** argv)
{
    Options options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "-I" && i + 1 < argc)
            options.includeDirs.push_back(argv[++i]);
        else if (argument.rfind("-I", 0) == 0 && argument.size() > 2)
            options.includeDirs.push_back(argument.substr(2));
        else if (argument == "--depfile" && i + 1 < argc)
            options.depfile = argv[++i];
        else
            positional.push_back(argument);
    }
    if (positional.size() != 2)
        throw rcgen::ScriptError("usage: rcgen SCRIPT.rc OUTPUT.cpp [-I DIR]... [--depfile FILE]");
    options.script = positional[0];
    options.output = positional[1];
    return options;
}

// A bitmap file is looked for beside the script, then in the include directories.
std::string FindBitmap(const std::string& name, const Options& options)
{
    std::vector<std::string> candidates{rcgen::DirectoryOf(options.script) + "/" + name};
    for (const std::string& dir : options.includeDirs)
        candidates.push_back(dir + "/" + name);
    for (const std::string& candidate : candidates)
        if (std::ifstream(candidate).good())
            return candidate;
    throw rcgen::ScriptError(options.script + ": cannot find bitmap " + name);
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out)
        throw rcgen::ScriptError("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        Options options = ReadOptions(argc, argv);
        rcgen::Preprocessor preprocessor(options.includeDirs);
        std::vector<rcgen::SourceLine> lines = preprocessor.Run(options.script);
        rcgen::ResourceScript script = rcgen::ParseScript(lines, preprocessor.Macros());
        std::vector<std::string> dependencies = preprocessor.FilesRead();
        for (rcgen::BitmapResource& bitmap : script.bitmaps) {
            bitmap.path = FindBitmap(bitmap.path, options);
            std::string bytes = rcgen::ReadWholeFile(bitmap.path);
            bitmap.bytes.assign(bytes.begin(), bytes.end());
            dependencies.push_back(bitmap.path);
        }
        std::ostringstream table;
        rcgen::EmitTable(script, options.script.substr(options.script.find_last_of('/') + 1), table);
        WriteFile(options.output, table.str());
        if (!options.depfile.empty()) {
            std::ostringstream depfile;
            depfile << options.output << ":";
            for (const std::string& dependency : dependencies)
                depfile << " " << dependency;
            depfile << "\n";
            WriteFile(options.depfile, depfile.str());
        }
    } catch (const rcgen::ScriptError& error) {
        std::cerr << "rcgen: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
