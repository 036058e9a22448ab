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

#include "drawn_settings.h"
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

// One plug-in with one set of settings (a built-in preset, or settings no preset holds) over one
// recording, and what odlflt run made of it.
struct Case {
    EqPluginKind kind;
    std::string label;                      // "preset 3", or what the drawn settings are
    std::vector<std::string> toolSettings;  // the same settings as odlflt's options
    HostSettings hostSettings;
    const Recording* recording;
    SoundSamples reference;
    int32_t blockDelay = 0;   // the FFT blocks' delay, in frames
    int32_t linearPhase = 0;  // what a compensating host removes beyond it
    std::string Name() const
    {
        return EqPluginLabel(kind) + " " + label + " at " + std::to_string(recording->rate) + " Hz";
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

// The recordings every host test is fed, made once for a suite.
class HostTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = new ScratchFolder;
        setenv("LV2_PATH", ODL_LV2_PATH, 1);
        setenv("LADSPA_PATH", ODL_LADSPA_PATH, 1);
        unsetenv("LD_PRELOAD");
        setupFailure_ = MakeRecordings();
        // An instrumented plug-in needs the sanitizers' runtime in its host (the programs that
        // make the recording run without: espeak-ng hangs with it); the hosts' own leaks are not
        // the plug-in's.
        if (*ODL_HOST_PRELOAD) {
            setenv("LD_PRELOAD", ODL_HOST_PRELOAD, 1);
            setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        }
    }

