// The editor's window: title, selection by mouse and keyboard, channel choice, status bar.
#include "editor_session.h"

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
