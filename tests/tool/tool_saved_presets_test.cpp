// --preset NAME with the user's saved presets: found whatever their length, held to the
// process's text form as --settings is, and looked up in a store that is a regular file in the
// user's own configuration folder.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "scratch_folder.h"
#include "sound_fixtures.h"
#include "tool_process.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// Graphic's store section; its settings are 11 numbers.
const char kGraphicSection[] = "[odlflt:266]\n";
const char kLoud[] = "1 0 0 0 0 0 0 0 60 60 60";

class ToolSavedPreset : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(WriteFixture(in_, MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 3000))); }

    ToolOutcome Run(const std::string& preset, const std::string& out, ToolLaunch launch = {})
    {
        if (launch.environment.empty())
            launch.environment = {"ODL_PRESET_FILE=" + store_};
        return RunTool({"run", "graphic", in_, "-o", out, "--preset", preset, "--quiet"}, launch);
    }

    ScratchFolder folder_;
    std::string in_ = folder_.Path("in.wav");
    std::string store_ = folder_.Path("presets.txt");
};

// A saved preset longer than 4 KB is a preset like any other: it runs as its short form does.
TEST_F(ToolSavedPreset, ALongPresetRunsAsItsShortForm)
{
    const std::string longForm = "1" + std::string(5000, ' ') + " 0 0 0 0 0 0 0 60 60 60";
    WriteWholeFile(store_, std::string(kGraphicSection) + "Loud=" + kLoud + "\nLong=" + longForm + "\n");
    ToolOutcome loud = Run("Loud", folder_.Path("loud.wav"));
    ASSERT_EQ(loud.exitStatus, 0) << loud.err;
    ToolOutcome longRun = Run("Long", folder_.Path("long.wav"));
    ASSERT_EQ(longRun.exitStatus, 0) << longRun.err;
    EXPECT_EQ(ReadWholeFile(folder_.Path("long.wav")), ReadWholeFile(folder_.Path("loud.wav")));
}

// A saved preset whose text does not fit the process is a preset that does not fit: status 2,
// and what is wrong with it, not "no such preset".
TEST_F(ToolSavedPreset, APresetThatDoesNotFitSaysWhatIsWrong)
{
    WriteWholeFile(store_, std::string(kGraphicSection) + "Short=1 2\n");
    ToolOutcome outcome = Run("Short", folder_.Path("out.wav"));
    EXPECT_EQ(outcome.exitStatus, 2);
    EXPECT_NE(outcome.err.find("the saved preset 'Short' for graphic wants 11 whole numbers"), std::string::npos)
        << outcome.err;
    EXPECT_EQ(outcome.err.find("no preset"), std::string::npos) << outcome.err;
    EXPECT_EQ(folder_.Entries(), (std::vector<std::string>{"in.wav", "presets.txt"}));
}

bool HasExited(pid_t pid)
{
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

// A store that is no regular file is said so at once, status 1: /dev/zero would never end, a pipe
// nobody writes would wait for ever (the run is killed after ten seconds if it waits).
TEST_F(ToolSavedPreset, AStoreThatIsNoRegularFileIsRefusedAtOnce)
{
    const std::string pipe = folder_.Path("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& store : {std::string("/dev/zero"), pipe}) {
        ToolLaunch launch;
        launch.environment = {"ODL_PRESET_FILE=" + store};
        // Should /dev/zero be read after all, memory runs out before the machine's does (the
        // address sanitizer needs more address space than any limit leaves).
        launch.addressSpaceBytes = kAddressSanitizer ? 0 : size_t{1} << 30;
        launch.whileRunning = [](pid_t tool) {
            if (!WaitFor([&] { return HasExited(tool); }))
                kill(tool, SIGKILL);
        };
        ToolOutcome outcome = Run("Loud", folder_.Path("out.wav"), launch);
        EXPECT_EQ(outcome.exitStatus, 1) << store << ": " << outcome.err;
        EXPECT_NE(outcome.err.find(store + ": the preset store is not a regular file"), std::string::npos)
            << outcome.err;
        // Nor is it listed as empty, or written over by a save.
        for (const std::vector<std::string>& args : {std::vector<std::string>{"preset", "list", "graphic"},
                                                     std::vector<std::string>{"preset", "save", "graphic", "Mine"}}) {
            ToolLaunch preset;
            preset.environment = launch.environment;
            preset.whileRunning = launch.whileRunning;
            const ToolOutcome refused = RunTool(args, preset);
            EXPECT_EQ(refused.exitStatus, 1) << args[1] << ": " << refused.err;
            EXPECT_NE(refused.err.find(store + ": the preset store is not a regular file"), std::string::npos)
                << refused.err;
        }
    }
    EXPECT_EQ(folder_.Entries(), (std::vector<std::string>{"in.wav", "pipe"}));
    struct stat status {};
    ASSERT_EQ(lstat(pipe.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode)) << "the pipe is still a pipe";
}

// Without HOME, and with a relative XDG_CONFIG_HOME (which the XDG rules ignore), the store is
// never one in the current folder.
TEST_F(ToolSavedPreset, WithoutHomeTheCurrentFolderHoldsNoStore)
{
    ASSERT_EQ(mkdir(folder_.Path("odlflt").c_str(), 0700), 0);
    WriteWholeFile(folder_.Path("odlflt/presets.txt"), std::string(kGraphicSection) + "Here=" + kLoud + "\n");
    for (const std::vector<std::string>& environment :
         {std::vector<std::string>{"HOME", "XDG_CONFIG_HOME", "ODL_PRESET_FILE"},
          std::vector<std::string>{"HOME", "XDG_CONFIG_HOME=.", "ODL_PRESET_FILE"}}) {
        ToolLaunch launch;
        launch.environment = environment;
        launch.workingFolder = folder_.Path("");
        ToolOutcome outcome = Run("Here", folder_.Path("out.wav"), launch);
        EXPECT_EQ(outcome.exitStatus, 2) << environment[1] << ": " << outcome.err;
        EXPECT_NE(outcome.err.find("no preset called 'Here'"), std::string::npos) << outcome.err;
    }
}

}  // namespace
