// The built odlflt run as a separate process, as a person runs it.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

struct ToolOutcome {
    int exitStatus = -1;  // -1 when the tool did not exit normally
    int signal = 0;       // the signal that ended it, 0 when it exited
    long peakResidentKilobytes = 0;
    std::string out;
    std::string err;
};

// How the tool is started beyond its arguments.
struct ToolLaunch {
    std::vector<std::string> environment;  // variables set for the tool alone, as NAME=VALUE
    size_t addressSpaceBytes = 0;          // a limit on the tool's memory (0: none)
    uid_t user = static_cast<uid_t>(-1);   // runs as this user and group (-1: as the test)
    // Called once the tool runs, with its process id; the tool is waited for afterwards.
    std::function<void(pid_t)> whileRunning;
};

// `environment`: variables set for the tool alone, as NAME=VALUE.
ToolOutcome RunTool(const std::vector<std::string>& args, const std::vector<std::string>& environment = {});
ToolOutcome RunTool(const std::vector<std::string>& args, const ToolLaunch& launch);

// Lines of a text, without their line ends.
std::vector<std::string> SplitLines(const std::string& text);
