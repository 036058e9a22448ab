// The plug-ins under valgrind in a host that loads the bundle, runs it, changes a setting during
// the run and unloads the bundle again (ffmpeg's lv2 filter): no invalid access and no lost
// block is ours. The host's own findings are its maker's, not counted here.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "host_runs.h"
#include "scratch_folder.h"
#include "tool_process.h"

namespace {

// valgrind's records (each a paragraph of its log) that name one of our libraries.
std::vector<std::string> OurRecords(const std::string& logPath)
{
    std::ifstream log(logPath);
    std::vector<std::string> ours;
    std::string line, record;
    const auto finish = [&] {
        const bool finding = record.find("definitely lost") != std::string::npos ||
                             record.find("Invalid ") != std::string::npos ||
                             record.find("uninitialised") != std::string::npos;
        const bool inOurCode = record.find("odlflt") != std::string::npos || record.find("libodl") != std::string::npos;
        if (finding && inOurCode)
            ours.push_back(record);
        record.clear();
    };
    while (std::getline(log, line)) {
        const size_t text = line.find("== ");
        const std::string body = text == std::string::npos ? line : line.substr(text + 3);
        if (body.empty())
            finish();
        else
            record += body + "\n";
    }
    finish();
    return ours;
}

TEST(HostMemory, FfmpegRunsAndUnloadsThePluginsCleanly)
{
    const std::string valgrind = FindProgram("valgrind"), ffmpeg = FindProgram("ffmpeg");
    if (valgrind.empty() || ffmpeg.empty())
        GTEST_SKIP() << "valgrind and ffmpeg are not both installed";
    if (*ODL_HOST_PRELOAD)
        GTEST_SKIP() << "the sanitizers' runtime and valgrind do not share a process";
    setenv("LV2_PATH", ODL_LV2_PATH, 1);
    ScratchFolder folder;
    const SoundSamples sound = StereoNoise(13230, 8000, 5);
    const std::string in = folder.Path("in.wav");
    ASSERT_TRUE(WriteSound(in, sound, SF_FORMAT_PCM_16));
    const struct {
        EqProcess process;
        std::string controls, change;
    } runs[] = {{EqProcess::Parametric, "style=0|f1=60|f2=100|precision=1", "f2 150"},
                {EqProcess::Graphic, "band6=6", "band6 -12"},
                {EqProcess::Paragraphic, "band1_gain=6|lowshelf=1", "band1_gain -12"}};
    std::vector<std::string> problems(std::size(runs));
    RunInParallel(std::size(runs), [&](size_t k) {
        std::string escaped;
        for (char c : EqPluginUri({runs[k].process, 2}))
            escaped += c == ':' ? std::string("\\\\:") : std::string(1, c);
        const std::string log = folder.Path("valgrind" + std::to_string(k) + ".log");
        const std::string filter =
            "asendcmd=c='0.1 lv2 " + runs[k].change + "',lv2=p=" + escaped + ":c=" + runs[k].controls;
        const ToolOutcome outcome =
            RunProgram(valgrind, {"--leak-check=full", "--keep-debuginfo=yes", "--log-file=" + log, ffmpeg, "-nostdin",
                                  "-loglevel", "error", "-y", "-i", in, "-af", filter, "-c:a", "pcm_f32le",
                                  folder.Path("out" + std::to_string(k) + ".wav")});
        std::ostringstream report;
        if (outcome.exitStatus != 0)
            report << "ffmpeg under valgrind failed (" << outcome.exitStatus << "): " << outcome.err;
        for (const std::string& record : OurRecords(log))
            report << "\n" << record;
        problems[k] = report.str();
    });
    for (size_t k = 0; k < std::size(runs); ++k)
        EXPECT_EQ(problems[k], "") << EqPluginUri({runs[k].process, 2});
}

}  // namespace
