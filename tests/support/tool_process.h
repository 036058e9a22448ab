// The built odlflt run as a separate process, as a person runs it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ToolOutcome {
    int exitStatus = -1;  // -1 when the tool did not exit normally
    int signal = 0;       // the signal that ended it, 0 when it exited
    long peakResidentKilobytes = 0;
    // The tool's own peak resident memory (its VmHWM), read as it exited; only with
    // ToolLaunch::highWaterAtExit. Unlike peakResidentKilobytes it leaves out the test's memory
    // that the forked child held before it became the tool.
    long exitHighWaterKilobytes = 0;
    std::string out;
    std::string err;
};

// How the tool is started beyond its arguments.
struct ToolLaunch {
    std::vector<std::string> environment;  // variables set for the tool alone, as NAME=VALUE; NAME alone unsets
    size_t addressSpaceBytes = 0;          // a limit on the tool's memory (0: none)
    uid_t user = static_cast<uid_t>(-1);   // runs as this user and group (-1: as the test)
    size_t fileSizeBytes = 0;              // the largest file the tool may write (ulimit -f; 0: no limit)
    std::string standardOutput;            // a file the tool's standard output goes to instead ("": kept)
    std::string workingFolder;             // where the tool starts ("": the test's own folder)
    int standardError = -1;                // a descriptor the tool's standard error goes to instead (-1: kept)
    size_t openFiles = 0;                  // the most files the tool may hold open (ulimit -n; 0: as the test)
    bool highWaterAtExit = false;          // the tool is held as it exits, for exitHighWaterKilobytes
    // Called once the tool runs, with its process id; the tool is waited for afterwards.
    std::function<void(pid_t)> whileRunning;
};

// `environment`: variables set for the tool alone, as NAME=VALUE.
ToolOutcome RunTool(const std::vector<std::string>& args, const std::vector<std::string>& environment = {});
ToolOutcome RunTool(const std::vector<std::string>& args, const ToolLaunch& launch);

// Any program, run from `workingFolder` (empty: the test's own), with the test's environment
// but for ODLFLT_PLUGIN.
ToolOutcome RunProgram(const std::string& program, const std::vector<std::string>& args,
                       const std::string& workingFolder = "");

// The tool started and not yet waited for; killed with its process group if never waited for.
class RunningTool {
public:
    RunningTool(const std::vector<std::string>& args, const std::vector<std::string>& environment = {});
    RunningTool(const std::vector<std::string>& args, const ToolLaunch& launch);
    ~RunningTool();
    RunningTool(const RunningTool&) = delete;
    RunningTool& operator=(const RunningTool&) = delete;

    // The tool's process, also the id of its process group.
    pid_t Pid() const { return pid_; }
    ToolOutcome Wait();

private:
    struct Files;
    std::unique_ptr<Files> files_;
    pid_t pid_ = -1;
};

// Polls until `ready` holds, for at most ten seconds; false when it never did.
bool WaitFor(const std::function<bool()>& ready);

// What the process waits in, from the kernel ("wait_for_partner": opening a FIFO nobody has
// opened from the other end; "...pipe_write": writing into a full pipe).
std::string WaitingIn(pid_t process);
bool IsWritingToAFullPipe(pid_t process);

// A pipe already full: whatever writes to ends[1] waits until ends[0] is read. Answers the bytes
// it was filled with, 0 when it could not be made.
size_t MakeFullPipe(int ends[2]);

// Lines of a text, without their line ends.
std::vector<std::string> SplitLines(const std::string& text);

// Where the tool under test is (the native build tree's odlflt).
const char* ToolPath();
