// Cancel in the progress window: the selection is left as the process's result code says.
#include "editor_session.h"

namespace {

// Two seconds: the work is held at a chosen point (ODL_PROGRESS_HOLD, which the editor's
// progress window reads), so the click never races it.
constexpr int kFrames = 2 * 44100;

class HeldProgress : public EditorSession {
protected:
    void TearDown() override
    {
        SetEnvironmentVariableA("ODL_PROGRESS_HOLD", nullptr);
        EditorSession::TearDown();
    }

    // The editor on a two-second sound, its phase `phase` to wait at `percent` for a cancel.
    void StartHeld(const std::string& phase, int percent)
    {
        WriteWave(Scratch("long.wav"), original_);
        SetEnvironmentVariableA("ODL_PROGRESS_HOLD", (phase + "@" + std::to_string(percent)).c_str());
        StartEditor(Scratch("long.wav"), "long.wav - odlhost");
    }

    HWND WaitProgress(const std::string& phase) const
    {
        HWND progress = nullptr;
        gui::WaitUntil([&] {
            for (HWND window : program_.WindowsOfClass("OdProgressWindow"))
                if (gui::MessageBoxText(window) == phase)
                    progress = window;
            return progress != nullptr;
        });
        return progress;
    }

    const WaveData original_ = TestSound(2, 44100, kFrames);
};

// Cancel is pressed while the progress window shows the process's own phase, the filtering.
struct CancelCase {
    const char* name;
    int menuRow;
    const char* title;  // of the frame and of the filtering phase
    int preset;
    bool byCloseBox;  // the caption's close box, not the Cancel button
};

const CancelCase kCancels[] = {
    {"Graphic", 2, "Graphic EQ", 3, false},
    {"Paragraphic", 1, "Paragraphic EQ", 6, true},
};

class ProgressCancel : public HeldProgress, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(ProgressCancel, LeavesTheSelectionAsTheResultCodeSays)
{
    const CancelCase& cancel = GetParam();
    StartHeld(cancel.title, 50);
    RunPreset(cancel.menuRow, cancel.title, cancel.preset);
    HWND progress = WaitProgress(cancel.title);
    ASSERT_NE(progress, nullptr) << "no progress window at \"" << cancel.title << "\"";
    if (cancel.byCloseBox) {
        const POINT closeBox = gui::CloseBoxOf(progress);
        ASSERT_GE(closeBox.x, 0) << "the progress window has no close box";
        ASSERT_TRUE(gui::ClickAt(closeBox));
        ASSERT_TRUE(gui::WaitUntil([&] { return !IsWindow(progress); }));
    } else {
        PressButton(progress, IDCANCEL);
    }

    ASSERT_TRUE(gui::WaitUntil([&] { return !Status(kOutcomePart).empty(); }));
    const std::vector<int16_t> saved = SavedSamples("after.wav");
    ASSERT_EQ(saved.size(), original_.samples.size());
    EXPECT_EQ(Status(kOutcomePart), std::string(cancel.name) + " cancelled: the part filtered so far is changed");
    // A head of the selection is filtered, the rest is as it was.
    size_t changedUpTo = 0;
    for (size_t i = 0; i < saved.size(); ++i)
        if (saved[i] != original_.samples[i])
            changedUpTo = i + 1;
    EXPECT_GT(changedUpTo, 0u);
    EXPECT_LT(changedUpTo, saved.size());
    // Undo takes the part back.
    ASSERT_TRUE(gui::Keys("ctrl+z"));
    ASSERT_TRUE(gui::WaitUntil([&] { return Status(kOutcomePart).rfind("Undone", 0) == 0; }));
    EXPECT_TRUE(SavedSamples("undone.wav") == original_.samples);
}

INSTANTIATE_TEST_SUITE_P(WhileFiltering, ProgressCancel, ::testing::ValuesIn(kCancels),
                         [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

// Cancel while the undo copy is made: the host gives the process up, and no sample changes.
TEST_F(HeldProgress, CancellingTheUndoCopyChangesNothing)
{
    StartHeld("Creating Undo", 0);
    RunPreset(1, "Paragraphic EQ", 6);
    HWND progress = WaitProgress("Creating Undo");
    ASSERT_NE(progress, nullptr) << "no progress window at \"Creating Undo\"";
    PressButton(progress, IDCANCEL);
    ASSERT_TRUE(gui::WaitUntil([&] { return Status(kOutcomePart) == "Paragraphic cancelled: nothing changed"; }))
        << Status(kOutcomePart);
    EXPECT_EQ(Title(), "long.wav - odlhost");
    EXPECT_TRUE(SavedSamples("after.wav") == original_.samples);
}

}  // namespace
