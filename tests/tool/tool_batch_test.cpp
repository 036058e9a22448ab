// odlflt run over many files: outputs as single runs write them, failures reported file by file,
// refusals before anything runs, and a stop that leaves only whole files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "scratch_folder.h"
#include "sound_fixtures.h"
#include "tool_process.h"

namespace {

const std::vector<std::string> kGraphic = {"--preset", "2", "--quiet"};

std::vector<std::string> Concat(std::vector<std::string> head, const std::vector<std::string>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

class ToolBatch : public testing::Test {
protected:
    // The output a single run writes for `input`.
    std::string SingleRunOutput(const std::string& input)
    {
        std::string output = folder_.Path("single.out");
        ToolOutcome outcome = RunTool(Concat({"run", "graphic", input, "-o", output}, kGraphic));
        EXPECT_EQ(outcome.exitStatus, 0) << outcome.err;
        std::string bytes = ReadWholeFile(output);
        unlink(output.c_str());
        return bytes;
    }

    std::vector<std::string> Outputs() const { return FolderEntries(out_); }

    ScratchFolder folder_;
    std::string out_ = folder_.Path("out");
};

TEST_F(ToolBatch, WritesEachInputUnderItsNameAsASingleRunWould)
{
    std::vector<std::string> inputs = {folder_.Path("a.wav"), folder_.Path("b.flac"), folder_.Path("c.wav")};
    ASSERT_TRUE(WriteFixture(inputs[0], MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 30000)));
    ASSERT_TRUE(WriteFixture(inputs[1], MakeFixture(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 20000)));
    ASSERT_TRUE(WriteFixture(inputs[2], MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, 10000)));

    // The folder is made, with the one above it.
    std::string out = out_ + "/deeper";
    ToolOutcome outcome =
        RunTool(Concat(Concat({"run", "graphic"}, inputs), Concat({"--output-dir", out, "--jobs", "2"}, kGraphic)));
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(FolderEntries(out), (std::vector<std::string>{"a.wav", "b.flac", "c.wav"}));
    for (const std::string& input : inputs) {
        std::string name = input.substr(input.rfind('/') + 1);
        EXPECT_EQ(ReadWholeFile(out + "/" + name), SingleRunOutput(input)) << name;
    }
}

TEST_F(ToolBatch, ReportsEachFailedFileWithItsReasonAndCarriesOn)
{
    std::string good1 = folder_.Path("good1.wav"), good2 = folder_.Path("good2.wav");
    std::string text = folder_.Path("text.wav"), quad = folder_.Path("quad.wav"), missing = folder_.Path("missing.wav");
    ASSERT_TRUE(WriteFixture(good1, MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 5000)));
    ASSERT_TRUE(WriteFixture(good2, MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 5000)));
    ASSERT_TRUE(WriteFixture(quad, MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4, 100)));
    WriteWholeFile(text, "not a sound\n");

    ToolOutcome outcome = RunTool(
        Concat({"run", "graphic", good1, text, missing, quad, good2, "--output-dir", out_, "--jobs", "3"}, kGraphic));
    EXPECT_EQ(outcome.exitStatus, 1);
    std::vector<std::string> lines = SplitLines(outcome.err);
    ASSERT_EQ(lines.size(), 4u) << outcome.err;
    std::sort(lines.begin(), lines.end() - 1);  // workers finish in any order; the sum comes last
    EXPECT_EQ(lines[0].rfind("odlflt: " + missing + ": ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("odlflt: " + quad + ": ", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find("4 channels"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2].rfind("odlflt: " + text + ": ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3], "odlflt: 3 of 5 files failed");
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_LT(lines[i].find(": ", 8), lines[i].size() - 2) << "a reason follows the name: " << lines[i];
        EXPECT_EQ(lines[i].find(": : "), std::string::npos) << "no empty field: " << lines[i];
    }
    EXPECT_EQ(lines[1], "odlflt: " + quad + ": 4 channels; only mono and stereo sounds can be processed");
    EXPECT_EQ(Outputs(), (std::vector<std::string>{"good1.wav", "good2.wav"}));
    EXPECT_EQ(ReadWholeFile(out_ + "/good2.wav"), SingleRunOutput(good2));
}

