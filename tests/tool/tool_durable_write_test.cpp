// Files put in place so that a power cut leaves the old one or the new one: OUT, the preset store
// and the FFT wisdom are flushed before their rename and their folder after it. Watched with
// strace, the one tool that sees the calls as the system gets them.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <algorithm>

#include "scratch_folder.h"
#include "sound_fixtures.h"
#include "tool_process.h"

namespace {

const char kStrace[] = "/usr/bin/strace";

struct DurableCase {
    const char* name;
    const char* target;  // the file put in place, in the scratch folder
    std::vector<std::string> args;
    const char* environment;  // VAR=value set for the tool, with FOLDER standing for the scratch folder
};

class DurableWrite : public testing::TestWithParam<DurableCase> {};

std::string Replaced(std::string text, const std::string& folder)
{
    for (size_t at; (at = text.find("FOLDER")) != std::string::npos;)
        text.replace(at, 6, folder);
    return text;
}

// The index of the first line at or after `from` holding every one of `parts`, or lines.size().
size_t FindLine(const std::vector<std::string>& lines, size_t from, const std::vector<std::string>& parts)
{
    for (size_t i = from; i < lines.size(); ++i) {
        bool all = true;
        for (const std::string& part : parts)
            all = all && lines[i].find(part) != std::string::npos;
        if (all)
            return i;
    }
    return lines.size();
}

TEST_P(DurableWrite, FlushesTheFileBeforeItsRenameAndTheFolderAfter)
{
    if (access(kStrace, X_OK) != 0)
        GTEST_SKIP() << "strace is not installed";
    const DurableCase& c = GetParam();
    ScratchFolder folder;
    std::string root = folder.Path("");
    root.pop_back();  // the trailing slash
    ASSERT_TRUE(WriteFixture(folder.Path("in.wav"), MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 3000)));
    std::vector<std::string> args = {"-f", "-y", "-e", "trace=fsync,rename", "-o", folder.Path("trace")};
    args.push_back("-E");
    args.push_back(Replaced(c.environment, root));
#if defined(__SANITIZE_ADDRESS__)
    // The leak checker refuses to run under ptrace.
    args.push_back("-E");
    args.push_back("ASAN_OPTIONS=detect_leaks=0");
#endif
    args.push_back(ToolPath());
    for (const std::string& arg : c.args)
        args.push_back(Replaced(arg, root));
    const ToolOutcome outcome = RunProgram(kStrace, args);
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;

    const std::string target = Replaced(c.target, root);
    const std::string targetFolder = target.substr(0, target.rfind('/'));
    const std::vector<std::string> lines = SplitLines(ReadWholeFile(folder.Path("trace")));
    const size_t rename = FindLine(lines, 0, {"rename(", "\"" + target + "\")"});
    ASSERT_LT(rename, lines.size()) << "no rename onto " << target << ":\n" << ReadWholeFile(folder.Path("trace"));
    // The file renamed, as its own name: rename("FROM", "TARGET").
    const std::string& call = lines[rename];
    const size_t open = call.find("rename(\"") + 8;
    const std::string from = call.substr(open, call.find('"', open) - open);
    const std::string fromName = from.substr(from.rfind('/') + 1);
    const size_t flushed = FindLine(lines, 0, {"fsync(", fromName + ">)", "= 0"});
    EXPECT_LT(flushed, rename) << "the file was not flushed before its rename:\n"
                               << ReadWholeFile(folder.Path("trace"));
    const size_t folderFlushed = FindLine(lines, rename, {"fsync(", "<" + targetFolder + ">)"});
    EXPECT_LT(folderFlushed, lines.size()) << "the folder was not flushed after the rename:\n"
                                           << ReadWholeFile(folder.Path("trace"));
}

// A batch's workers flush their files before putting them in place, and the batch flushes the
// output folder once, after the last of them: one flush of the folder for the whole batch.
TEST(DurableBatch, FlushesEachFileBeforeItsRenameAndTheFolderOnceAfterAll)
{
    if (access(kStrace, X_OK) != 0)
        GTEST_SKIP() << "strace is not installed";
    ScratchFolder folder;
    std::vector<std::string> args = {"-f", "-y", "-e", "trace=fsync,rename", "-o", folder.Path("trace")};
#if defined(__SANITIZE_ADDRESS__)
    args.push_back("-E");
    args.push_back("ASAN_OPTIONS=detect_leaks=0");
#endif
    args.insert(args.end(),
                {ToolPath(), "run", "parametric", "--quiet", "--jobs", "1", "--output-dir", folder.Path("outs")});
    const std::vector<std::string> names = {"one.wav", "two.wav", "three.wav"};
    for (const std::string& name : names) {
        ASSERT_TRUE(WriteFixture(folder.Path(name), MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 3000)));
        args.push_back(folder.Path(name));
    }
    const ToolOutcome outcome = RunProgram(kStrace, args);
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;

    const std::string trace = ReadWholeFile(folder.Path("trace"));
    const std::vector<std::string> lines = SplitLines(trace);
    std::string outs = folder.Path("outs");
    size_t lastRename = 0;
    for (const std::string& name : names) {
        const size_t rename = FindLine(lines, 0, {"rename(", "\"" + outs + "/" + name + "\")"});
        ASSERT_LT(rename, lines.size()) << "no rename onto " << name << ":\n" << trace;
        const std::string& call = lines[rename];
        const size_t open = call.find("rename(\"") + 8;
        const std::string from = call.substr(open, call.find('"', open) - open);
        EXPECT_LT(FindLine(lines, 0, {"fsync(", from.substr(from.rfind('/') + 1) + ">)", "= 0"}), rename)
            << name << " was not flushed before its rename:\n"
            << trace;
        lastRename = std::max(lastRename, rename);
    }
    const size_t folderFlushed = FindLine(lines, 0, {"fsync(", "<" + outs + ">)"});
    EXPECT_GT(folderFlushed, lastRename) << "the folder was flushed before the last rename, or never:\n" << trace;
    EXPECT_EQ(FindLine(lines, folderFlushed + 1, {"fsync(", "<" + outs + ">)"}), lines.size())
        << "the folder was flushed more than once:\n"
        << trace;
}

INSTANTIATE_TEST_SUITE_P(
    Files, DurableWrite,
    testing::Values(DurableCase{"Out",
                                "FOLDER/out.wav",
                                {"run", "graphic", "FOLDER/in.wav", "-o", "FOLDER/out.wav", "--preset", "1", "--quiet"},
                                "ODLSIG_FFTW_PLANNER=estimate"},
                    DurableCase{"PresetStore",
                                "FOLDER/presets.txt",
                                {"preset", "save", "graphic", "Mine", "--preset", "1"},
                                "ODL_PRESET_FILE=FOLDER/presets.txt"},
                    DurableCase{"FftWisdom",
                                "FOLDER/odlflt/fftw-wisdom",
                                {"run", "graphic", "FOLDER/in.wav", "-o", "FOLDER/out.wav", "--preset", "1", "--quiet"},
                                "XDG_CACHE_HOME=FOLDER"}),
    [](const testing::TestParamInfo<DurableCase>& info) { return info.param.name; });

}  // namespace
