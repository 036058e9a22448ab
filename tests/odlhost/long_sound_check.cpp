// By hand, not in ./run test (bench/odlhost_long_sound.sh runs it): the editor on a WAV of
// gigabytes, longer than a 32-bit process can map, opened, filtered by the Graphic EQ until it
// is cancelled at 45 % (past the part its cache window holds, so that the sample calls serve
// the rest), undone and saved, redone and saved, each step timed. The file saved after the undo
// must be the opened one byte for byte, and the one after the redo the cancelled run's. ODL_LONG_SOUND names the WAV (a
// Windows path).
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>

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

    // Whether the progress window's bar shows at least `percent`, as a person sees it: the
    // longest run of the highlight colour in a row of its picture, against the bar's width.
    bool BarShows(HWND progress, int percent) const
    {
        const std::string picture = "/tmp/odlhost-long-bar-" + gui::RunName() + ".ppm";
        gui::Picture shown;
        if (!gui::CaptureWindow(progress, picture) || !gui::ReadPpm(picture, &shown))
            return false;
        const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
        const uint32_t filled = (GetRValue(highlight) << 16) | (GetGValue(highlight) << 8) | GetBValue(highlight);
        int longest = 0;
        for (int y = 0; y < shown.height; ++y) {
            int run = 0;
            for (int x = 0; x < shown.width; ++x) {
                run = shown.At(x, y) == filled ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        RECT client;
        GetClientRect(progress, &client);
        // The bar spans the client area but for 11 pixels each side.
        return longest * 100 >= percent * (client.right - 22);
    }

    static std::string Compare(const std::string& one, const std::string& other)
    {
        return "cmp " + gui::ShellQuote(gui::UnixPathOf(one)) + " " + gui::ShellQuote(gui::UnixPathOf(other));
    }

    DWORD lapStart_ = GetTickCount();
};

TEST_F(LongSound, OpensFiltersCancelsUndoesRedoesAndSavesBitForBit)
{
    const char* given = getenv("ODL_LONG_SOUND");
    if (given == nullptr)
        GTEST_SKIP() << "ODL_LONG_SOUND names no WAV";
    const std::string path = given;
    // The filtering waits at 45 % for the cancel, so that the click never races it.
    SetEnvironmentVariableA("ODL_PROGRESS_HOLD", "Graphic EQ@45");
    lapStart_ = GetTickCount();
    StartEditor(path, "long.wav - odlhost", kStepWaitMs);
    Lap("open");
    printf("%s, %s\n", Status(kLengthPart).c_str(), Status(kFormatPart).c_str());

    RunPreset(2, "Graphic EQ", 3);
    HWND progress = WaitProgress("Graphic EQ");
    ASSERT_NE(progress, nullptr) << "no progress window at \"Graphic EQ\"";
    ASSERT_TRUE(gui::WaitUntil([&] { return BarShows(progress, 45); }, kStepWaitMs));
    Lap("undo copy and filtering to 45 %");
    PressButton(progress, IDCANCEL);
    ASSERT_TRUE(gui::WaitUntil([&] { return !Status(kOutcomePart).empty(); }, kStepWaitMs));
    EXPECT_EQ(Status(kOutcomePart), "Graphic cancelled: the part filtered so far is changed");
    Lap("cancel");
    // The part filtered so far is changed: the file saved now is not the one opened.
    SaveAs(Scratch("cancelled.wav"), false);
    ASSERT_TRUE(gui::WaitUntil([&] { return Title() == "cancelled.wav - odlhost"; }, kStepWaitMs)) << Title();
    Lap("save");
    EXPECT_NE(gui::RunUnix(Compare(path, Scratch("cancelled.wav")), kStepWaitMs), 0)
        << "the cancelled run changed nothing";
    lapStart_ = GetTickCount();

    ASSERT_TRUE(gui::Keys("ctrl+z"));
    ASSERT_TRUE(gui::WaitUntil([&] { return Status(kOutcomePart).rfind("Undone", 0) == 0; }, kStepWaitMs))
        << Status(kOutcomePart);
    Lap("undo");

    SaveAs(Scratch("saved.wav"), false);
    ASSERT_TRUE(gui::WaitUntil([&] { return Title() == "saved.wav - odlhost"; }, kStepWaitMs)) << Title();
    Lap("save after the undo");
    EXPECT_EQ(gui::RunUnix(Compare(path, Scratch("saved.wav")), kStepWaitMs), 0)
        << "the saved file is not the one opened";
    // Its room goes to the file saved after the redo.
    DeleteFileA(Scratch("saved.wav").c_str());
    lapStart_ = GetTickCount();

    ASSERT_TRUE(gui::Keys("ctrl+y"));
    ASSERT_TRUE(gui::WaitUntil([&] { return Status(kOutcomePart).rfind("Redone", 0) == 0; }, kStepWaitMs))
        << Status(kOutcomePart);
    Lap("redo");
    SaveAs(Scratch("redone.wav"), false);
    ASSERT_TRUE(gui::WaitUntil([&] { return Title() == "redone.wav - odlhost"; }, kStepWaitMs)) << Title();
    Lap("save after the redo");
    EXPECT_EQ(gui::RunUnix(Compare(Scratch("cancelled.wav"), Scratch("redone.wav")), kStepWaitMs), 0)
        << "the redone sound is not the one the cancelled run left";
}

}  // namespace
