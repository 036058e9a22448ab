#include "tool_process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "scratch_folder.h"

namespace {

// The child's side: standard streams, environment and limits set, then the tool itself.
[[noreturn]] void ExecTool(std::vector<char*>& argv, const ToolLaunch& launch, const std::string& outPath,
                           const std::string& errPath)
{
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    int none = open("/dev/null", O_RDONLY);
    dup2(out, 1);
    dup2(err, 2);
    dup2(none, 0);
    // The plug-in beside the tool, unless the test names another.
    unsetenv("ODLFLT_PLUGIN");
    for (const std::string& variable : launch.environment)
        putenv(const_cast<char*>(variable.c_str()));
    if (launch.addressSpaceBytes != 0) {
        const rlimit limit{launch.addressSpaceBytes, launch.addressSpaceBytes};
        setrlimit(RLIMIT_AS, &limit);
    }
    if (launch.user != static_cast<uid_t>(-1) && (setgid(launch.user) != 0 || setuid(launch.user) != 0))
        _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
}

// Runs the tool with standard output and error sent to the files named.
void SpawnTool(const std::vector<std::string>& args, const ToolLaunch& launch, const std::string& outPath,
               const std::string& errPath, ToolOutcome& outcome)
{
    std::vector<char*> argv;
    std::string tool = ODLFLT_TOOL_PATH;
    argv.push_back(tool.data());
    std::vector<std::string> copies(args);
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    pid_t child = fork();
    if (child == 0)
        ExecTool(argv, launch, outPath, errPath);
    if (child < 0)
        return;
    if (launch.whileRunning)
        launch.whileRunning(child);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
        return;
    outcome.peakResidentKilobytes = usage.ru_maxrss;
    if (WIFEXITED(status))
        outcome.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        outcome.signal = WTERMSIG(status);
}

}  // namespace

ToolOutcome RunTool(const std::vector<std::string>& args, const ToolLaunch& launch)
{
    ScratchFolder folder;
    ToolOutcome outcome;
    SpawnTool(args, launch, folder.path("out"), folder.path("err"), outcome);
    outcome.out = ReadWholeFile(folder.path("out"));
    outcome.err = ReadWholeFile(folder.path("err"));
    return outcome;
}

ToolOutcome RunTool(const std::vector<std::string>& args, const std::vector<std::string>& environment)
{
    ToolLaunch launch;
    launch.environment = environment;
    return RunTool(args, launch);
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
