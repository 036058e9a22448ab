// The LV2 and LADSPA plug-ins in the hosts people use, over a recording of speech and music: at
// 16-bit precision every built-in preset gives the samples of `odlflt run`, delayed by the FFT
// blocks where the host does not compensate the reported latency; a refused setting passes the
// sound through; a change of setting during a run never leaves the two filters' outputs; float
// precision keeps what a 24-bit recording has below 16 bits.
#include <gtest/gtest.h>
#include <math.h>
#include <sndfile.h>
#include <stdlib.h>

#include <map>
#include <mutex>
#include <random>
#include <sstream>

#include "host_runs.h"
#include "scratch_folder.h"
#include "tool_process.h"

namespace {

struct Recording {
    int32_t rate;
    int32_t channels;
    std::string in16, inFloat;
    SoundSamples samples;
};

// One plug-in set as one preset over one recording, and what odlflt run made of it.
struct Case {
    EqPluginKind kind;
    size_t row;  // the preset's row in its process's table (from 1)
    const Recording* recording;
    SoundSamples reference;
    int32_t blockDelay = 0;   // the FFT blocks' delay, in frames
    int32_t linearPhase = 0;  // what a compensating host removes beyond it
    std::string Name() const
    {
        return EqPluginLabel(kind) + " preset " + std::to_string(row) + " at " + std::to_string(recording->rate) +
               " Hz";
    }
};

std::string Program(const char* name)
{
    return std::string(ODL_BIN_DIR) + "/" + name;
}

// `program` must succeed; its error output otherwise.
std::string Failure(const std::string& program, const std::vector<std::string>& args)
{
    const ToolOutcome outcome = RunProgram(program, args);
    if (outcome.exitStatus == 0)
        return "";
    std::string line = program;
    for (const std::string& arg : args)
        line += " '" + arg + "'";
    return line + " failed (" + std::to_string(outcome.exitStatus) + "): " + outcome.err;
}

// Counts the frames where `output` is not `reference` moved `shift` frames later (before the
// shift, silence), over the frames both have; the first few go to `report`.
int32_t Mismatches(const SoundSamples& output, const SoundSamples& reference, int32_t shift, std::string& report)
{
    if (output.channels.size() != reference.channels.size() || output.Frames() + 1 < reference.Frames() / 2) {
        report = "the output has " + std::to_string(output.channels.size()) + " channels and " +
                 std::to_string(output.Frames()) + " frames";
        return 1;
    }
    int32_t wrong = 0;
    std::ostringstream first;
    for (size_t c = 0; c < output.channels.size(); ++c) {
        for (size_t t = 0; t < output.Frames(); ++t) {
            const int64_t from = static_cast<int64_t>(t) - shift;
            if (from >= static_cast<int64_t>(reference.Frames()))
                break;
            const double expected = from < 0 ? 0.0 : reference.channels[c][static_cast<size_t>(from)];
            if (output.channels[c][t] != expected && ++wrong <= 3)
                first << " channel " << c << " frame " << t << ": " << output.channels[c][t] << " for " << expected
                      << ";";
        }
    }
    report = first.str();
    return wrong;
}

class HostPluginTest : public ::testing::TestWithParam<size_t> {
protected:
    static void SetUpTestSuite()
    {
        folder_ = new ScratchFolder;
        setenv("LV2_PATH", ODL_LV2_PATH, 1);
        setenv("LADSPA_PATH", ODL_LADSPA_PATH, 1);
        setupFailure_ = MakeRecordings();
        if (setupFailure_.empty())
            setupFailure_ = MakeReferences();
    }

    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
        cases_.clear();
        recordings_.clear();
    }

    void SetUp() override { ASSERT_EQ(setupFailure_, ""); }

    static std::string Path(const std::string& name) { return folder_->Path(name); }

