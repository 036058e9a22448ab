#include "tool_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "scratch_folder.h"

namespace {

// Starts the tool with standard output and error sent to the files named, in a process group
// of its own (as a shell starts a job), so that a test can signal the tool with its workers.
pid_t SpawnProgram(std::string program, const std::vector<std::string>& args,
                   const std::vector<std::string>& environment, const std::string& workingFolder,
                   const std::string& outPath, const std::string& errPath)
{
    std::vector<char*> argv;
    argv.push_back(program.data());
    std::vector<std::string> copies(args);
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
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
        if (!workingFolder.empty() && chdir(workingFolder.c_str()) != 0)
            _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (child > 0)
        setpgid(child, child);  // either side may get there first
    return child;
}

int WaitForTool(pid_t child)
{
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace

ToolOutcome RunTool(const std::vector<std::string>& args, const std::vector<std::string>& environment)
{
    RunningTool tool(args, environment);
    return tool.wait();
}

ToolOutcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                       const std::string& workingFolder)
{
    ScratchFolder folder;
    ToolOutcome outcome;
    outcome.exitStatus =
        WaitForTool(SpawnProgram(program, args, {}, workingFolder, folder.path("out"), folder.path("err")));
    outcome.out = ReadWholeFile(folder.path("out"));
    outcome.err = ReadWholeFile(folder.path("err"));
    return outcome;
}

struct RunningTool::Files {
    ScratchFolder folder;
};

RunningTool::RunningTool(const std::vector<std::string>& args, const std::vector<std::string>& environment)
    : files_(new Files)
{
    pid_ = SpawnProgram(ODLFLT_TOOL_PATH, args, environment, "", files_->folder.path("out"),
                        files_->folder.path("err"));
}

RunningTool::~RunningTool()
{
    if (pid_ > 0) {
        kill(-pid_, SIGKILL);
        WaitForTool(pid_);
    }
}

ToolOutcome RunningTool::wait()
{
    ToolOutcome outcome;
    outcome.exitStatus = WaitForTool(pid_);
    pid_ = -1;
    outcome.out = ReadWholeFile(files_->folder.path("out"));
    outcome.err = ReadWholeFile(files_->folder.path("err"));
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