// A worker that refuses its command line (status 2: the selection does not fit this file) has
// not written its file.
TEST_F(ToolBatch, AWorkerThatExitsWithUsageIsAFailure)
{
    const std::string longer = folder_.Path("long.wav"), shorter = folder_.Path("short.wav");
    ASSERT_TRUE(WriteFixture(longer, MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 3000)));
    ASSERT_TRUE(WriteFixture(shorter, MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 1000)));
    ToolOutcome outcome =
        RunTool(Concat({"run", "graphic", longer, shorter, "--output-dir", out_, "--end", "1999"}, kGraphic));
    EXPECT_EQ(outcome.exitStatus, 1);
    const std::vector<std::string> lines = SplitLines(outcome.err);
    ASSERT_EQ(lines.size(), 2u) << outcome.err;
    EXPECT_EQ(lines[0].rfind("odlflt: " + shorter + ": ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("past the last frame"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "odlflt: 1 of 2 files failed");
    EXPECT_EQ(Outputs(), std::vector<std::string>{"long.wav"});
}

// More jobs than the open files allow pipes and workers for (1024 is the most --jobs takes, and
// the usual limit of open files): a worker that cannot be started now starts once another has
// ended, and every file is written.
TEST_F(ToolBatch, MoreJobsThanOpenFilesAllowStillWriteEveryFile)
{
    std::vector<std::string> args = {"run", "graphic"};
    for (int i = 0; i < 60; ++i) {
        args.push_back(folder_.Path("take" + std::to_string(i) + ".wav"));
        ASSERT_TRUE(WriteFixture(args.back(), MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 500)));
    }
    ToolLaunch launch;
    launch.openFiles = 40;
    ToolOutcome outcome = RunTool(Concat(Concat(args, {"--output-dir", out_, "--jobs", "1024"}), kGraphic), launch);
    EXPECT_EQ(outcome.exitStatus, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(Outputs().size(), 60u);
}

TEST_F(ToolBatch, RefusesSameNamedInputsBeforeAnythingRuns)
{
    mkdir(folder_.Path("one").c_str(), 0700);
    mkdir(folder_.Path("two").c_str(), 0700);
    std::string first = folder_.Path("one/take.wav"), second = folder_.Path("two/take.wav");
    ASSERT_TRUE(WriteFixture(first, MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 1000)));
    ASSERT_TRUE(WriteFixture(second, MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 1000)));

    ToolOutcome outcome =
        RunTool(Concat({"run", "graphic", first, folder_.Path("x.wav"), second, "--output-dir", out_}, kGraphic));
    EXPECT_EQ(outcome.exitStatus, 2);
    EXPECT_EQ(SplitLines(outcome.err).size(), 1u) << outcome.err;
    EXPECT_NE(outcome.err.find(first), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find(second), std::string::npos) << outcome.err;
    EXPECT_EQ(access(out_.c_str(), F_OK), -1) << "nothing ran, not even the folder was made";
}

// Where the stop comes from: Ctrl-C at a terminal signals the whole job, `kill` the batch alone; a
// session's end or a service manager sends SIGTERM, to the group or to the batch.
struct StopCase {
    const char* name;
    bool wholeGroup;
    int signal;
};

class ToolBatchStop : public ToolBatch, public testing::WithParamInterface<StopCase> {};

// Whether a process takes SIGINT with a handler of its own, from the kernel's masks of caught and
// blocked signals. (A worker just forked holds the batch's handler, with the signal blocked.)
bool CatchesInterrupt(pid_t process)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    bool caught = false, blocked = false;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) == 0)
            caught = (std::stoull(line.substr(7), nullptr, 16) >> (SIGINT - 1)) & 1;
        if (line.rfind("SigBlk:", 0) == 0)
            blocked = (std::stoull(line.substr(7), nullptr, 16) >> (SIGINT - 1)) & 1;
    }
    return caught && !blocked;
}