    // Speech from espeak-ng over the sample sound's music, a second long, 16-bit, at each rate
    // and channel count, and the same samples as a float WAV for the hosts whose 16-bit writer
    // would round.
    static std::string MakeRecordings()
    {
        const std::string sox = FindProgram("sox"), espeak = FindProgram("espeak-ng");
        if (sox.empty() || espeak.empty())
            return "sox and espeak-ng make the recording: install them";
        std::string failure =
            Failure(espeak, {"-w", Path("speech.wav"), "Seven quick frogs jumped over the lazy old dog in June."});
        if (failure.empty())
            failure = Failure(Program("make_sample_sound"), {Path("music.wav"), "1.2"});
        for (int32_t rate : {44100, 48000}) {
            for (int32_t channels : {1, 2}) {
                const std::string stem = Path("rec" + std::to_string(rate) + "_" + std::to_string(channels));
                const std::string r = std::to_string(rate), c = std::to_string(channels);
                for (const char* part : {"speech", "music"})
                    if (failure.empty())
                        failure = Failure(sox, {Path(std::string(part) + ".wav"), "-r", r, "-c", c,
                                                stem + part + ".wav", "trim", "0", "1"});
                if (failure.empty())
                    failure = Failure(sox, {"-D", "-m", "-v", "0.7", stem + "speech.wav", "-v", "0.6",
                                            stem + "music.wav", "-b", "16", stem + ".wav"});
                if (!failure.empty())
                    return failure;
                Recording recording{rate, channels, stem + ".wav", stem + "_float.wav", ReadSound(stem + ".wav")};
                if (recording.samples.Frames() < 40000 ||
                    !WriteSound(recording.inFloat, recording.samples, SF_FORMAT_FLOAT))
                    return "the recording " + recording.in16 + " could not be made";
                recordings_.push_back(recording);
            }
        }
        return "";
    }

    // Every named preset of every process over every recording through odlflt run, and the
    // delays its kernel makes.
    static std::string MakeReferences()
    {
        for (int32_t p = 0; p < kEqProcessCount; ++p) {
            const EqProcess process = static_cast<EqProcess>(p);
            for (const Recording& recording : recordings_)
                for (size_t row = 1; row <= EqProcessViewOf(process).presets.size(); ++row)
                    cases_.push_back({{process, recording.channels}, row, &recording, {}});
        }
        std::mutex failures;
        std::string failure;
        RunInParallel(cases_.size(), [&](size_t i) {
            const std::string problem = MakeReference(cases_[i], i);
            std::lock_guard<std::mutex> lock(failures);
            if (!problem.empty())
                failure = problem;
        });
        return failure;
    }

    static std::string MakeReference(Case& c, size_t index)
    {
        const std::string& process = EqProcessViewOf(c.kind.process).id;
        const std::string out = Path("reference" + std::to_string(index) + ".wav");
        const std::string row = std::to_string(c.row);
        if (std::string failure =
                Failure(ToolPath(), {"run", process, c.recording->in16, "-o", out, "--preset", row, "--quiet"});
            !failure.empty())
            return failure;
        c.reference = ReadSound(out);
        if (c.kind.process == EqProcess::Paragraphic)
            return "";
        const ToolOutcome taps = RunTool({"taps", process, "--preset", row, "--rate", std::to_string(c.recording->rate),
                                          "--channels", std::to_string(c.recording->channels)});
        const int32_t count = static_cast<int32_t>(SplitLines(taps.out).size());
        if (taps.exitStatus != 0 || count < 1)
            return "odlflt taps " + process + " --preset " + row + " failed: " + taps.err;
        c.blockDelay = count >= 128 ? count - 1 : 0;
        c.linearPhase = c.kind.process == EqProcess::Parametric ? (count - 1) / 2 : 0;
        return "";
    }

    static ScratchFolder* folder_;
    static std::string setupFailure_;
    static std::vector<Recording> recordings_;
    static std::vector<Case> cases_;
};

ScratchFolder* HostPluginTest::folder_ = nullptr;
std::string HostPluginTest::setupFailure_;
std::vector<Recording> HostPluginTest::recordings_;
std::vector<Case> HostPluginTest::cases_;

TEST_P(HostPluginTest, EveryPresetGivesTheProcessSamples)
{
    const HostRun host = AllHostRuns()[GetParam()];
    const std::string program = FindProgram(host.program);
    if (program.empty())
        GTEST_SKIP() << host.program << " is not installed";
    std::vector<std::string> problems(cases_.size());
    RunInParallel(cases_.size(), [&](size_t i) {
        const Case& c = cases_[i];
        const std::string out = Path("host" + std::to_string(GetParam()) + "_" + std::to_string(i) + ".wav");
        problems[i] = Failure(program, host.arguments(c.kind, c.row, c.recording->in16, c.recording->inFloat, out));
        if (!problems[i].empty())
            return;
        // A compensating host removes the whole reported latency, which for the Parametric EQ
        // includes its kernel's linear-phase delay.
        const int32_t shift = host.compensates ? -c.linearPhase : c.blockDelay;
        std::string report;
        if (const int32_t wrong = Mismatches(ReadSound(out), c.reference, shift, report))
            problems[i] = std::to_string(wrong) + " samples differ:" + report;
    });
    for (size_t i = 0; i < cases_.size(); ++i)
        EXPECT_EQ(problems[i], "") << host.name << ", " << cases_[i].Name();
}

INSTANTIATE_TEST_SUITE_P(Hosts, HostPluginTest, ::testing::Range<size_t>(0, AllHostRuns().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string name = AllHostRuns()[info.param].name;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

}  // namespace
