// The commands besides run that make a file or print (view, response, taps, list, help,
// --version) hold to run's promises: OUT placed as run places it, a wrong command line answered
// with status 2, a failed write of standard output is a failure, refusals in the plug-in's words.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "output_file.h"
#include "scratch_folder.h"
#include "tool_process.h"

namespace {

struct FileCommandCase {
    const char* name;
    const char* out;  // the file name the command writes
    std::vector<std::string> args;
};

class FileCommand : public testing::TestWithParam<FileCommandCase> {
protected:
    std::vector<std::string> Args(const std::string& out) const
    {
        std::vector<std::string> args = GetParam().args;
        args.push_back("-o");
        args.push_back(out);
        return args;
    }

    ScratchFolder folder_;
};

// A link to a device that refuses the bytes stays as it was: neither the device nor the link
// is removed (as root, a removed /dev/full would be the system's).
TEST_P(FileCommand, AFailedWriteThroughALinkLeavesTheLinkAndTheDevice)
{
    const std::string link = folder_.Path(GetParam().out);
    ASSERT_EQ(symlink("/dev/full", link.c_str()), 0);
    ToolOutcome outcome = RunTool(Args(link));
    EXPECT_EQ(outcome.exitStatus, 1) << outcome.err;
    EXPECT_NE(outcome.err.find("No space left on device"), std::string::npos) << outcome.err;
    struct stat status {};
    ASSERT_EQ(lstat(link.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    ASSERT_EQ(stat("/dev/full", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
}

// A write cut short (ulimit -f) keeps the old OUT whole and leaves no temporary file.
TEST_P(FileCommand, AWriteCutShortKeepsTheOldFile)
{
    const std::string out = folder_.Path(GetParam().out);
    WriteWholeFile(out, "the old contents");
    ToolLaunch limited;
    limited.fileSizeBytes = 64;
    ToolOutcome outcome = RunTool(Args(out), limited);
    EXPECT_EQ(outcome.exitStatus, 1) << outcome.err;
    EXPECT_EQ(outcome.signal, 0);
    EXPECT_EQ(ReadWholeFile(out), "the old contents");
    EXPECT_EQ(folder_.Entries(), std::vector<std::string>{GetParam().out});
}

// A link to a file stays a link, and the file it names gets the result.
TEST_P(FileCommand, ALinksTargetIsReplacedAndTheLinkStays)
{
    const std::string link = folder_.Path(std::string("link-") + GetParam().out), target = folder_.Path(GetParam().out);
    WriteWholeFile(target, "old");
    ASSERT_EQ(symlink(GetParam().out, link.c_str()), 0);
    ToolOutcome outcome = RunTool(Args(link));
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    struct stat status {};
    ASSERT_EQ(lstat(link.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_GT(ReadWholeFile(target).size(), 64u);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FileCommand,
    testing::Values(FileCommandCase{"View", "view.png", {"view", "paragraphic"}},
                    FileCommandCase{
                        "ResponseSvg", "plot.svg", {"response", "graphic", "--preset", "1", "--rate", "44100"}},
                    FileCommandCase{"ResponseCsv", "plot.csv", {"response", "parametric", "--rate", "22050"}}),
    [](const testing::TestParamInfo<FileCommandCase>& info) { return info.param.name; });

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    const char* says;
};

class WrongChoice : public testing::TestWithParam<UsageCase> {};

// A settings text or preset that does not fit is a wrong command line, for every command that
// takes one, as for run; nothing is written.
TEST_P(WrongChoice, IsAnsweredWithStatusTwo)
{
    ScratchFolder folder;
    std::vector<std::string> args = GetParam().args;
    if (args[0] != "taps") {
        args.push_back("-o");
        args.push_back(folder.Path(args[0] == "view" ? "view.png" : "plot.svg"));
    }
    ToolOutcome outcome = RunTool(args);
    EXPECT_EQ(outcome.exitStatus, 2) << outcome.err;
    EXPECT_NE(outcome.err.find(GetParam().says), std::string::npos) << outcome.err;
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Commands, WrongChoice,
    testing::Values(
        UsageCase{"ViewPreset", {"view", "paragraphic", "--preset", "Nobody"}, "no preset called 'Nobody'"},
        UsageCase{"ResponseSettings", {"response", "graphic", "--rate", "44100", "--settings", "x"}, "--settings"},
        UsageCase{"ResponsePreset", {"response", "graphic", "--rate", "44100", "--preset", "99"}, "numbered 0 to"},
        UsageCase{"TapsSettings", {"taps", "parametric", "--rate", "44100", "--settings", "1"}, "does not fit"}),
    [](const testing::TestParamInfo<UsageCase>& info) { return info.param.name; });

// What is printed must arrive: a full disk behind standard output is a failure, said on
// standard error.
TEST(ToolPrinting, AFailedWriteOfStandardOutputIsAFailure)
{
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"list"},
                                               {"list", "--names"},
                                               {"help"},
                                               {"--version"},
                                               {"taps", "graphic", "--preset", "1", "--rate", "8000"}}) {
        ToolLaunch full;
        full.standardOutput = "/dev/full";
        ToolOutcome outcome = RunTool(args, full);
        EXPECT_EQ(outcome.exitStatus, 1) << args[0] << ": " << outcome.err;
        EXPECT_NE(outcome.err.find("No space left on device"), std::string::npos) << args[0] << ": " << outcome.err;
    }
}

// A refusal is told in the plug-in's own words, never as a bare code.
TEST(ToolRefusal, ResponseAndRunNameThePlugInsMessage)
{
    ScratchFolder folder;
    const char allZero[] = "graphic: All frequency bands are set to zero. No filtering will be performed";
    ToolOutcome response = RunTool({"response", "graphic", "--rate", "44100", "-o", folder.Path("plot.svg")});
    EXPECT_EQ(response.exitStatus, 1);
    EXPECT_NE(response.err.find(allZero), std::string::npos) << response.err;
    EXPECT_EQ(response.err.find("code"), std::string::npos) << response.err;
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{});
}

// A batch finds the temporary file of a worker it has lost by its tag alone: the file is made
// where the tag says, for a plain OUT, a name at the system's limit and a pipe written through.
TEST(TaggedTemporaryFile, IsMadeWhereItsTagSays)
{
    ScratchFolder folder;
    const std::string pipe = folder.Path("pipe.wav");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& out : {folder.Path("out.wav"), folder.Path(std::string(251, 'n') + ".wav"), pipe}) {
        OutputFile output;
        std::string error;
        ASSERT_TRUE(output.Prepare(out, error)) << error;
        output.NameTemporaryBy("batch77-3");
        const std::string planned = output.TaggedTemporaryPath();
        ASSERT_TRUE(output.CreateTemporary(error)) << error;
        EXPECT_EQ(output.TemporaryPath(), planned);
        EXPECT_NE(planned.find("batch77-3"), std::string::npos) << planned;
        EXPECT_EQ(access(planned.c_str(), F_OK), 0) << planned;
        output.Abandon();
        EXPECT_NE(access(planned.c_str(), F_OK), 0) << planned;
    }
}

}  // namespace
