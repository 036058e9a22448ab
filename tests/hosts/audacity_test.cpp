// The LV2 plug-ins in Audacity, driven through its script pipe (the module mod-script-pipe) in
// Xvfb: a built-in preset applied to a recording and exported as 16-bit WAV is within 1 of
// `odlflt run` of the same preset in every sample. Audacity takes no control values from a
// script for these plug-ins, so presets are the way in, and it runs them at float precision.
//
// Audacity 3.2 compensates no LV2 latency: it asks for it once per track, after the first block,
// but reads a value of its own that the plug-in never writes, for it connects the latency port
// first to that value and then again, with every control port, to the effect's settings. So the
// output of the FFT blocks comes their taps - 1 frames late, and the direct-form Parametric EQ
// (under 128 taps) on time, whatever latency the plug-in reports; and as nothing is flushed, the
// export is as long as the selection and ends that many frames short of the filtered sound.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <math.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "host_runs.h"
#include "interactive_program.h"
#include "scratch_folder.h"
#include "tool_process.h"

namespace {

const char kScriptModule[] = "/usr/lib/audacity/modules/mod-script-pipe.so";

// The pipe's two ends are named by the user alone, so one Audacity at a time may hold them.
std::string PipePath(const char* direction)
{
    return "/tmp/audacity_script_pipe." + std::string(direction) + "." + std::to_string(getuid());
}

// A configuration that opens no first-start dialog, runs the script module when `scripting`
// (it is enabled only for the file it was enabled for, by its modification time), exports
// without dither and keeps Audacity's temporary projects in `folder`.
std::string Configuration(const std::string& folder, bool scripting)
{
    struct stat info {};
    stat(kScriptModule, &info);
    char moduleTime[32];
    tm local;
    strftime(moduleTime, sizeof moduleTime, "%Y-%m-%dT%H:%M:%S", localtime_r(&info.st_mtime, &local));
    return std::string("PrefsVersion=1.1.1r1\n[Version]\nMajor=3\nMinor=2\nMicro=4\n") +
           "[GUI]\nShowSplashScreen=0\n[Module]\nmod-script-pipe=" + (scripting ? "1" : "0") +
           "\n[ModulePath]\nmod-script-pipe=" + kScriptModule + "\n[ModuleDateTime]\nmod-script-pipe=" + moduleTime +
           "\n[Quality]\nDitherAlgorithmChoice=None\nHQDitherAlgorithmChoice=None\n[Directories]\nTempDir=" + folder +
           "/temp\n";
}

// Audacity in a display of its own, with a home of its own, its standard output drained as it
// waits.
class Audacity {
public:
    Audacity(const std::string& program, const std::string& home, const std::string& configuration)
    {
        const std::string settings = home + "/.config/audacity";
        RunProgram("/bin/mkdir", {"-p", settings, home + "/temp"});
        WriteWholeFile(settings + "/audacity.cfg", configuration);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        process_ =
            std::make_unique<InteractiveProgram>(FindProgram("xvfb-run"), std::vector<std::string>{"-a", program});
    }
    ~Audacity()
    {
        if (to_ >= 0)
            close(to_);
        if (from_ >= 0)
            close(from_);
    }

    // Waits up to `seconds` for `ready` to hold.
    template <typename Condition>
    bool Await(Condition ready, double seconds)
    {
        for (const double end = MonotonicSeconds() + seconds; MonotonicSeconds() < end;) {
            if (ready())
                return true;
            process_->WaitFor("\x01", process_->output.size(), 0.05);
        }
        return false;
    }

    // Opens the script pipe once the module reads it (an end for writing opens without waiting
    // only while a reader is there); the module makes both pipes anew before it reads, and then
    // opens its answers' end.
    bool Connect(double seconds)
    {
        if (!Await([&] { return (to_ = open(PipePath("to").c_str(), O_WRONLY | O_NONBLOCK)) >= 0; }, seconds))
            return false;
        from_ = open(PipePath("from").c_str(), O_RDONLY | O_NONBLOCK);
        if (from_ < 0)
            return false;
        // The first command the module takes gets a bare line end for its answer: a question is
        // asked until it gets a whole answer.
        for (const double end = MonotonicSeconds() + seconds; MonotonicSeconds() < end;)
            if (Command("Help: Command=Help", 2.0).find("BatchCommand finished: OK") != std::string::npos)
                return true;
        return false;
    }

