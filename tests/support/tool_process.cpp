#include "tool_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "scratch_folder.h"

namespace {

struct ChildSetup {
    std::vector<std::string> environment;
    std::string workingFolder;
    size_t addressSpaceBytes = 0;
    uid_t user = static_cast<uid_t>(-1);
    size_t fileSizeBytes = 0;
    std::string standardOutput;
    int standardError = -1;
    size_t openFiles = 0;
    bool highWaterAtExit = false;
};

ChildSetup SetupOf(const ToolLaunch& launch)
{
    ChildSetup setup;
    setup.environment = launch.environment;
    setup.addressSpaceBytes = launch.addressSpaceBytes;
    setup.user = launch.user;
    setup.fileSizeBytes = launch.fileSizeBytes;
    setup.standardOutput = launch.standardOutput;
    setup.workingFolder = launch.workingFolder;
    setup.standardError = launch.standardError;
    setup.openFiles = launch.openFiles;
    setup.highWaterAtExit = launch.highWaterAtExit;
    return setup;
}

// The child's side: standard streams, environment, limits and user set, then the program.
[[noreturn]] void ExecProgram(std::vector<char*>& argv, const ChildSetup& setup, const std::string& outPath,
                              const std::string& errPath)
{
    setpgid(0, 0);
    const std::string& outTo = setup.standardOutput.empty() ? outPath : setup.standardOutput;
    int out = open(outTo.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int none = open("/dev/null", O_RDONLY);
    dup2(out, 1);
    dup2(setup.standardError >= 0 ? setup.standardError : err, 2);
    dup2(none, 0);
    // The plug-in beside the tool, unless the test names another.
    unsetenv("ODLFLT_PLUGIN");
    for (const std::string& variable : setup.environment) {
        if (variable.find('=') == std::string::npos)
            unsetenv(variable.c_str());
        else
            putenv(const_cast<char*>(variable.c_str()));
    }
    if (!setup.workingFolder.empty() && chdir(setup.workingFolder.c_str()) != 0)
        _exit(126);
    if (setup.addressSpaceBytes != 0) {
        const rlimit limit{setup.addressSpaceBytes, setup.addressSpaceBytes};
        setrlimit(RLIMIT_AS, &limit);
    }
    if (setup.openFiles != 0) {
        const rlimit limit{setup.openFiles, setup.openFiles};
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    if (setup.fileSizeBytes != 0) {
        const rlimit limit{setup.fileSizeBytes, setup.fileSizeBytes};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (setup.user != static_cast<uid_t>(-1) && (setgid(setup.user) != 0 || setuid(setup.user) != 0))
        _exit(126);
    if (setup.highWaterAtExit && ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
        _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
}

// Starts the program with standard output and error sent to the files named, in a process group
// of its own (as a shell starts a job), so that a test can signal the tool with its workers.
pid_t SpawnProgram(std::string program, const std::vector<std::string>& args, const ChildSetup& setup,
                   const std::string& outPath, const std::string& errPath)
{
    std::vector<char*> argv;
    argv.push_back(program.data());
    std::vector<std::string> copies(args);
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    pid_t child = fork();
    if (child == 0)
        ExecProgram(argv, setup, outPath, errPath);
    if (child > 0)
        setpgid(child, child);  // either side may get there first
    return child;
}

// A kilobyte figure of /proc/PID/status ("VmHWM:" and the like); 0 when it has none.
long StatusKilobytes(pid_t process, const std::string& field)
{
    const std::string status = ReadWholeFile("/proc/" + std::to_string(process) + "/status");
    const size_t at = status.find("\n" + field);
    return at == std::string::npos ? 0 : std::strtol(status.c_str() + at + 1 + field.size(), nullptr, 10);
}

// Follows a child that asked to be traced until it ends: its exec stop turns on the exit stop,
// where its high-water mark is read (its memory is still all there), and every other stop is a
// signal passed on to it unchanged.
int WaitForTracedChild(pid_t child, rusage& usage, ToolOutcome& outcome)
{
    int status = 0;
    bool execed = false;
    while (wait4(child, &status, 0, &usage) == child && WIFSTOPPED(status)) {
        int passOn = 0;
        if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            outcome.exitHighWaterKilobytes = StatusKilobytes(child, "VmHWM:");
        } else if (!execed && WSTOPSIG(status) == SIGTRAP) {
            execed = true;
            ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL));
        } else {
            passOn = WSTOPSIG(status);
        }
        ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(passOn)));
    }
    return status;
}

