// The editor's window: title, selection by mouse and keyboard, channel choice, status bar.
#include "editor_session.h"

namespace {

// The editor's rule for the frame under a column of its view.
long FrameAtColumn(int x, int width, long frames)
{
    if (x <= 0) return 0;
    if (x >= width) return frames - 1;
    return static_cast<long>(static_cast<long long>(x) * frames / width);
}

using EditorWindow = EditorSession;

TEST_F(EditorWindow, OpensTheFileOfItsCommandLineWithEverythingSelected)
{
    startEditor(writeTestSound("tones.wav"), "tones.wav - odlhost");
    EXPECT_EQ(status(kStartPart), "Start 0 (0.000 s)");
    EXPECT_EQ(status(kEndPart), "End 11024 (0.500 s)");
    EXPECT_EQ(status(kLengthPart), "Length 11025 (0.500 s)");
    EXPECT_EQ(status(kChannelPart), "Both channels");
    EXPECT_EQ(status(kFormatPart), "22050 Hz, 16-bit, stereo");
}

TEST_F(EditorWindow, SelectsByDragShiftClickAndCtrlA)
{
    const long frames = 11025;
    startEditor(writeTestSound("tones.wav"), "tones.wav - odlhost");
    const int width = viewWidth();
    ASSERT_GT(width, 400);

    dragColumns(300, 120);
    const long first = FrameAtColumn(120, width, frames), last = FrameAtColumn(300, width, frames);
    ASSERT_TRUE(gui::WaitUntil([&] { return statusNumber(kStartPart) == first; })) << status(kStartPart);
    EXPECT_EQ(statusNumber(kEndPart), last);
    EXPECT_EQ(statusNumber(kLengthPart), last - first + 1);

    // Shift+click extends from where the drag began.
    ASSERT_TRUE(gui::ClickAt(viewPoint(380), "shift"));
    const long extended = FrameAtColumn(380, width, frames);
    ASSERT_TRUE(gui::WaitUntil([&] { return statusNumber(kEndPart) == extended; })) << status(kEndPart);
    EXPECT_EQ(statusNumber(kStartPart), last);

    ASSERT_TRUE(gui::Keys("ctrl+a"));
    ASSERT_TRUE(gui::WaitUntil([&] { return statusNumber(kLengthPart) == frames; })) << status(kLengthPart);
    EXPECT_EQ(statusNumber(kStartPart), 0);
}

TEST_F(EditorWindow, ChoosesTheChannelsOfAStereoSound)
{
    startEditor(writeTestSound("tones.wav"), "tones.wav - odlhost");
    focusEditor();
    const struct {
        const char* keys;
        const char* shown;
    } choices[] = {{"ctrl+l", "Left channel"}, {"ctrl+r", "Right channel"}, {"ctrl+b", "Both channels"}};
    for (const auto& choice : choices) {
        ASSERT_TRUE(gui::Keys(choice.keys));
        EXPECT_TRUE(gui::WaitUntil([&] { return status(kChannelPart) == choice.shown; }))
            << choice.keys << ": " << status(kChannelPart);
    }
}

TEST_F(EditorWindow, AMonoSoundHasNoChannelChoice)
{
    startEditor(writeTestSound("mono.wav", 1, 4000), "mono.wav - odlhost");
    focusEditor();
    EXPECT_EQ(status(kChannelPart), "Mono");
    EXPECT_EQ(status(kFormatPart), "22050 Hz, 16-bit, mono");
    ASSERT_TRUE(gui::Keys("ctrl+r"));
    ASSERT_TRUE(gui::Keys("ctrl+a"));
    ASSERT_TRUE(gui::WaitUntil([&] { return statusNumber(kLengthPart) == 4000; }));
    EXPECT_EQ(status(kChannelPart), "Mono");
}

TEST_F(EditorWindow, StartsEmptyAndOpensThroughTheFileDialog)
{
    const std::string path = writeTestSound("later.wav", 1, 3000);
    startEditor("", "odlhost");
    openThroughDialog(path);
    ASSERT_TRUE(waitTitle("later.wav - odlhost")) << title();
    EXPECT_EQ(statusNumber(kLengthPart), 3000);
}

}  // namespace

namespace {

using EditorMenu = EditorSession;

// While a menu is open the status bar is one part, the help of the lit item, which every part
// number reads.
constexpr int kMenuHelpPart = 0;

TEST_F(EditorMenu, TheProcessTableMakesTheGroupEqWithEachRowsHelpInTheStatusBar)
{
    startEditor(writeTestSound("tones.wav"), "tones.wav - odlhost");
    focusEditor();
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
        EXPECT_TRUE(gui::WaitUntil([&] { return status(kMenuHelpPart) == help[row]; }))
            << "row " << row << ": " << status(kMenuHelpPart);
    }
    HWND menu = program_.waitWindow("", "#32768");
    ASSERT_NE(menu, nullptr) << "no open menu";
    ASSERT_TRUE(gui::Keys("Escape Escape Escape"));
    ASSERT_TRUE(gui::WaitUntil([&] { return !IsWindowVisible(menu); }));
    EXPECT_TRUE(gui::WaitUntil([&] { return status(kStartPart) == "Start 0 (0.000 s)"; })) << status(kStartPart);
}

}  // namespace
