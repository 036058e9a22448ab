// Cancel in the progress window: the selection is left as the process's result code says.
#include "editor_session.h"

namespace {

// Cancel is pressed while the progress window shows the process's own phase, the filtering.
struct CancelCase {
    const char* name;
    int menuRow;
    const char* title;  // of the frame and of the filtering phase
    int preset;
};

const CancelCase kCancels[] = {
    {"Graphic", 2, "Graphic EQ", 3},
    {"Paragraphic", 1, "Paragraphic EQ", 6},
};

class ProgressCancel : public EditorSession, public ::testing::WithParamInterface<CancelCase> {
protected:
    void TearDown() override
    {
        SetEnvironmentVariableA("ODL_PROGRESS_HOLD", nullptr);
        EditorSession::TearDown();
    }
};

// Two seconds: the filtering is held half way (below), so the click never races the work.
constexpr int kFrames = 2 * 44100;

TEST_P(ProgressCancel, LeavesTheSelectionAsTheResultCodeSays)
{
    const CancelCase& cancel = GetParam();
    const std::string input = Scratch("long.wav");
    const WaveData original = TestSound(2, 44100, kFrames);
    WriteWave(input, original);
    // The editor's filtering phase waits half way until its progress window is cancelled.
    SetEnvironmentVariableA("ODL_PROGRESS_HOLD", (std::string(cancel.title) + "@50").c_str());
    StartEditor(input, "long.wav - odlhost");

    ChooseProcess(cancel.menuRow);
    HWND frame = WaitFrame(cancel.title);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(ChoosePreset(frame, cancel.preset));
    PressButton(frame, IDOK);
    HWND progress = nullptr;
    ASSERT_TRUE(gui::WaitUntil([&] {
        for (HWND window : program_.WindowsOfClass("OdProgressWindow"))
            if (gui::MessageBoxText(window) == cancel.title)
                progress = window;
        return progress != nullptr;
    })) << "no progress window at \""
        << cancel.title << "\"";
    PressButton(progress, IDCANCEL);

    ASSERT_TRUE(gui::WaitUntil([&] { return !Status(kOutcomePart).empty(); }));
    const WaveData saved = [&] {
        WaveData wave;
        SaveAs(Scratch("after.wav"));
        EXPECT_TRUE(ReadWave(Scratch("after.wav"), &wave));
        return wave;
    }();
    ASSERT_EQ(saved.samples.size(), original.samples.size());
    EXPECT_EQ(Status(kOutcomePart), std::string(cancel.name) + " cancelled: the part filtered so far is changed");
    // A head of the selection is filtered, the rest is as it was.
    size_t changedUpTo = 0;
    for (size_t i = 0; i < saved.samples.size(); ++i)
        if (saved.samples[i] != original.samples[i])
            changedUpTo = i + 1;
    EXPECT_GT(changedUpTo, 0u);
    EXPECT_LT(changedUpTo, saved.samples.size());
    // Undo takes the part back.
    ASSERT_TRUE(gui::Keys("ctrl+z"));
    ASSERT_TRUE(gui::WaitUntil([&] { return Status(kOutcomePart).rfind("Undone", 0) == 0; }));
    WaveData undone;
    SaveAs(Scratch("undone.wav"));
    ASSERT_TRUE(ReadWave(Scratch("undone.wav"), &undone));
    EXPECT_TRUE(undone.samples == original.samples);
}

INSTANTIATE_TEST_SUITE_P(WhileFiltering, ProgressCancel, ::testing::ValuesIn(kCancels),
                         [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

}  // namespace