// How the child ended, and the most memory it held.
void WaitForChild(pid_t child, ToolOutcome& outcome, bool traced = false)
{
    int status = 0;
    rusage usage{};
    if (child < 0)
        return;
    if (traced)
        status = WaitForTracedChild(child, usage, outcome);
    else if (wait4(child, &status, 0, &usage) != child)
        return;
    outcome.peakResidentKilobytes = usage.ru_maxrss;
    if (WIFEXITED(status))
        outcome.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        outcome.signal = WTERMSIG(status);
}

}  // namespace

ToolOutcome RunTool(const std::vector<std::string>& args, const std::vector<std::string>& environment)
{
    RunningTool tool(args, environment);
    return tool.Wait();
}

ToolOutcome RunTool(const std::vector<std::string>& args, const ToolLaunch& launch)
{
    RunningTool tool(args, launch);
    if (launch.whileRunning)
        launch.whileRunning(tool.Pid());
    return tool.Wait();
}

ToolOutcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                       const std::string& workingFolder)
{
    ScratchFolder folder;
    ChildSetup setup;
    setup.workingFolder = workingFolder;
    ToolOutcome outcome;
    WaitForChild(SpawnProgram(program, args, setup, folder.Path("out"), folder.Path("err")), outcome);
    outcome.out = ReadWholeFile(folder.Path("out"));
    outcome.err = ReadWholeFile(folder.Path("err"));
    return outcome;
}

struct RunningTool::Files {
    ScratchFolder folder;
    bool traced = false;
};

RunningTool::RunningTool(const std::vector<std::string>& args, const std::vector<std::string>& environment)
    : RunningTool(args, ToolLaunch{environment, 0, static_cast<uid_t>(-1), 0, "", "", -1, 0, false, nullptr})
{
}

RunningTool::RunningTool(const std::vector<std::string>& args, const ToolLaunch& launch) : files_(new Files)
{
    files_->traced = launch.highWaterAtExit;
    pid_ =
        SpawnProgram(ODLFLT_TOOL_PATH, args, SetupOf(launch), files_->folder.Path("out"), files_->folder.Path("err"));
}

RunningTool::~RunningTool()
{
    if (pid_ > 0) {
        kill(-pid_, SIGKILL);
        ToolOutcome ignored;
        WaitForChild(pid_, ignored, files_->traced);
    }
}

ToolOutcome RunningTool::Wait()
{
    ToolOutcome outcome;
    WaitForChild(pid_, outcome, files_->traced);
    pid_ = -1;
    outcome.out = ReadWholeFile(files_->folder.Path("out"));
    outcome.err = ReadWholeFile(files_->folder.Path("err"));
    return outcome;
}

bool WaitFor(const std::function<bool()>& ready)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::string WaitingIn(pid_t process)
{
    return ReadWholeFile("/proc/" + std::to_string(process) + "/wchan");
}

bool IsWritingToAFullPipe(pid_t process)
{
    const std::string waiting = WaitingIn(process);
    const std::string end = "pipe_write";
    return waiting.size() >= end.size() && waiting.compare(waiting.size() - end.size(), end.size(), end) == 0;
}

size_t MakeFullPipe(int ends[2])
{
    if (pipe(ends) != 0)
        return 0;
    fcntl(ends[1], F_SETPIPE_SZ, 4096);  // a small pipe fills with few bytes
    const int capacity = fcntl(ends[1], F_GETPIPE_SZ);
    const std::string filler(capacity > 0 ? static_cast<size_t>(capacity) : 0, 'x');
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    const ssize_t written = write(ends[1], filler.data(), filler.size());
    fcntl(ends[1], F_SETFL, 0);
    return written == capacity ? filler.size() : 0;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

const char* ToolPath()
{
    return ODLFLT_TOOL_PATH;
}
