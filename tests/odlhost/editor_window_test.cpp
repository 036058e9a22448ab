// The editor's window: title, selection by mouse and keyboard, channel choice, status bar.
#include "editor_session.h"

#include <algorithm>

namespace {

// The editor's rule for the frame under a column of its view.
long FrameAtColumn(int x, int width, long frames)
{
    if (x <= 0)
        return 0;
    if (x >= width)
        return frames - 1;
    return static_cast<long>(static_cast<long long>(x) * frames / width);
}

using EditorWindow = EditorSession;

TEST_F(EditorWindow, OpensTheFileOfItsCommandLineWithEverythingSelected)
{
    StartEditor(WriteTestSound("tones.wav"), "tones.wav - odlhost");
    EXPECT_EQ(Status(kStartPart), "Start 0 (0.000 s)");
    EXPECT_EQ(Status(kEndPart), "End 11024 (0.500 s)");
    EXPECT_EQ(Status(kLengthPart), "Length 11025 (0.500 s)");
    EXPECT_EQ(Status(kChannelPart), "Both channels");
    EXPECT_EQ(Status(kFormatPart), "22050 Hz, 16-bit, stereo");
}

TEST_F(EditorWindow, SelectsByDragShiftClickAndCtrlA)
{
    const long frames = 11025;
    StartEditor(WriteTestSound("tones.wav"), "tones.wav - odlhost");
    const int width = ViewWidth();
    ASSERT_GT(width, 400);

    DragColumns(300, 120);
    const long first = FrameAtColumn(120, width, frames), last = FrameAtColumn(300, width, frames);
    ASSERT_TRUE(gui::WaitUntil([&] { return StatusNumber(kStartPart) == first; })) << Status(kStartPart);
    EXPECT_EQ(StatusNumber(kEndPart), last);
    EXPECT_EQ(StatusNumber(kLengthPart), last - first + 1);

    // Shift+click extends from where the drag began.
    ASSERT_TRUE(gui::ClickAt(ViewPoint(380), "shift"));
    const long extended = FrameAtColumn(380, width, frames);
    ASSERT_TRUE(gui::WaitUntil([&] { return StatusNumber(kEndPart) == extended; })) << Status(kEndPart);
    EXPECT_EQ(StatusNumber(kStartPart), last);

    ASSERT_TRUE(gui::Keys("ctrl+a"));
    ASSERT_TRUE(gui::WaitUntil([&] { return StatusNumber(kLengthPart) == frames; })) << Status(kLengthPart);
    EXPECT_EQ(StatusNumber(kStartPart), 0);
}

// The view's colours behind the wave, outside and inside the selection.
constexpr uint32_t kBackground = 0x181C22, kSelected = 0x2C4878;

TEST_F(EditorWindow, PaintsTheSelectionOverTheColumnsDraggedAcross)
{
    const long frames = 11025;
    StartEditor(WriteTestSound("tones.wav"), "tones.wav - odlhost");
    // The click at the first column puts the caret on the first frame.
    FocusEditor();
    ASSERT_TRUE(gui::WaitUntil([&] { return Status(kLengthPart).rfind("Length 1 ", 0) == 0; })) << Status(kLengthPart);
    EXPECT_EQ(StatusNumber(kStartPart), 0);
    const int width = ViewWidth(), from = 200, to = 320;
    DragColumns(from, to);
    ASSERT_TRUE(gui::WaitUntil([&] { return StatusNumber(kEndPart) == FrameAtColumn(to, width, frames); }));
    ASSERT_EQ(StatusNumber(kStartPart), FrameAtColumn(from, width, frames));

    const std::string shot = gui::UnixPathOf(Scratch("view.ppm"));
    gui::Picture picture;
    ASSERT_TRUE(gui::CaptureWindow(view_, shot));
    ASSERT_TRUE(gui::ReadPpm("Z:" + shot, &picture));
    // The client area within the view's edge; its third row is above every peak of the sound.
    RECT box;
    GetWindowRect(view_, &box);
    const POINT client = gui::ScreenPoint(view_, 0, 0);
    const int left = client.x - box.left, row = client.y - box.top + 2;
    ASSERT_GE(picture.width, left + width);
    std::string wrong;
    for (int x = 0; x < width; ++x) {
        const uint32_t expected = x >= from && x <= to ? kSelected : kBackground;
        if (picture.At(left + x, row) != expected)
            wrong += " " + std::to_string(x);
    }
    EXPECT_EQ(wrong, "") << "columns painted wrongly";
}

// The colours of the wave, inside and outside the selection.
constexpr uint32_t kWave = 0x60D680, kSelectedWave = 0xAAF0BE;

// The editor's rule for the row of a sample value in a lane.
int RowOf(int value, int top, int height)
{
    return top + static_cast<int>((32767 - value) * static_cast<int64_t>(height - 1) / 65535);
}

class WaveDrawing : public EditorSession {
protected:
    // Every column of the first channel's lane spans exactly the rows from its frames' highest
    // sample to their lowest, as the samples of `wave` have them, once the view has been drawn;
    // the columns that do not are listed in the failure.
    void ExpectColumnsShow(const WaveData& wave)
    {
        std::string wrong;
        EXPECT_TRUE(gui::WaitUntil([&] { return WrongColumns(wave, &wrong); })) << "columns drawn otherwise:" << wrong;
    }

