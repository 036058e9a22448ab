#include "tool_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "scratch_folder.h"

namespace {

// Runs the tool with standard output and error sent to the files named.
int SpawnTool(const std::vector<std::string>& args, const std::vector<std::string>& environment,
              const std::string& outPath, const std::string& errPath)
{
    std::vector<char*> argv;
    std::string tool = ODLFLT_TOOL_PATH;
    argv.push_back(tool.data());
    std::vector<std::string> copies(args);
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    pid_t child = fork();
    if (child == 0) {
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int none = open("/dev/null", O_RDONLY);
        dup2(out, 1);
        dup2(err, 2);
        dup2(none, 0);
        // The plug-in beside the tool, unless the test names another.
        unsetenv("ODLFLT_PLUGIN");
        for (const std::string& variable : environment)
            putenv(const_cast<char*>(variable.c_str()));
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace

ToolOutcome RunTool(const std::vector<std::string>& args, const std::vector<std::string>& environment)
{
    ScratchFolder folder;
    ToolOutcome outcome;
    outcome.exitStatus = SpawnTool(args, environment, folder.path("out"), folder.path("err"));
    outcome.out = ReadWholeFile(folder.path("out"));
    outcome.err = ReadWholeFile(folder.path("err"));
    return outcome;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
