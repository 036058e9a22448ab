// The tool as a host, over a fake plug-in whose process adds a known amount to what it is given:
// the selection, the channels and the preset dialog's choice all show in the samples written.
#include <gtest/gtest.h>
#include <sndfile.h>

#include "odl_ui_script.h"
#include "scratch_folder.h"
#include "sound_fixtures.h"
#include "tool_process.h"

namespace {

const std::string kFakePlugin = std::string("ODLFLT_PLUGIN=") + ODLFLT_FAKE_PLUGIN_PATH;
constexpr int32_t kFrames = 600;

class ToolHostFrame : public testing::Test {
protected:
    void SetUp() override
    {
        input_ = MakeFixture(SF_FORMAT_WAV | SF_FORMAT_PCM_24, 2, kFrames);
        // Room above every sample, so that no offset saturates.
        for (int32_t& sample : input_.samples)
            sample = static_cast<int32_t>(sample / 2);
        ASSERT_TRUE(WriteFixture(inputPath_, input_));
        input_ = ReadFixture(inputPath_);  // as the file holds them, at 24 bits
    }

    ToolOutcome Run(std::vector<std::string> options)
    {
        std::vector<std::string> args{"run", "offset", inputPath_, "-o", outputPath_, "--quiet"};
        args.insert(args.end(), options.begin(), options.end());
        return RunTool(args, {kFakePlugin, "ODL_PRESET_FILE=" + presetFile_});
    }

    // The 24-bit value the output holds where the process added `amount` at 16 bits.
    static int32_t Offset(int32_t original, int32_t amount) { return ((original >> 16) + amount) * 65536; }

    ScratchFolder folder_;
    std::string inputPath_ = folder_.Path("in.wav");
    std::string outputPath_ = folder_.Path("out.wav");
    std::string presetFile_ = folder_.Path("presets.txt");
    SoundFixture input_;
};

TEST_F(ToolHostFrame, TheProcessGetsTheSelectionAndChannelAskedFor)
{
    ToolOutcome outcome = Run({"--start", "100", "--end", "299", "--channel", "right"});
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    SoundFixture output = ReadFixture(outputPath_);
    ASSERT_EQ(output.samples.size(), input_.samples.size());
    for (int32_t frame = 0; frame < kFrames; ++frame) {
        bool selected = frame >= 100 && frame <= 299;
        const int32_t left = input_.samples[2 * frame], right = input_.samples[2 * frame + 1];
        ASSERT_EQ(output.samples[2 * frame], left) << "frame " << frame;
        ASSERT_EQ(output.samples[2 * frame + 1], selected ? Offset(right, 100) : right) << "frame " << frame;
    }
}

TEST_F(ToolHostFrame, AMonoSoundIsProcessedWholeByDefault)
{
    SoundFixture mono = MakeFixture(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 50);
    for (int32_t& sample : mono.samples)
        sample = (sample / 2) & static_cast<int32_t>(0xFFFF0000u);
    std::string monoPath = folder_.Path("mono.flac");
    ASSERT_TRUE(WriteFixture(monoPath, mono));
    ToolOutcome outcome = RunTool({"run", "offset", monoPath, "-o", folder_.Path("mono-out.flac")}, {kFakePlugin});
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    SoundFixture output = ReadFixture(folder_.Path("mono-out.flac"));
    EXPECT_EQ(output.format, SF_FORMAT_FLAC | SF_FORMAT_PCM_16);
    ASSERT_EQ(output.samples.size(), mono.samples.size());
    for (size_t i = 0; i < mono.samples.size(); ++i)
        ASSERT_EQ(output.samples[i], Offset(mono.samples[i], 100)) << "sample " << i;
}

struct ChoiceCase {
    std::vector<std::string> options;
    int32_t amount;
};

class PresetChoice : public ToolHostFrame, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(PresetChoice, ReachesTheProcessThroughThePresetDialog)
{
    // A preset the user saved earlier, kept by the host under the plug-in's store key.
    setenv("ODL_PRESET_FILE", presetFile_.c_str(), 1);
    ASSERT_EQ(OdUi_SavePreset("odlflt-fake", 1, "Mine", "-777"), 0);
    unsetenv("ODL_PRESET_FILE");

