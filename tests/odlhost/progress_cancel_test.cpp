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
        SetEnvironmentVariableA("ODL_EDITOR_PROGRESS_AFTER_MS", nullptr);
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

// The editor's own work shows its progress at once here (a short sound opens and saves in no
// time, so the window would never wait half a second to show).
class HeldEditorWork : public HeldProgress {
protected:
    void SetUp() override
    {
        HeldProgress::SetUp();
        SetEnvironmentVariableA("ODL_EDITOR_PROGRESS_AFTER_MS", "0");
    }
};

// Cancel while another file opens: no sound is opened, and the one shown stays as it was.
TEST_F(HeldEditorWork, CancellingAnOpenKeepsTheSoundShown)
{
    WriteWave(Scratch("other.wav"), TestSound(1, 22050, kFrames));
    StartHeld("Opening other.wav", 50);
    OpenThroughDialog(Scratch("other.wav"));
    HWND progress = WaitProgress("Opening other.wav");
    ASSERT_NE(progress, nullptr) << "no progress window at \"Opening other.wav\"";
    PressButton(progress, IDCANCEL);
    ASSERT_TRUE(gui::WaitUntil([&] { return Status(kOutcomePart) == "Opening other.wav cancelled"; }))
        << Status(kOutcomePart);
    EXPECT_EQ(Title(), "long.wav - odlhost");
    EXPECT_EQ(Status(kFormatPart), "44100 Hz, 16-bit, stereo");
    EXPECT_TRUE(SavedSamples("after.wav") == original_.samples);
}

// Cancel while a changed sound is saved over its file: the file is as it was, and nothing of
// the save is left beside it; the sound keeps its change, and a save afterwards writes it.
TEST_F(HeldEditorWork, CancellingASaveLeavesTheFileAsItWas)
{
    StartHeld("Saving long.wav", 50);
    RunPreset(2, "Graphic EQ", 3);
    ASSERT_TRUE(gui::WaitUntil([&] { return !Status(kOutcomePart).empty(); }));
    ASSERT_TRUE(gui::Keys("ctrl+s"));
    HWND progress = WaitProgress("Saving long.wav");
    ASSERT_NE(progress, nullptr) << "no progress window at \"Saving long.wav\"";
    PressButton(progress, IDCANCEL);
    ASSERT_TRUE(gui::WaitUntil([&] {
        return Status(kOutcomePart) == "Saving long.wav cancelled: the file is as it was";
    })) << Status(kOutcomePart);
    WaveData onDisk;
    ASSERT_TRUE(ReadWave(Scratch("long.wav"), &onDisk));
    EXPECT_TRUE(onDisk.samples == original_.samples);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(Scratch("odl*.tmp").c_str(), &found);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "left beside the file: " << found.cFileName;
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
    EXPECT_EQ(Title(), "*long.wav - odlhost");
    const std::vector<int16_t> filtered = SavedSamples("after.wav");
    EXPECT_FALSE(filtered == original_.samples);
}

// Undo shows its progress without Cancel, for a swap stopped part way would leave the sound
// partly changed; Escape, which holds the phase here, stops nothing.
TEST_F(HeldEditorWork, UndoShowsItsProgressWithoutCancel)
{
    StartHeld("Undoing Graphic EQ", 0);
    RunPreset(2, "Graphic EQ", 3);
    ASSERT_TRUE(gui::WaitUntil([&] { return Status(kOutcomePart) == "Graphic done"; })) << Status(kOutcomePart);
    ASSERT_TRUE(gui::Keys("ctrl+z"));
    HWND progress = WaitProgress("Undoing Graphic EQ");
    ASSERT_NE(progress, nullptr) << "no progress window at \"Undoing Graphic EQ\"";
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(progress, IDCANCEL)));
    ASSERT_TRUE(gui::ClickAt(gui::CentreOf(progress)));
    ASSERT_TRUE(gui::Keys("Escape"));
    ASSERT_TRUE(gui::WaitUntil([&] { return !IsWindow(progress); }));
    ASSERT_TRUE(gui::WaitUntil([&] { return Status(kOutcomePart).rfind("Undone", 0) == 0; })) << Status(kOutcomePart);
    EXPECT_EQ(Title(), "long.wav - odlhost");
    EXPECT_TRUE(SavedSamples("undone.wav") == original_.samples);
}

}  // namespace