    static void TearDownTestSuite()
    {
        unsetenv("LD_PRELOAD");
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

    // Every named preset of every process, and the drawn settings, over every recording through
    // odlflt run, and the delays its kernel makes.
    static std::string MakeReferences()
    {
        for (int32_t p = 0; p < kEqProcessCount; ++p) {
            const EqProcess process = static_cast<EqProcess>(p);
            for (const Recording& recording : recordings_) {
                const EqPluginKind kind{process, recording.channels};
                for (size_t row = 1; row <= EqProcessViewOf(process).presets.size(); ++row)
                    cases_.push_back({kind,
                                      "preset " + std::to_string(row),
                                      {"--preset", std::to_string(row)},
                                      PresetSettings(kind, row),
                                      &recording,
                                      {}});
                for (const DrawnSettings& drawn : DrawnSettingsOf(process)) {
                    HostSettings settings{"", PortSettings(drawn)};
                    settings.controls.emplace_back("precision", "1");
                    cases_.push_back({kind, drawn.label, ToolSettings(drawn), settings, &recording, {}});
                }
            }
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
        std::vector<std::string> run = {"run", process, c.recording->in16, "-o", out, "--quiet"};
        run.insert(run.end(), c.toolSettings.begin(), c.toolSettings.end());
        const ToolOutcome outcome = RunTool(run);
        if (outcome.exitStatus != 0)
            return Refused(c, outcome);
        c.reference = ReadSound(out);
        if (c.kind.process == EqProcess::Paragraphic)
            return "";
        std::vector<std::string> taps = {"taps",       process,
                                         "--rate",     std::to_string(c.recording->rate),
                                         "--channels", std::to_string(c.recording->channels)};
        taps.insert(taps.end(), c.toolSettings.begin(), c.toolSettings.end());
        const ToolOutcome kernel = RunTool(taps);
        const int32_t count = static_cast<int32_t>(SplitLines(kernel.out).size());
        if (kernel.exitStatus != 0 || count < 1)
            return "odlflt taps " + process + " " + c.label + " failed: " + kernel.err;
        c.blockDelay = count >= 128 ? count - 1 : 0;
        c.linearPhase = c.kind.process == EqProcess::Parametric ? (count - 1) / 2 : 0;
        return "";
    }

    // A run the process refused (the design says so too) leaves the recording as it was: that is
    // what the plug-in passes through, with no delay.
    static std::string Refused(Case& c, const ToolOutcome& run)
    {
        std::vector<std::string> taps = {"taps", EqProcessViewOf(c.kind.process).id, "--rate",
                                         std::to_string(c.recording->rate)};
        taps.insert(taps.end(), c.toolSettings.begin(), c.toolSettings.end());
        const ToolOutcome kernel = RunTool(taps);
        if (c.kind.process == EqProcess::Paragraphic || kernel.err.find("refused (code") == std::string::npos)
            return "odlflt run " + c.Name() + " failed: " + run.err;
        c.reference = c.recording->samples;
        return "";
    }

    static const Recording& StereoAt44100() { return recordings_[1]; }

    static ScratchFolder* folder_;
    static std::string setupFailure_;
    static std::vector<Recording> recordings_;
    static std::vector<Case> cases_;
};

ScratchFolder* HostTest::folder_ = nullptr;
std::string HostTest::setupFailure_;
std::vector<Recording> HostTest::recordings_;
std::vector<Case> HostTest::cases_;

// Every preset through one host, against the process's own run of it.
class HostPluginTest : public HostTest, public ::testing::WithParamInterface<size_t> {
protected:
    static void SetUpTestSuite()
    {
        HostTest::SetUpTestSuite();
        if (setupFailure_.empty())
            setupFailure_ = MakeReferences();
    }
};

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
        problems[i] =
            Failure(program, host.arguments(c.kind, c.hostSettings, c.recording->in16, c.recording->inFloat, out));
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

using HostBehaviourTest = HostTest;

// The bundle's description as the LV2 specifications' own validator reads it, against the
// schemas of the installed specifications: the three files together, and each on its own.
TEST(Lv2Bundle, PassesTheValidator)
{
    const std::string validator = FindProgram("lv2_validate");
    if (validator.empty() || FindProgram("sord_validate").empty())
        GTEST_SKIP() << "lv2_validate (lv2-dev) and sord_validate (sordi) are not installed";
    const std::string bundle = std::string(ODL_LV2_PATH) + "/odlflt.lv2/";
    const std::vector<std::string> files = {bundle + "manifest.ttl", bundle + "odlflt.ttl", bundle + "presets.ttl"};
    std::vector<std::vector<std::string>> runs = {files};
    for (const std::string& file : files)
        runs.push_back({file});
    for (const auto& run : runs) {
        const ToolOutcome outcome = RunProgram(validator, run);
        EXPECT_EQ(outcome.exitStatus, 0) << run.size() << " files from " << run[0] << ": " << outcome.err;
        EXPECT_NE(outcome.out.find("Found 0 errors"), std::string::npos)
            << run.size() << " files from " << run[0] << ": " << outcome.out << outcome.err;
    }
}

// lv2file run of a plug-in with `controls` (symbol:value) over `in`, written to `out`.
std::string RunLv2File(EqPluginKind kind, const std::string& in, const std::string& out,
                       const std::vector<std::string>& controls, const std::string& preset = "")
{
    const std::string program = FindProgram("lv2file");
    if (program.empty())
        return "lv2file is not installed";
    std::vector<std::string> args = {"-i", in, "-o", out};
    if (!preset.empty())
        args.insert(args.end(), {"-P", preset});
    for (const std::string& control : controls)
        args.insert(args.end(), {"-p", control});
    args.push_back(EqPluginUri(kind));
    return Failure(program, args);
}

// Settings the process refuses (a flat Graphic EQ, a Parametric EQ with neither reject nor gain)
// leave every sample as it came, in both precisions, in a host that compensates latency and in
// one that does not.
TEST_F(HostBehaviourTest, RefusedSettingsPassTheSoundThrough)
{
    if (FindProgram("lv2file").empty() || FindProgram("ffmpeg").empty())
        GTEST_SKIP() << "lv2file and ffmpeg are not both installed";
    const Recording& recording = StereoAt44100();
    const struct {
        EqProcess process;
        std::vector<std::string> controls;
    } refusals[] = {{EqProcess::Graphic, {}}, {EqProcess::Parametric, {"reject:0", "gain:0"}}};
    int run = 0;
    for (const auto& refusal : refusals) {
        for (const char* precision : {"precision:0", "precision:1"}) {
            const EqPluginKind kind{refusal.process, 2};
            const std::string out = Path("refused" + std::to_string(run++) + ".wav");
            std::vector<std::string> controls = refusal.controls;
            controls.push_back(precision);
            ASSERT_EQ(RunLv2File(kind, recording.inFloat, out, controls), "");
            std::string report;
            EXPECT_EQ(Mismatches(ReadSound(out), recording.samples, 0, report), 0)
                << EqPluginLabel(kind) << " " << precision << ":" << report;
        }
    }
    const std::string out = Path("refused_ffmpeg.wav");
    ASSERT_EQ(Failure(FindProgram("ffmpeg"),
                      {"-nostdin", "-loglevel", "error", "-y", "-i", recording.in16, "-af",
                       "ladspa=file=odlflt:plugin=graphic_stereo:latency=1", "-c:a", "pcm_f32le", out}),
              "");
    std::string report;
    EXPECT_EQ(Mismatches(ReadSound(out), recording.samples, 0, report), 0) << report;
}

// Control values off the controls' grid and out of their range, as a host passes them, through
// an LV2 host and a LADSPA one: the output is odlflt run's with the nearest values in range.
TEST_F(HostBehaviourTest, OffGridValuesFilterAsTheNearestStepInRange)
{
    const std::string lv2apply = FindProgram("lv2apply"), applyplugin = FindProgram("applyplugin");
    if (lv2apply.empty() || applyplugin.empty())
        GTEST_SKIP() << "lv2apply and applyplugin are not both installed";
    const Recording& recording = StereoAt44100();
    const EqPluginKind kind{EqProcess::Paragraphic, 2};
    const std::map<std::string, std::string> given = {
        {"band1_gain", "6.04"}, {"band1_width", "0.66"}, {"band1_freq", "1234.5"}, {"dry", "-30"},
        {"lowshelf", "0.3"},    {"lowshelf_gain", "-3"}, {"lowshelf_freq", "200"}};
    auto controls = PresetControls(kind, 0);
    for (auto& control : controls)
        if (given.count(control.first))
            control.second = given.at(control.first);
    const std::string reference = Path("offgrid_odlflt.wav");
    ASSERT_EQ(Failure(ToolPath(), {"run", "paragraphic", recording.in16, "-o", reference, "--quiet", "band1.gain=6",
                                   "band1.width=0.7", "band1.freq=1235", "dry=off", "lowshelf=on", "lowshelf.gain=-3",
                                   "lowshelf.freq=200"}),
              "");
    std::vector<std::string> lv2Args,
        ladspaArgs = {recording.in16, Path("offgrid_ladspa.wav"), "odlflt.so", EqPluginLabel(kind)};
    for (const auto& control : controls) {
        lv2Args.insert(lv2Args.end(), {"-c", control.first, control.second});
        ladspaArgs.push_back(control.second);
    }
    lv2Args.insert(lv2Args.end(), {"-i", recording.inFloat, "-o", Path("offgrid_lv2.wav"), EqPluginUri(kind)});
    ASSERT_EQ(Failure(lv2apply, lv2Args), "");
    ASSERT_EQ(Failure(applyplugin, ladspaArgs), "");
    for (const char* out : {"offgrid_lv2.wav", "offgrid_ladspa.wav"}) {
        std::string report;
        EXPECT_EQ(Mismatches(ReadSound(Path(out)), ReadSound(reference), 0, report), 0) << out << ":" << report;
    }
}

// ffmpeg's lv2 filter with one setting changed 0.4 s into the run (its asendcmd): the output
// stays between the old and the new filter's outputs (within the one step by which the new
// filter's blocks, begun mid-run, may round otherwise), moves from frame to frame no more than
// they do but for a fade's share (1/256 or less) of their difference, is the old filter's before
// the change and the new one's once the switch is over.
TEST_F(HostBehaviourTest, AChangeDuringARunStaysBetweenTheTwoFilters)
{
    const std::string ffmpeg = FindProgram("ffmpeg");
    if (ffmpeg.empty())
        GTEST_SKIP() << "ffmpeg is not installed";
    const Recording& recording = StereoAt44100();
    const struct {
        EqProcess process;
        size_t row;  // a preset's row; 0: the drawn settings named `drawn`
        std::string drawn;
        std::string symbol, value;
    } changes[] = {{EqProcess::Graphic, 4, "", "band6", "-12.0"},
                   {EqProcess::Parametric, 3, "", "f2", "900.0"},
                   // From 128 taps in blocks (190 frames of latency) to 127 in direct form (63).
                   {EqProcess::Parametric, 0, "128 taps at 44100 Hz", "f2", "2468.0"},
                   {EqProcess::Paragraphic, 7, "", "band1_gain", "6.0"},
                   // To a flat Graphic EQ, which the process refuses: the sound then passes.
                   {EqProcess::Graphic, 0, "the 16 kHz band at +20 dB", "band10", "0.0"}};
    constexpr double kChangeSeconds = 0.4;
    constexpr size_t kSwitchedFrames = 10000;  // the last frames: the switch is over by then
    for (const auto& change : changes) {
        const EqPluginKind kind{change.process, 2};
        auto before = PresetControls(kind, change.row);
        for (const DrawnSettings& drawn : DrawnSettingsOf(change.process))
            if (drawn.label == change.drawn) {
                before = PortSettings(drawn);
                before.emplace_back("precision", "1");
            }
        auto after = before;
        for (auto& control : after)
            if (control.first == change.symbol)
                control.second = change.value;
        const auto run = [&](const std::string& name, const decltype(before)& controls, const std::string& command) {
            std::string filter;
            for (size_t k = 0; k < controls.size(); ++k)
                filter += (k ? "|" : "") + controls[k].first + "=" + controls[k].second;
            std::string uri = EqPluginUri(kind), escaped;
            for (char c : uri)
                escaped += c == ':' ? std::string("\\\\:") : std::string(1, c);
            filter = "lv2=p=" + escaped + ":c=" + filter;
            if (!command.empty())
                filter = "asendcmd=c='" + command + "'," + filter;
            const std::string out = Path(name + EqPluginLabel(kind) + ".wav");
            EXPECT_EQ(Failure(ffmpeg, {"-nostdin", "-loglevel", "error", "-y", "-i", recording.in16, "-af", filter,
                                       "-c:a", "pcm_f32le", out}),
                      "");
            return ReadSound(out);
        };
        const SoundSamples old = run("old", before, ""), now = run("new", after, "");
        const SoundSamples changed =
            run("changed", before, std::to_string(kChangeSeconds) + " lv2 " + change.symbol + " " + change.value);
        ASSERT_EQ(changed.Frames(), old.Frames());
        ASSERT_EQ(now.Frames(), old.Frames());
        double widest = 0.0;
        for (size_t c = 0; c < changed.channels.size(); ++c)
            for (size_t t = 0; t < changed.Frames(); ++t)
                widest = std::max(widest, fabs(old.channels[c][t] - now.channels[c][t]));
        int32_t outside = 0, steps = 0, early = 0, late = 0;
        const size_t changeFrame = static_cast<size_t>(kChangeSeconds * recording.rate);
        for (size_t c = 0; c < changed.channels.size(); ++c) {
            for (size_t t = 0; t < changed.Frames(); ++t) {
                const double y = changed.channels[c][t], a = old.channels[c][t], b = now.channels[c][t];
                outside += y < std::min(a, b) - 1.0 || y > std::max(a, b) + 1.0;
                if (t > 0) {
                    const double own = std::max(fabs(a - old.channels[c][t - 1]), fabs(b - now.channels[c][t - 1]));
                    steps += fabs(y - changed.channels[c][t - 1]) > own + 2.0 + widest / 256.0;
                }
                early += t < changeFrame && y != a;
                late += t + kSwitchedFrames >= changed.Frames() && fabs(y - b) > 1.0;
            }
        }
        EXPECT_EQ(outside, 0) << EqPluginLabel(kind) << ": samples outside both filters' outputs";
        EXPECT_EQ(steps, 0) << EqPluginLabel(kind) << ": steps larger than the filters' own";
        EXPECT_EQ(early, 0) << EqPluginLabel(kind) << ": samples changed before the change";
        EXPECT_EQ(late, 0) << EqPluginLabel(kind) << ": samples not the new filter's at the end";
        int32_t differ = 0;
        for (size_t t = changed.Frames() - kSwitchedFrames; t < changed.Frames(); ++t)
            differ += old.channels[0][t] != now.channels[0][t];
        EXPECT_GT(differ, 1000) << EqPluginLabel(kind) << ": the change makes no difference to test";
    }
}

// A 24-bit recording (the 16-bit one with random bits below) through lv2file in float
// precision: the low bits show in the output, and each sample, taken to 16 bits by the process's
// own rule (rounded for the FIR processes, truncated for the Paragraphic EQ), is within one step
// of odlflt run over the 16-bit recording.
TEST_F(HostBehaviourTest, FloatPrecisionKeepsTheLowBitsOfA24BitRecording)
{
    const Recording& recording = StereoAt44100();
    SoundSamples deep = recording.samples;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> below(-127, 127);
    for (auto& channel : deep.channels)
        for (double& sample : channel)
            sample += below(random) / 256.0;
    const std::string in24 = Path("deep.wav");
    ASSERT_TRUE(WriteSound(in24, deep, SF_FORMAT_PCM_24));
    const struct {
        EqProcess process;
        size_t row;
        int32_t delay;
    } presets[] = {{EqProcess::Parametric, 3, 0}, {EqProcess::Graphic, 5, 999}, {EqProcess::Paragraphic, 7, 0}};
    for (const auto& preset : presets) {
        const EqPluginKind kind{preset.process, 2};
        const EqProcessView& view = EqProcessViewOf(preset.process);
        const std::string out = Path("deep_" + view.id + ".wav"), reference = Path("deep_odlflt_" + view.id + ".wav");
        ASSERT_EQ(RunLv2File(kind, in24, out, {"precision:0"}, view.presets[preset.row - 1].name), "");
        ASSERT_EQ(Failure(ToolPath(), {"run", view.id, recording.in16, "-o", reference, "--preset",
                                       std::to_string(preset.row), "--quiet"}),
                  "");
        const SoundSamples y = ReadSound(out), expected = ReadSound(reference);
        ASSERT_EQ(y.Frames(), expected.Frames());
        int32_t fractional = 0, far = 0, compared = 0;
        for (size_t c = 0; c < y.channels.size(); ++c) {
            for (size_t t = static_cast<size_t>(preset.delay); t < y.Frames(); ++t, ++compared) {
                const double v = y.channels[c][t];
                const double sixteen = preset.process == EqProcess::Paragraphic ? trunc(v) : round(v);
                fractional += v != floor(v);
                far += fabs(sixteen - expected.channels[c][t - static_cast<size_t>(preset.delay)]) > 1.0;
            }
        }
        EXPECT_GT(fractional, compared * 9 / 10) << view.id << ": the bits below 16 were lost";
        EXPECT_EQ(far, 0) << view.id << ": samples more than one step from odlflt run";
    }
}

}  // namespace
