// odlflt: runs the plug-in's processes over sound files, as the host would run them.
#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "batch_run.h"
#include "command_line.h"
#include "tool_commands.h"

namespace {

int RunCommand(const ParsedCommandLine& parsed)
{
    switch (parsed.options.command) {
    case ToolCommand::List:
        return RunListCommand(parsed.options);
    case ToolCommand::Run:
        if (!parsed.options.outputDir.empty())
            return RunBatchCommand(parsed.options);
        return RunProcessCommand(parsed.options);
    case ToolCommand::View:
        return RunViewCommand(parsed.options);
    case ToolCommand::Taps:
        return RunTapsCommand(parsed.options);
    case ToolCommand::Response:
        return RunResponseCommand(parsed.options);
    case ToolCommand::Params:
        return RunParamsCommand(parsed.options);
    case ToolCommand::Show:
        return RunShowCommand(parsed.options);
    case ToolCommand::Preset:
        return RunPresetCommand(parsed.options);
    case ToolCommand::Version:
        std::printf("odlflt %s\n", ODLFLT_VERSION);
        return kExitSuccess;
    case ToolCommand::Help:
        if (!parsed.options.process.empty())
            return RunProcessHelp(parsed.options);
        break;
    }
    std::fputs(UsageText().c_str(), stdout);
    return kExitSuccess;
}

}  // namespace

int main(int argc, char** argv)
{
    // A file grown past the size limit (ulimit -f) is a failed write to clean up after, not a
    // signal that ends the tool with its temporary file left behind.
    signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    ParsedCommandLine parsed = ParseCommandLine(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "odlflt: %s\n", parsed.error.c_str());
        return kExitUsage;
    }
    const int status = RunCommand(parsed);
    // What was printed must have arrived (a full disk, a closed pipe): else the command failed.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "odlflt: standard output cannot be written%s%s\n", errno ? ": " : "",
                     errno ? std::strerror(errno) : "");
        return status == kExitSuccess ? kExitFailure : status;
    }
    return status;
}
