// By hand, not in ./run test (bench/odlhost_long_sound.sh runs it): the editor on a WAV of
// gigabytes, longer than a 32-bit process can map, opened, filtered by the Graphic EQ until it
// is cancelled part way, undone and saved, each step timed. The saved file must be the opened
// one byte for byte. ODL_LONG_SOUND names the WAV (a Windows path).
#include <stdio.h>
#include <stdlib.h>

#include "editor_session.h"

namespace {

// The longest any step may take: a copy of gigabytes under Wine on a busy disk.
constexpr int kStepWaitMs = 20 * 60 * 1000;

class LongSound : public EditorSession {
protected:
    void TearDown() override
    {
        SetEnvironmentVariableA("ODL_PROGRESS_HOLD", nullptr);
        EditorSession::TearDown();
    }

    // Prints the seconds that `step` took: since the last step (or the start).
    void Lap(const char* step)
    {
        const DWORD now = GetTickCount();
        printf("%s: %.1f s\n", step, (now - lapStart_) / 1000.0);
        fflush(stdout);
        lapStart_ = now;
    }

    HWND WaitProgress(const std::string& phase) const
    {
        HWND progress = nullptr;
        gui::WaitUntil(
            [&] {
                for (HWND window : program_.WindowsOfClass("OdProgressWindow"))
                    if (gui::MessageBoxText(window) == phase)
                        progress = window;
                return progress != nullptr;
            },
            kStepWaitMs);
        return progress;
    }

    static std::string Compare(const std::string& one, const std::string& other)
    {
        return "cmp " + gui::ShellQuote(gui::UnixPathOf(one)) + " " + gui::ShellQuote(gui::UnixPathOf(other));
    }

    DWORD lapStart_ = GetTickCount();
};

TEST_F(LongSound, OpensFiltersCancelsUndoesAndSavesBitForBit)
{
    const char* given = getenv("ODL_LONG_SOUND");
    if (given == nullptr)
        GTEST_SKIP() << "ODL_LONG_SOUND names no WAV";
    const std::string path = given;
    // The filtering waits at 30 % for the cancel, so that the click never races it.
    SetEnvironmentVariableA("ODL_PROGRESS_HOLD", "Graphic EQ@30");
    lapStart_ = GetTickCount();
    StartEditor(path, "long.wav - odlhost", kStepWaitMs);
    Lap("open");
    printf("%s, %s\n", Status(kLengthPart).c_str(), Status(kFormatPart).c_str());

    RunPreset(2, "Graphic EQ", 3);
    HWND progress = WaitProgress("Graphic EQ");
    ASSERT_NE(progress, nullptr) << "no progress window at \"Graphic EQ\"";
    Lap("undo copy and filtering to 30 %");
    PressButton(progress, IDCANCEL);
    ASSERT_TRUE(gui::WaitUntil([&] { return !Status(kOutcomePart).empty(); }, kStepWaitMs));
    EXPECT_EQ(Status(kOutcomePart), "Graphic cancelled: the part filtered so far is changed");
    Lap("cancel");
    // The part filtered so far is changed: the file saved now is not the one opened.
    SaveAs(Scratch("cancelled.wav"), false);
    ASSERT_TRUE(gui::WaitUntil([&] { return Title() == "cancelled.wav - odlhost"; }, kStepWaitMs)) << Title();
    Lap("save");
    EXPECT_NE(gui::RunUnix(Compare(path, Scratch("cancelled.wav")), kStepWaitMs), 0) << "the cancelled run changed nothing";
    lapStart_ = GetTickCount();

    ASSERT_TRUE(gui::Keys("ctrl+z"));
    ASSERT_TRUE(gui::WaitUntil([&] { return Status(kOutcomePart).rfind("Undone", 0) == 0; }, kStepWaitMs))
        << Status(kOutcomePart);
    Lap("undo");

    SaveAs(Scratch("saved.wav"), false);
    ASSERT_TRUE(gui::WaitUntil([&] { return Title() == "saved.wav - odlhost"; }, kStepWaitMs)) << Title();
    Lap("save after the undo");
    EXPECT_EQ(gui::RunUnix(Compare(path, Scratch("saved.wav")), kStepWaitMs), 0) << "the saved file is not the one opened";
}

}  // namespace