    bool WrongColumns(const WaveData& wave, std::string* wrong)
    {
        const std::string shot = gui::UnixPathOf(Scratch("view.ppm"));
        gui::Picture picture;
        *wrong = " (no picture)";
        if (!gui::CaptureWindow(view_, shot) || !gui::ReadPpm("Z:" + shot, &picture))
            return false;
        RECT box, client;
        GetWindowRect(view_, &box);
        GetClientRect(view_, &client);
        const POINT origin = gui::ScreenPoint(view_, 0, 0);
        const int left = origin.x - box.left, top = origin.y - box.top;
        const int width = client.right, laneHeight = client.bottom / 2;
        const long frames = static_cast<long>(wave.samples.size() / 2);
        wrong->clear();
        for (int x = 0; x < width; ++x) {
            const long first = FrameAtColumn(x, width, frames);
            const long end = std::min(std::max(first + 1, FrameAtColumn(x + 1, width, frames)), frames);
            int low = 32767, high = -32768;
            for (long frame = first; frame < end; ++frame) {
                low = std::min<int>(low, wave.samples[2 * frame]);
                high = std::max<int>(high, wave.samples[2 * frame]);
            }
            int shownTop = -1, shownBottom = -1;
            for (int y = 0; y < laneHeight; ++y) {
                const uint32_t colour = picture.At(left + x, top + y);
                if (colour == kWave || colour == kSelectedWave) {
                    shownTop = shownTop < 0 ? y : shownTop;
                    shownBottom = y;
                }
            }
            if (shownTop != RowOf(high, 0, laneHeight) || shownBottom != RowOf(low, 0, laneHeight))
                *wrong += " " + std::to_string(x);
        }
        return wrong->empty();
    }
};

// A long sound, whose columns span many blocks of frames, drawn as it opens, after a process
// changed it and after undo took that back.
TEST_F(WaveDrawing, EachColumnShowsTheExtremesOfItsFrames)
{
    const WaveData original = TestSound(2, 44100, 2400000);
    WriteWave(Scratch("long.wav"), original);
    StartEditor(Scratch("long.wav"), "long.wav - odlhost");
    ExpectColumnsShow(original);

    RunPreset(2, "Graphic EQ", 3);
    ASSERT_TRUE(WaitTitle("*long.wav - odlhost")) << Title();
    WaveData processed;
    SaveAs(Scratch("processed.wav"));
    ASSERT_TRUE(ReadWave(Scratch("processed.wav"), &processed));
    ASSERT_FALSE(processed.samples == original.samples);
    ExpectColumnsShow(processed);

    ASSERT_TRUE(gui::Keys("ctrl+z"));
    ASSERT_TRUE(gui::WaitUntil([&] { return Status(kOutcomePart).rfind("Undone", 0) == 0; })) << Status(kOutcomePart);
    ExpectColumnsShow(original);
}

TEST_F(EditorWindow, ChoosesTheChannelsOfAStereoSound)
{
    StartEditor(WriteTestSound("tones.wav"), "tones.wav - odlhost");
    FocusEditor();
    const struct {
        const char* keys;
        const char* shown;
    } choices[] = {{"ctrl+l", "Left channel"}, {"ctrl+r", "Right channel"}, {"ctrl+b", "Both channels"}};
    for (const auto& choice : choices) {
        ASSERT_TRUE(gui::Keys(choice.keys));
        EXPECT_TRUE(gui::WaitUntil([&] { return Status(kChannelPart) == choice.shown; }))
            << choice.keys << ": " << Status(kChannelPart);
    }
}

TEST_F(EditorWindow, AMonoSoundHasNoChannelChoice)
{
    StartEditor(WriteTestSound("mono.wav", 1, 4000), "mono.wav - odlhost");
    FocusEditor();
    EXPECT_EQ(Status(kChannelPart), "Mono");
    EXPECT_EQ(Status(kFormatPart), "22050 Hz, 16-bit, mono");
    ASSERT_TRUE(gui::Keys("ctrl+r"));
    ASSERT_TRUE(gui::Keys("ctrl+a"));
    ASSERT_TRUE(gui::WaitUntil([&] { return StatusNumber(kLengthPart) == 4000; }));
    EXPECT_EQ(Status(kChannelPart), "Mono");
}

TEST_F(EditorWindow, StartsEmptyAndOpensThroughTheFileDialog)
{
    const std::string path = WriteTestSound("later.wav", 1, 3000);
    StartEditor("", "odlhost");
    OpenThroughDialog(path);
    ASSERT_TRUE(WaitTitle("later.wav - odlhost")) << Title();
    EXPECT_EQ(StatusNumber(kLengthPart), 3000);
}

}  // namespace

namespace {

using EditorMenu = EditorSession;

// While a menu is open the status bar is one part, the help of the lit item, which every part
// number reads.
constexpr int kMenuHelpPart = 0;

TEST_F(EditorMenu, TheProcessTableMakesTheGroupEqWithEachRowsHelpInTheStatusBar)
{
    StartEditor(WriteTestSound("tones.wav"), "tones.wav - odlhost");
    FocusEditor();
    const char* const help[] = {
        "Applies the Parametric EQ process to the selection.",
        "Applies the Paragraphic EQ process to the selection.",
        "Applies the Graphic EQ process to the selection.",
    };
    ASSERT_TRUE(gui::Keys("alt+e Right"));
    for (int row = 0; row < 3; ++row) {
        if (row > 0) {
            ASSERT_TRUE(gui::Keys("Down"));
        }
        EXPECT_TRUE(gui::WaitUntil([&] { return Status(kMenuHelpPart) == help[row]; }))
            << "row " << row << ": " << Status(kMenuHelpPart);
    }
    HWND menu = program_.WaitWindow("", "#32768");
    ASSERT_NE(menu, nullptr) << "no open menu";
    ASSERT_TRUE(gui::Keys("Escape Escape Escape"));
    ASSERT_TRUE(gui::WaitUntil([&] { return !IsWindowVisible(menu); }));
    EXPECT_TRUE(gui::WaitUntil([&] { return Status(kStartPart) == "Start 0 (0.000 s)"; })) << Status(kStartPart);
}

}  // namespace