// The tool's workers that have reached the process's progress phase, where a stop cancels it.
size_t WorkersInProgress(pid_t tool)
{
    std::ifstream children("/proc/" + std::to_string(tool) + "/task/" + std::to_string(tool) + "/children");
    size_t count = 0;
    for (pid_t child; children >> child;)
        count += CatchesInterrupt(child);
    return count;
}

// Processes of the group that still run (a zombie has ended, it only waits to be reaped).
size_t LiveProcessesIn(pid_t group)
{
    size_t live = 0;
    for (const std::string& entry : FolderEntries("/proc")) {
        if (entry.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat("/proc/" + entry + "/stat");
        std::string line;
        std::getline(stat, line);
        // pid (comm) state ppid pgrp ...: the name may hold spaces, never the last ')'.
        std::istringstream rest(line.substr(line.rfind(')') + 1));
        char state = 0;
        pid_t parent = 0, processGroup = 0;
        if (rest >> state >> parent >> processGroup && processGroup == group && state != 'Z')
            ++live;
    }
    return live;
}

// The fake plug-in's process waits 20 seconds unless cancelled: no worker finishes by itself
// before the stop, and a worker the stop did not reach would write its file.
TEST_P(ToolBatchStop, StopsEveryWorkerAndWritesNothingUnfinished)
{
    std::vector<std::string> args = {"run", "wait"};
    for (int i = 0; i < 6; ++i) {
        args.push_back(folder_.Path("take" + std::to_string(i) + ".wav"));
        ASSERT_TRUE(WriteFixture(args.back(), MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 1000)));
    }
    RunningTool tool(Concat(args, {"--output-dir", out_, "--jobs", "3"}),
                     {std::string("ODLFLT_PLUGIN=") + ODLFLT_FAKE_PLUGIN_PATH});
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    size_t inProgress = 0;
    while ((inProgress = WorkersInProgress(tool.Pid())) < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(inProgress, 3u) << "the workers never all reached their progress phase";
    const pid_t batch = tool.Pid();
    ASSERT_EQ(kill(GetParam().wholeGroup ? -batch : batch, GetParam().signal), 0);
    ToolOutcome outcome = tool.Wait();

    EXPECT_EQ(outcome.exitStatus, 130) << outcome.err;
    EXPECT_EQ(SplitLines(outcome.err),
              std::vector<std::string>{"odlflt: stopped: 0 of 6 files written, the rest left out"});
    EXPECT_EQ(LiveProcessesIn(batch), 0u) << "a worker outlived the batch";
    EXPECT_EQ(Outputs(), std::vector<std::string>{}) << "neither output nor temporary files";
}

INSTANTIATE_TEST_SUITE_P(Stops, ToolBatchStop,
                         testing::Values(StopCase{"CtrlCAtTheTerminal", true, SIGINT},
                                         StopCase{"InterruptOfTheBatch", false, SIGINT},
                                         StopCase{"TerminationOfTheGroup", true, SIGTERM},
                                         StopCase{"TerminationOfTheBatch", false, SIGTERM}),
                         [](const testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// The batch's workers, by their process ids.
std::vector<pid_t> WorkersOf(pid_t batch)
{
    std::ifstream children("/proc/" + std::to_string(batch) + "/task/" + std::to_string(batch) + "/children");
    std::vector<pid_t> workers;
    for (pid_t child; children >> child;)
        workers.push_back(child);
    return workers;
}

struct WriteStopCase {
    const char* name;
    bool killTheWorker;  // SIGKILL the worker (as the OOM killer does); else SIGTERM the batch
};

class ToolBatchWriteStop : public ToolBatch, public testing::WithParamInterface<WriteStopCase> {};

// A worker that writes through a pipe has its temporary file complete and waits for a reader.
// Killed there (the batch knows its temporary file's name), or stopped with its batch, it leaves
// no temporary file behind.
TEST_P(ToolBatchWriteStop, LeavesNoTemporaryFile)
{
    const std::string in = folder_.Path("take.wav"), tmp = folder_.Path("tmp");
    ASSERT_TRUE(WriteFixture(in, MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 2000)));
    ASSERT_EQ(mkdir(out_.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(tmp.c_str(), 0700), 0);
    ASSERT_EQ(mkfifo((out_ + "/take.wav").c_str(), 0600), 0);
    RunningTool tool(Concat({"run", "graphic", in, "--output-dir", out_}, kGraphic), {"TMPDIR=" + tmp});
    const pid_t batch = tool.Pid();
    pid_t worker = -1;
    ASSERT_TRUE(WaitFor([&] {
        const std::vector<pid_t> workers = WorkersOf(batch);
        worker = workers.empty() ? -1 : workers[0];
        return worker > 0 && WaitingIn(worker) == "wait_for_partner";
    }));
    EXPECT_EQ(FolderEntries(tmp).size(), 1u) << "the temporary file waits to be copied";
    ASSERT_EQ(GetParam().killTheWorker ? kill(worker, SIGKILL) : kill(batch, SIGTERM), 0);
    ToolOutcome outcome = tool.Wait();
    if (GetParam().killTheWorker) {
        EXPECT_EQ(outcome.exitStatus, 1);
        EXPECT_NE(outcome.err.find("the worker ended by signal Killed"), std::string::npos) << outcome.err;
    } else {
        EXPECT_EQ(outcome.exitStatus, 130) << outcome.err;
    }
    EXPECT_EQ(FolderEntries(tmp), std::vector<std::string>{});
    EXPECT_EQ(Outputs(), std::vector<std::string>{"take.wav"}) << "only the pipe";
}

INSTANTIATE_TEST_SUITE_P(Stops, ToolBatchWriteStop,
                         testing::Values(WriteStopCase{"WorkerKilled", true}, WriteStopCase{"BatchTerminated", false}),
                         [](const testing::TestParamInfo<WriteStopCase>& info) {
                             return std::string(info.param.name);
                         });

// A stop that comes once every file has its outcome (here while the batch tells the last
// failure, held by a full pipe on its standard error) changes none: the batch ends as it would
// have, says so, and is not ended by the signal.
TEST_F(ToolBatch, AStopAsTheBatchEndsKeepsItsOutcome)
{
    const std::string good = folder_.Path("good.wav"), bad = folder_.Path("bad.wav");
    ASSERT_TRUE(WriteFixture(good, MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 2000)));
    WriteWholeFile(bad, "not a sound\n");
    int ends[2];
    const size_t capacity = MakeFullPipe(ends);
    ASSERT_GT(capacity, 0u);
    ToolLaunch launch;
    launch.standardError = ends[1];
    std::string said;
    launch.whileRunning = [&](pid_t batch) {
        close(ends[1]);
        EXPECT_TRUE(WaitFor([&] { return IsWritingToAFullPipe(batch); }));
        kill(batch, SIGINT);
        char bytes[4096];
        for (ssize_t got; (got = read(ends[0], bytes, sizeof bytes)) > 0;)
            said.append(bytes, static_cast<size_t>(got));
    };
    ToolOutcome outcome =
        RunTool(Concat({"run", "graphic", good, bad, "--output-dir", out_, "--jobs", "1"}, kGraphic), launch);
    close(ends[0]);
    EXPECT_EQ(outcome.signal, 0);
    EXPECT_EQ(outcome.exitStatus, 1) << said;
    const std::vector<std::string> lines = SplitLines(said.substr(capacity));
    ASSERT_EQ(lines.size(), 3u) << said.substr(capacity);
    EXPECT_EQ(lines[0].rfind("odlflt: " + bad + ": ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "odlflt: 1 of 2 files failed");
    EXPECT_EQ(lines[2], "odlflt: note: stopped once every file was done: 1 of 2 written, and kept");
    EXPECT_EQ(Outputs(), std::vector<std::string>{"good.wav"});
}

}  // namespace
