// The README's commands for the plug-ins in other hosts, run exactly as written (with the hosts
// pointed at the build tree, as the README says for a tree built but not installed).
#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>

#include <regex>

#include "host_runs.h"
#include "scratch_folder.h"
#include "tool_process.h"

namespace {

std::string HostsSection()
{
    const std::string readme = ReadWholeFile(std::string(ODL_SOURCE_DIR) + "/README.md");
    const size_t from = readme.find("## The EQs in other hosts");
    const size_t to = readme.find("\n## ", from + 1);
    return from == std::string::npos ? "" : readme.substr(from, to - from);
}

// The lines of the section's code blocks that start one of the hosts run here.
std::vector<std::string> CommandLines(const std::string& section)
{
    std::vector<std::string> commands;
    bool inBlock = false;
    for (const std::string& line : SplitLines(section)) {
        if (line.rfind("```", 0) == 0) {
            inBlock = !inBlock;
            continue;
        }
        const std::string program = line.substr(0, line.find(' '));
        if (inBlock && (program == "ffmpeg" || program == "sox" || program == "lv2file" || program == "lv2apply"))
            commands.push_back(line);
    }
    return commands;
}

TEST(ReadmeHostCommands, RunAsWritten)
{
    const std::vector<std::string> commands = CommandLines(HostsSection());
    ASSERT_GE(commands.size(), 5u) << "the README's host commands were not found";
    ScratchFolder folder;
    const SoundSamples sound = StereoNoise(22050, 6000, 3);
    ASSERT_TRUE(WriteSound(folder.Path("in.wav"), sound, SF_FORMAT_PCM_16));
    for (const std::string& command : commands) {
        if (FindProgram(command.substr(0, command.find(' '))).empty()) {
            ADD_FAILURE() << "not installed: " << command;
            continue;
        }
        remove(folder.Path("out.wav").c_str());
        std::string line = "LV2_PATH=" + std::string(ODL_LV2_PATH) + " LADSPA_PATH=" + ODL_LADSPA_PATH;
        if (*ODL_HOST_PRELOAD)
            line += std::string(" LD_PRELOAD='") + ODL_HOST_PRELOAD + "' ASAN_OPTIONS=detect_leaks=0";
        const ToolOutcome outcome = RunProgram("/bin/sh", {"-c", line + " " + command}, folder.Path(""));
        EXPECT_EQ(outcome.exitStatus, 0) << command << ": " << outcome.err;
        EXPECT_EQ(ReadSound(folder.Path("out.wav")).Frames(), sound.Frames()) << command;
    }
}

// The desktop hosts are started as `LV2_PATH=... PROGRAM`: where the host is installed, that
// program is the one its package puts on PATH.
TEST(ReadmeHostCommands, NameTheDesktopHostsProgramsAsInstalled)
{
    const std::regex start("`LV2_PATH=[^ `]+ ([A-Za-z0-9_-]+)`");
    const std::string section = HostsSection();
    int named = 0;
    for (std::sregex_iterator it(section.begin(), section.end(), start), end; it != end; ++it, ++named) {
        const std::string program = (*it)[1];
        const std::string host = program.substr(0, program.find_last_not_of("0123456789") + 1);
        if (FindProgram(program).empty() && !FindProgram(host).empty())
            ADD_FAILURE() << "the README starts `" << program << "`, but the installed host is `" << host << "`";
    }
    EXPECT_GE(named, 2) << "the README's start commands of Ardour and Audacity were not found";
}

}  // namespace