    ToolOutcome outcome = Run(GetParam().options);
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    SoundFixture output = ReadFixture(outputPath_);
    ASSERT_EQ(output.samples.size(), input_.samples.size());
    for (size_t i = 0; i < input_.samples.size(); ++i)
        ASSERT_EQ(output.samples[i], Offset(input_.samples[i], GetParam().amount)) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(Choices, PresetChoice,
                         testing::Values(ChoiceCase{{}, 100}, ChoiceCase{{"--preset", "0"}, 100},
                                         ChoiceCase{{"--preset", "2"}, 1000}, ChoiceCase{{"--preset", "Gentle"}, 10},
                                         ChoiceCase{{"--preset", "strong"}, 1000},
                                         ChoiceCase{{"--preset", "Mine"}, -777},
                                         ChoiceCase{{"--settings", "250"}, 250}));

struct RefusedChoiceCase {
    std::vector<std::string> options;
    const char* errorPart;
    int status;  // 2 for a choice the command line got wrong, 1 for one the process refused
};

class RefusedPresetChoice : public ToolHostFrame, public testing::WithParamInterface<RefusedChoiceCase> {};

TEST_P(RefusedPresetChoice, WritesNothing)
{
    ToolOutcome outcome = Run(GetParam().options);
    EXPECT_EQ(outcome.exitStatus, GetParam().status);
    EXPECT_NE(outcome.err.find(GetParam().errorPart), std::string::npos) << outcome.err;
    EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"in.wav"});
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedPresetChoice,
    testing::Values(RefusedChoiceCase{{"--preset", "3"}, "offset has 3 built-in presets, numbered 0 to 2", 2},
                    RefusedChoiceCase{{"--preset", "Loud"}, "no preset called 'Loud' (built-in: Gentle, Strong)", 2},
                    RefusedChoiceCase{{"--settings", "ten"}, "offset", 2},
                    RefusedChoiceCase{{"--settings", "40000"}, "the preset dialog did not take the choice", 1}));

TEST_F(ToolHostFrame, AProcessRefusalShowsThePlugInsMessageAndWritesNothing)
{
    ToolOutcome outcome = RunTool({"run", "refuse", inputPath_, "-o", outputPath_}, {kFakePlugin});
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_NE(outcome.err.find("The fake process refuses."), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("refuse: stopped with code 7"), std::string::npos) << outcome.err;
    EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"in.wav"});
}

// A run cancelled while filtering says how far it got, and writes nothing.
TEST_F(ToolHostFrame, ACancelledStreamRunSaysHowMuchWasFiltered)
{
    ToolOutcome outcome =
        RunTool({"run", "halt", inputPath_, "-o", outputPath_, "--start", "5", "--end", "104"}, {kFakePlugin});
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_NE(outcome.err.find("halt: cancelled while filtering, with 10 of the selection's 100 frames filtered; "),
              std::string::npos)
        << outcome.err;
    EXPECT_EQ(folder_.Entries(), std::vector<std::string>{"in.wav"});
}

// The input file is the tool's undo: the host tells a process to go on without undo data.
TEST_F(ToolHostFrame, TheHostAnswersTheUndoQuestionWithGoOnWithoutUndo)
{
    ToolOutcome outcome =
        RunTool({"run", "undo", inputPath_, "-o", outputPath_, "--start", "10", "--end", "19"}, {kFakePlugin});
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    SoundFixture output = ReadFixture(outputPath_);
    ASSERT_EQ(output.samples.size(), input_.samples.size());
    for (int32_t frame = 0; frame < kFrames; ++frame) {
        bool selected = frame >= 10 && frame <= 19;
        for (int32_t channel = 0; channel < 2; ++channel) {
            const size_t i = 2 * frame + channel;
            ASSERT_EQ(output.samples[i], selected ? 100 * 65536 : input_.samples[i]) << "frame " << frame;
        }
    }
}

TEST_F(ToolHostFrame, ListShowsTheTableWithHelpTextsAndBuiltInPresets)
{
    ToolOutcome outcome = RunTool({"list"}, {kFakePlugin});
    ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
    std::vector<std::string> lines = SplitLines(outcome.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Fake Plug-In, version 1.2.3");
    for (const char* part : {"offset        menu Fake > Offset...", "Adds an amount to the selection.",
                             "refuse        menu Fake > Refuse...", "Refuses every sound.", "   0  (no name)",
                             "   1  Gentle", "   2  Strong"})
        EXPECT_NE(outcome.out.find(part), std::string::npos) << part << "\n" << outcome.out;

    ToolOutcome names = RunTool({"list", "--names"}, {kFakePlugin});
    EXPECT_EQ(SplitLines(names.out), (std::vector<std::string>{"offset", "refuse", "undo", "wait", "halt"}));
}

}  // namespace
