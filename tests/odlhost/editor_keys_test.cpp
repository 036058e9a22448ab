// The editor's view worked from the keyboard and the wheel: selection by keys, zoom, sideways
// scrolling, playing the selection with a moving cursor, and File > Save.
#include "editor_session.h"

namespace {

constexpr int kFrames = 11025;
constexpr int kGraphicRow = 2;
// The play cursor's colour.
constexpr uint32_t kPlayCursor = 0xFFD65A;

// The editor's rule for the frame under column x of a view showing `shown` frames from `first`.
long FrameAt(int x, int width, long first, long shown)
{
    if (x <= 0)
        return first;
    if (x >= width)
        return first + shown - 1;
    return first + static_cast<long>(static_cast<long long>(x) * shown / width);
}

class EditorKeys : public EditorSession {
protected:
    void Open(int frames = kFrames)
    {
        StartEditor(WriteTestSound("tones.wav", 2, frames), "tones.wav - odlhost");
        FocusEditor();
    }

    // Keys, then the selection the status bar shows.
    void ExpectSelectionAfter(const std::string& keys, long first, long last)
    {
        ASSERT_TRUE(gui::Keys(keys));
        EXPECT_TRUE(gui::WaitUntil([&] { return StatusNumber(kStartPart) == first && StatusNumber(kEndPart) == last; }))
            << keys << ": " << Status(kStartPart) << ", " << Status(kEndPart);
    }

    // A click at column x, then the frame it lands on, as the Start part shows it.
    long FrameClickedAt(int x)
    {
        const std::string before = Status(kStartPart) + Status(kEndPart);
        EXPECT_TRUE(gui::ClickAt(ViewPoint(x)));
        gui::WaitUntil([&] { return Status(kStartPart) + Status(kEndPart) != before; }, 3000);
        return StatusNumber(kStartPart);
    }

    // What the screen shows of the view now (a moving picture never holds still for a capture
    // that waits for it to), as a file's name.
    std::string PictureOfView(int index)
    {
        RECT box;
        GetWindowRect(view_, &box);
        const std::string path = gui::UnixPathOf(Scratch("view-" + std::to_string(index) + ".ppm"));
        const std::string crop = std::to_string(box.right - box.left) + "x" + std::to_string(box.bottom - box.top) +
                                 "+" + std::to_string(box.left) + "+" + std::to_string(box.top);
        EXPECT_EQ(gui::RunUnix("import -window root -crop " + crop + " +repage -depth 8 " + gui::ShellQuote(path)), 0);
        return path;
    }

