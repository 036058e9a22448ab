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
    setenv("LADSPA_PATH", ODL_LADSPA_PATH, 1);
    ScratchFolder folder;
    const SoundSamples sound = StereoNoise(13230, 8000, 5);
    const std::string in = folder.Path("in.wav");
    ASSERT_TRUE(WriteSound(in, sound, SF_FORMAT_PCM_16));
    // Each EQ through the lv2 filter, and the Graphic one through the ladspa filter too, each with
    // a setting changed during the run.
    const struct {
        EqProcess process;
        bool ladspa;
        std::string controls, change;
    } runs[] = {{EqProcess::Parametric, false, "style=0|f1=60|f2=100|precision=1", "f2 150"},
                {EqProcess::Graphic, false, "band6=6", "band6 -12"},
                {EqProcess::Paragraphic, false, "band1_gain=6|lowshelf=1", "band1_gain -12"},
                {EqProcess::Graphic, true, "c5=6|c11=1", "c5 -12"}};
    std::vector<std::string> problems(std::size(runs));
    RunInParallel(std::size(runs), [&](size_t k) {
        const EqPluginKind kind{runs[k].process, 2};
        std::string escaped;
        for (char c : EqPluginUri(kind))
            escaped += c == ':' ? std::string("\\\\:") : std::string(1, c);
        const std::string log = folder.Path("valgrind" + std::to_string(k) + ".log");
        const std::string filter =
            runs[k].ladspa
                ? "asendcmd=c='0.1 ladspa " + runs[k].change + "',ladspa=file=odlflt:plugin=" + EqPluginLabel(kind) +
                      ":latency=1:controls=" + runs[k].controls
                : "asendcmd=c='0.1 lv2 " + runs[k].change + "',lv2=p=" + escaped + ":c=" + runs[k].controls;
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
        EXPECT_EQ(problems[k], "") << EqPluginLabel({runs[k].process, 2}) << (runs[k].ladspa ? " (LADSPA)" : " (LV2)");
}

}  // namespace