    // Sends one command and reads its answer, up to Audacity's closing "BatchCommand finished"
    // line and the blank line after it.
    std::string Command(const std::string& command, double seconds = 30.0)
    {
        const std::string line = command + "\n";
        if (write(to_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return "(the command could not be sent)";
        std::string answer;
        const auto finished = [&] {
            char buffer[4096];
            for (ssize_t got; (got = read(from_, buffer, sizeof buffer)) > 0;)
                answer.append(buffer, static_cast<size_t>(got));
            const size_t at = answer.find("BatchCommand finished");
            return at != std::string::npos && answer.find("\n\n", at) != std::string::npos;
        };
        if (!Await(finished, seconds))
            answer += "(no answer in time)";
        return answer;
    }

    const std::string& Output() const { return process_->output; }

    // Whether a process of this Audacity's group runs with `argument` on its command line.
    bool Runs(const std::string& argument) const
    {
        for (const std::string& entry : FolderEntries("/proc")) {
            if (entry.find_first_not_of("0123456789") != std::string::npos)
                continue;
            const std::string stat = ReadWholeFile("/proc/" + entry + "/stat");
            const size_t name = stat.rfind(')');
            int state = 0, parent = 0, group = 0;
            if (name == std::string::npos ||
                sscanf(stat.c_str() + name + 1, " %c %d %d", reinterpret_cast<char*>(&state), &parent, &group) != 3 ||
                group != process_->Pid())
                continue;
            std::string line = ReadWholeFile("/proc/" + entry + "/cmdline");
            std::replace(line.begin(), line.end(), '\0', ' ');
            if (line.find(argument) != std::string::npos)
                return true;
        }
        return false;
    }

private:
    std::unique_ptr<InteractiveProgram> process_;
    int to_ = -1, from_ = -1;
};

bool Succeeded(const std::string& answer)
{
    return answer.find("BatchCommand finished: OK") != std::string::npos;
}

// Holds the script pipe's names for this test, waiting for another run's Audacity to let them
// go: a run of this suite holds them for a minute or so, twice that on a busy machine.
constexpr double kPipeWaitSeconds = 180.0;
class PipeLock {
public:
    PipeLock() : fd_(open((PipePath("lock")).c_str(), O_RDWR | O_CREAT, 0600)) {}
    ~PipeLock() { close(fd_); }
    bool Acquire()
    {
        if (flock(fd_, LOCK_EX | LOCK_NB) == 0)
            return true;
        // Said, so that a run stopped by its time limit shows where the time went.
        std::cout << "waiting for another run's Audacity to let go of the script pipe\n" << std::flush;
        for (const double end = MonotonicSeconds() + kPipeWaitSeconds; MonotonicSeconds() < end; poll(nullptr, 0, 50))
            if (flock(fd_, LOCK_EX | LOCK_NB) == 0)
                return true;
        return false;
    }

private:
    int fd_;
};

// The recordings: speech from espeak-ng over the sample sound's music, a second of 16-bit sound
// at each rate, mono and stereo.
struct Recording {
    int32_t rate;
    int32_t channels;
    std::string path;
};

std::string MakeRecordings(const ScratchFolder& folder, std::vector<Recording>& recordings)
{
    const std::string sox = FindProgram("sox"), espeak = FindProgram("espeak-ng");
    if (sox.empty() || espeak.empty())
        return "sox and espeak-ng make the recording: install them";
    const std::string speech = folder.Path("speech.wav"), music = folder.Path("music.wav");
    std::vector<std::vector<std::string>> steps = {
        {espeak, "-w", speech, "Seven quick frogs jumped over the lazy old dog in June."},
        {std::string(ODL_BIN_DIR) + "/make_sample_sound", music, "1.2"}};
    for (const int32_t rate : {44100, 48000}) {
        for (const int32_t channels : {1, 2}) {
            const std::string stem = std::to_string(rate) + "_" + std::to_string(channels);
            const std::string speechAt = folder.Path("speech" + stem + ".wav"),
                              musicAt = folder.Path("music" + stem + ".wav");
            recordings.push_back({rate, channels, folder.Path("recording" + stem + ".wav")});
            for (const std::string* part : {&speech, &music})
                steps.push_back({sox, *part, "-r", std::to_string(rate), "-c", std::to_string(channels),
                                 part == &speech ? speechAt : musicAt, "trim", "0", "1"});
            steps.push_back(
                {sox, "-D", "-m", "-v", "0.7", speechAt, "-v", "0.6", musicAt, "-b", "16", recordings.back().path});
        }
    }
    for (const std::vector<std::string>& step : steps) {
        const ToolOutcome outcome = RunProgram(step[0], {step.begin() + 1, step.end()});
        if (outcome.exitStatus != 0)
            return step[0] + " failed: " + outcome.err;
    }
    return "";
}

// One plug-in set as one preset over one recording, and what `odlflt run` made of it.
struct AudacityCase {
    EqPluginKind kind;
    size_t row;  // the preset's row in its process's table (from 1)
    const Recording* recording;
    SoundSamples reference;
    // Audacity's output is the reference this many frames later: the FFT blocks' delay, which it
    // does not compensate.
    int32_t blockDelay = 0;

    std::string Name() const
    {
        return EqPluginName(kind) + " \"" + EqProcessViewOf(kind.process).presets[row - 1].name + "\" at " +
               std::to_string(recording->rate) + " Hz";
    }
};

// The reference of a case and its delay: the FFT path's taps - 1 for 128 taps and more.
std::string MakeReference(AudacityCase& c, const std::string& path)
{
    const std::string& process = EqProcessViewOf(c.kind.process).id;
    const std::string row = std::to_string(c.row);
    const ToolOutcome run = RunTool({"run", process, c.recording->path, "-o", path, "--preset", row, "--quiet"});
    if (run.exitStatus != 0)
        return "odlflt run " + process + " --preset " + row + " failed: " + run.err;
    c.reference = ReadSound(path);
    if (c.kind.process == EqProcess::Paragraphic)
        return "";
    std::string failure;
    const int32_t count = PresetTapCount(c.kind.process, c.row, c.recording->rate, c.recording->channels, failure);
    c.blockDelay = count >= kFirstBlockTapCount ? count - 1 : 0;
    return failure;
}

// Where Audacity's export is not the reference moved `shift` frames later, by more than 1 on the
// 16-bit scale: silence before the shift, the reference after it. The export is as long as the
// selection, so the reference's last `shift` frames have no counterpart in it.
std::string Differences(const SoundSamples& output, const SoundSamples& reference, int32_t shift)
{
    if (output.rate != reference.rate || output.channels.size() != reference.channels.size() ||
        output.Frames() != reference.Frames())
        return "the export has " + std::to_string(output.channels.size()) + " channels and " +
               std::to_string(output.Frames()) + " frames at " + std::to_string(output.rate) + " Hz for " +
               std::to_string(reference.Frames()) + " at " + std::to_string(reference.rate);
    int32_t wrong = 0;
    std::string first;
    for (size_t c = 0; c < output.channels.size(); ++c) {
        for (size_t t = 0; t < output.Frames(); ++t) {
            const int64_t from = static_cast<int64_t>(t) - shift;
            const double expected = from < 0 ? 0.0 : reference.channels[c][static_cast<size_t>(from)];
            if (fabs(output.channels[c][t] - expected) > 1.0 && ++wrong <= 3)
                first += " channel " + std::to_string(c) + " frame " + std::to_string(t) + ": " +
                         std::to_string(output.channels[c][t]) + " for " + std::to_string(expected) + ";";
        }
    }
    return wrong == 0 ? "" : std::to_string(wrong) + " samples differ by more than 1:" + first;
}

// Every built-in preset of every process, mono and stereo, at both rates.
std::vector<AudacityCase> Cases(const std::vector<Recording>& recordings)
{
    std::vector<AudacityCase> cases;
    for (const Recording& recording : recordings)
        for (const EqProcess process : {EqProcess::Parametric, EqProcess::Graphic, EqProcess::Paragraphic})
            for (size_t row = 1; row <= EqProcessViewOf(process).presets.size(); ++row)
                cases.push_back({{process, recording.channels}, row, &recording, {}});
    return cases;
}

TEST(Audacity, AppliesEachPresetWithinOneOfTheProcess)
{
    const std::string audacity = FindProgram("audacity");
    if (audacity.empty() || FindProgram("xvfb-run").empty())
        GTEST_SKIP() << "audacity and xvfb-run (xvfb) are not installed";
    ASSERT_EQ(access(kScriptModule, R_OK), 0) << "Audacity's script module is missing";
    ScratchFolder folder;
    setenv("LV2_PATH", ODL_LV2_PATH, 1);
    unsetenv("LD_PRELOAD");

    std::vector<Recording> recordings;
    ASSERT_EQ(MakeRecordings(folder, recordings), "");
    std::vector<AudacityCase> cases = Cases(recordings);
    std::vector<std::string> failures(cases.size());
    RunInParallel(cases.size(), [&](size_t i) {
        failures[i] = MakeReference(cases[i], folder.Path("reference" + std::to_string(i) + ".wav"));
    });
    for (const std::string& failure : failures)
        ASSERT_EQ(failure, "");

    PipeLock lock;
    ASSERT_TRUE(lock.Acquire()) << "another Audacity held the script pipe for " << kPipeWaitSeconds << " s";
    // A first start finds the plug-ins in a child process (`audacity --host PORT`) that starts
    // the script module too and takes over its pipe: it runs without the module, and ends once
    // the six plug-ins are in its registry and the child is gone.
    const std::string home = folder.Path("home");
    {
        Audacity scan(audacity, home, Configuration(home, false));
        const auto registered = [&] {
            const std::string registry = ReadWholeFile(home + "/.config/audacity/pluginregistry.cfg");
            size_t count = 0;
            for (size_t at = 0; (at = registry.find("Path=urn:odlflt:lv2:", at)) != std::string::npos; ++at)
                ++count;
            return count == kEqPluginCount && !scan.Runs("--host");
        };
        ASSERT_TRUE(scan.Await(registered, 30.0)) << "Audacity did not register the plug-ins: " << scan.Output();
    }
    RunProgram("/bin/rm", {"-rf", home + "/temp"});
    Audacity host(audacity, home, Configuration(home, true));
    ASSERT_TRUE(host.Connect(30.0)) << "the script pipe did not open: " << host.Output();

    for (size_t i = 0; i < cases.size(); ++i) {
        const AudacityCase& c = cases[i];
        std::string command = EqPluginName(c.kind);
        command.erase(std::remove(command.begin(), command.end(), ' '), command.end());
        const std::string out = folder.Path("audacity" + std::to_string(i) + ".wav");
        for (const std::string& step :
             {std::string("RemoveTracks:"), "Import2: Filename=\"" + c.recording->path + "\"",
              std::string("SelectAll:"),
              command + ": Use_Preset=\"Factory Preset:" + EqProcessViewOf(c.kind.process).presets[c.row - 1].name +
                  "\"",
              "Export2: Filename=\"" + out + "\" NumChannels=" + std::to_string(c.recording->channels)}) {
            const std::string answer = host.Command(step);
            ASSERT_TRUE(Succeeded(answer)) << step << ": " << answer;
        }
        EXPECT_EQ(Differences(ReadSound(out), c.reference, c.blockDelay), "") << c.Name();
    }
    host.Command("Exit:", 10.0);
}

}  // namespace