    // The column of the play cursor in the view's client area, or -1 while none shows.
    int PlayCursorColumn(int index)
    {
        gui::Picture picture;
        if (!gui::ReadPpm("Z:" + PictureOfView(index), &picture))
            return -1;
        RECT box;
        GetWindowRect(view_, &box);
        const POINT client = gui::ScreenPoint(view_, 0, 0);
        const int left = client.x - box.left, row = client.y - box.top + 2;
        for (int x = 0; x < ViewWidth() && left + x < picture.width && row < picture.height; ++x) {
            if (picture.At(left + x, row) == kPlayCursor)
                return x;
        }
        return -1;
    }
};

TEST_F(EditorKeys, ShiftArrowsHomeAndEndSelect)
{
    Open();
    const long column = std::max(kFrames / ViewWidth(), 1);
    ExpectSelectionAfter("End", kFrames - 1, kFrames - 1);
    ExpectSelectionAfter("shift+Home", 0, kFrames - 1);
    ExpectSelectionAfter("Right", column, column);
    ExpectSelectionAfter("shift+Right shift+Right", column, 3 * column);
    ExpectSelectionAfter("shift+Left", column, 2 * column);
    ExpectSelectionAfter("Home", 0, 0);
    ExpectSelectionAfter("Left", 0, 0);
}

TEST_F(EditorKeys, ZoomsWithPlusMinusAndCtrlWheelAndScrollsSideways)
{
    Open();
    const int width = ViewWidth();
    ExpectSelectionAfter("Home", 0, 0);
    // + zooms in around the caret, at the view's left edge: the first half shows.
    ASSERT_TRUE(gui::Keys("plus"));
    long shown = kFrames / 2;
    EXPECT_TRUE(gui::WaitUntil([&] { return FrameClickedAt(width / 2) == FrameAt(width / 2, width, 0, shown); }))
        << Status(kStartPart);
    // - zooms out around the caret (now the middle of the half): the whole sound again.
    ASSERT_TRUE(gui::Keys("minus"));
    EXPECT_EQ(FrameClickedAt(width / 4), FrameAt(width / 4, width, 0, kFrames));

    // Ctrl+wheel up over the view zooms in around the pointer.
    const int x = width * 3 / 4;
    const long under = FrameAt(x, width, 0, kFrames);
    const POINT at = ViewPoint(x);
    ASSERT_TRUE(gui::Xdo("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) +
                         " keydown ctrl click 4 keyup ctrl"));
    shown = kFrames / 2;
    const long first = under - FrameAt(x, width, 0, shown);
    EXPECT_TRUE(gui::WaitUntil([&] { return FrameClickedAt(0) == first; })) << Status(kStartPart);
    EXPECT_EQ(FrameClickedAt(x), under);

    // The scroll bar below the view pages back to the sound's start.
    RECT box;
    GetWindowRect(view_, &box);
    const POINT pageLeft{box.left + 3 * GetSystemMetrics(SM_CXHSCROLL) / 2,
                         box.bottom - 2 - GetSystemMetrics(SM_CYHSCROLL) / 2};
    ASSERT_TRUE(gui::ClickAt(pageLeft));
    EXPECT_TRUE(gui::WaitUntil([&] { return FrameClickedAt(0) == 0; })) << Status(kStartPart);
}

TEST_F(EditorKeys, SpacePlaysTheSelectionWithAMovingCursorAndStopsIt)
{
    Open(5 * 22050);
    ASSERT_TRUE(gui::Keys("ctrl+a space"));
    ASSERT_TRUE(gui::WaitUntil([&] { return Status(kOutcomePart).rfind("Playing", 0) == 0; })) << Status(kOutcomePart);
    // The cursor moves: the view changes while the sound plays.
    const std::string first = PictureOfView(0);
    int pictures = 1;
    EXPECT_TRUE(gui::WaitUntil([&] {
        const std::string next = PictureOfView(pictures++);
        return gui::RunUnix("cmp -s " + gui::ShellQuote(first) + " " + gui::ShellQuote(next)) != 0;
    })) << "the view did not change while playing";
    // Stopped, long before the five seconds are played.
    ASSERT_TRUE(gui::Keys("space"));
    EXPECT_TRUE(gui::WaitUntil([&] { return Status(kOutcomePart).empty(); }, 2000)) << Status(kOutcomePart);

    // A selection of a second and a half in the second half plays from its own start: the cursor
    // shows within it (from the sound's start, it could not have got there yet). It ends by itself.
    const int width = ViewWidth(), from = width / 2, to = width / 2 + 3 * width / 10;
    DragColumns(from, to);
    ASSERT_TRUE(gui::WaitUntil([&] { return StatusNumber(kStartPart) > 50000 && StatusNumber(kLengthPart) > 30000; }));
    ASSERT_TRUE(gui::Keys("space"));
    ASSERT_TRUE(gui::WaitUntil([&] { return Status(kOutcomePart).rfind("Playing", 0) == 0; }));
    int cursor = -1;
    EXPECT_TRUE(gui::WaitUntil([&] { return (cursor = PlayCursorColumn(pictures++)) >= 0; })) << "no play cursor";
    EXPECT_GE(cursor, from - 1);
    EXPECT_LE(cursor, to + 1);
    EXPECT_TRUE(gui::WaitUntil([&] { return Status(kOutcomePart).empty(); })) << Status(kOutcomePart);
}

TEST_F(EditorKeys, SaveWritesTheSoundToItsOwnFile)
{
    const std::string input = WriteTestSound("tones.wav");
    WaveData original;
    ASSERT_TRUE(ReadWave(input, &original));
    StartEditor(input, "tones.wav - odlhost");
    ChooseProcess(kGraphicRow);
    HWND frame = WaitFrame("Graphic EQ");
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(ChoosePreset(frame, 3));
    PressButton(frame, IDOK);
    ASSERT_TRUE(WaitTitle("*tones.wav - odlhost"));
    ASSERT_TRUE(gui::Keys("ctrl+s"));
    ASSERT_TRUE(WaitTitle("tones.wav - odlhost")) << Title();
    EXPECT_TRUE(program_.WindowsOfClass("#32770").empty()) << "Save asked something";
    WaveData saved;
    ASSERT_TRUE(ReadWave(input, &saved));
    EXPECT_EQ(saved.samples.size(), original.samples.size());
    EXPECT_FALSE(saved.samples == original.samples);
}

}  // namespace
