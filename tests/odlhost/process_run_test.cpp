// Processes run from the editor's menu: the frame, preview, OK, undo, redo and save, the saved
// file checked against the command-line tool's run of the same preset over the same selection.
#include "editor_session.h"

#include <stdlib.h>

namespace {

struct ProcessCase {
    const char* toolName;  // odlflt's name of the process
    int menuRow;           // its row in the menu group "EQ"
    const char* frameTitle;
    int preset;  // a built-in preset, by its row in the frame's list
    const char* channelKeys;
    const char* channel;  // odlflt's --channel
};

const ProcessCase kCases[] = {
    {"parametric", 0, "Parametric EQ", 2, "ctrl+l", "left"},
    {"paragraphic", 1, "Paragraphic EQ", 6, "ctrl+b", "both"},
    {"graphic", 2, "Graphic EQ", 3, "ctrl+r", "right"},
};

class ProcessRun : public EditorSession, public ::testing::WithParamInterface<ProcessCase> {
protected:
    // odlflt's result for the same run, read back.
    WaveData ToolResult(const std::string& input, const ProcessCase& run, long first, long last)
    {
        const std::string output = Scratch(std::string("tool-") + run.toolName + ".wav");
        const std::string command = gui::ShellQuote(ODL_NATIVE_ODLFLT) + " run " + run.toolName + " " +
                                    gui::ShellQuote(gui::UnixPathOf(input)) + " -o " +
                                    gui::ShellQuote(gui::UnixPathOf(output)) + " --preset " +
                                    std::to_string(run.preset) + " --start " + std::to_string(first) + " --end " +
                                    std::to_string(last) + " --channel " + run.channel + " --quiet";
        EXPECT_EQ(gui::RunUnix(command), 0) << command;
        WaveData result;
        EXPECT_TRUE(ReadWave(output, &result)) << output;
        return result;
    }

    WaveData SaveAndRead(const std::string& name)
    {
        WaveData wave;
        SaveAs(Scratch(name));
        EXPECT_TRUE(ReadWave(Scratch(name), &wave));
        return wave;
    }
};

TEST_P(ProcessRun, RunsAPresetOnTheSelectionAsTheToolDoesAndUndoesBitForBit)
{
    const ProcessCase& run = GetParam();
    const std::string input = WriteTestSound("tones.wav");
    WaveData original;
    ASSERT_TRUE(ReadWave(input, &original));
    StartEditor(input, "tones.wav - odlhost");
    DragColumns(90, ViewWidth() - 120);
    ASSERT_TRUE(gui::Keys(run.channelKeys));
    ASSERT_TRUE(gui::WaitUntil([&] { return StatusNumber(kStartPart) > 0 && StatusNumber(kEndPart) < 11024; }));
    const long first = StatusNumber(kStartPart), last = StatusNumber(kEndPart);

    ChooseProcess(run.menuRow);
    HWND frame = WaitFrame(run.frameTitle);
    ASSERT_NE(frame, nullptr) << "no frame titled " << run.frameTitle;
    ASSERT_TRUE(ChoosePreset(frame, run.preset));
    Preview(frame);
    EXPECT_EQ(Title(), "tones.wav - odlhost") << "a preview changed the sound";
    PressButton(frame, IDOK);
    ASSERT_TRUE(gui::WaitUntil([&] { return Title() == "*tones.wav - odlhost"; })) << Title();
    const WaveData processed = SaveAndRead("processed.wav");
    const WaveData expected = ToolResult(input, run, first, last);
    ASSERT_EQ(processed.samples.size(), expected.samples.size());
    EXPECT_TRUE(processed.samples == expected.samples);
    EXPECT_FALSE(processed.samples == original.samples);

    // Undo and redo name the step by the plug-in's undo text, the process's title.
    ASSERT_TRUE(gui::Keys("ctrl+z"));
    EXPECT_TRUE(gui::WaitUntil([&] { return Status(kOutcomePart) == std::string("Undone: ") + run.frameTitle; }))
        << Status(kOutcomePart);
    EXPECT_TRUE(SaveAndRead("undone.wav").samples == original.samples);
    ASSERT_TRUE(gui::Keys("ctrl+y"));
    EXPECT_TRUE(gui::WaitUntil([&] { return Status(kOutcomePart) == std::string("Redone: ") + run.frameTitle; }))
        << Status(kOutcomePart);
    EXPECT_TRUE(SaveAndRead("redone.wav").samples == processed.samples);

    // Changes not saved since: closing asks first, and No lets them go.
    ASSERT_TRUE(gui::Keys("ctrl+z"));
    ASSERT_TRUE(gui::WaitUntil([&] { return Title() == "*redone.wav - odlhost"; })) << Title();
    ASSERT_TRUE(gui::Keys("alt+F4"));
    HWND question = WaitMessageBox();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(gui::MessageBoxText(question), "Save the changes to redone.wav?");
    PressButton(question, IDNO);
    EXPECT_TRUE(gui::WaitUntil([&] { return !program_.Running(); }));
}

INSTANTIATE_TEST_SUITE_P(EveryProcess, ProcessRun, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ProcessCase>& info) { return info.param.toolName; });

}  // namespace
