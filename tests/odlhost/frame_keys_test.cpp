// The preset frame worked from the keyboard and looked at: the page's mnemonics, its short lists
// shown whole.
#include "editor_session.h"

namespace {

constexpr int kParametricRow = 0;
constexpr int kGraphicRow = 2;
// Controls of the pages.
constexpr int kParametricStyle = 105;
constexpr int kParametricF1 = 160;
constexpr int kAccuracy = 400;

class FrameSession : public EditorSession {
protected:
    void SetUp() override
    {
        EditorSession::SetUp();
        // Five seconds, as long as a preview plays.
        StartEditor(WriteTestSound("tones.wav", 2, 5 * 22050), "tones.wav - odlhost");
    }

    HWND OpenFrame(int row, const char* title)
    {
        ChooseProcess(row);
        HWND frame = WaitFrame(title);
        EXPECT_NE(frame, nullptr) << "no frame " << title;
        return frame;
    }

    // The window that has the keyboard focus in the editor's thread.
    HWND Focus() const
    {
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(GetWindowThreadProcessId(window_, nullptr), &info);
        return info.hwndFocus;
    }

    bool WaitFocus(HWND control) const
    {
        return gui::WaitUntil([&] { return Focus() == control; });
    }

    // The rows an open drop-down list shows, once it is open.
    int VisibleRowsOfDroppedList() const
    {
        HWND list = nullptr;
        gui::WaitUntil([&] {
            const std::vector<HWND> lists = program_.WindowsOfClass("ComboLBox");
            list = lists.empty() ? nullptr : lists.front();
            return list != nullptr;
        });
        if (!list)
            return 0;
        RECT client;
        GetClientRect(list, &client);
        const LRESULT rowHeight = SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
        return rowHeight > 0 ? static_cast<int>(client.bottom / rowHeight) : 0;
    }
};

TEST_F(FrameSession, MnemonicsOfThePageReachItsControls)
{
    HWND frame = OpenFrame(kParametricRow, "Parametric EQ");
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(gui::Keys("alt+1"));
    EXPECT_TRUE(WaitFocus(gui::ChildWithId(frame, kParametricF1))) << "Alt+1 did not reach f1";
    ASSERT_TRUE(gui::Keys("alt+c"));
    EXPECT_TRUE(WaitFocus(gui::ChildWithId(frame, kAccuracy))) << "Alt+C did not reach Accuracy";
    ASSERT_TRUE(gui::Keys("alt+f"));
    EXPECT_TRUE(WaitFocus(gui::ChildWithId(frame, kParametricStyle))) << "Alt+F did not reach the filter style";
    // Tab goes on from the page's control as the page's tab order has it.
    ASSERT_TRUE(gui::Keys("alt+1 Tab"));
    EXPECT_TRUE(WaitFocus(gui::ChildWithId(frame, kParametricF1 + 1)));
    PressButton(frame, IDCANCEL);
}

TEST_F(FrameSession, TheEqMenuAndItsItemsHaveMnemonics)
{
    FocusEditor();
    ASSERT_TRUE(gui::Keys("alt+q g"));
    HWND frame = WaitFrame("Graphic EQ");
    ASSERT_NE(frame, nullptr) << "Alt+Q G did not open the Graphic EQ";
    PressButton(frame, IDCANCEL);
    ASSERT_TRUE(gui::Keys("alt+q a"));
    ASSERT_NE(frame = WaitFrame("Paragraphic EQ"), nullptr) << "Alt+Q A did not open the Paragraphic EQ";
    PressButton(frame, IDCANCEL);
}

TEST_F(FrameSession, ShortListsShowEveryRow)
{
    struct List {
        int menuRow;
        const char* title;
        int id;
    };
    for (const List& each :
         {List{kParametricRow, "Parametric EQ", kAccuracy}, List{kParametricRow, "Parametric EQ", kParametricStyle},
          List{kGraphicRow, "Graphic EQ", kAccuracy}}) {
        SCOPED_TRACE(std::string(each.title) + " list " + std::to_string(each.id));
        HWND frame = OpenFrame(each.menuRow, each.title);
        ASSERT_NE(frame, nullptr);
        HWND combo = gui::ChildWithId(frame, each.id);
        ASSERT_NE(combo, nullptr);
        RECT field;
        GetClientRect(combo, &field);
        const int fieldHeight = static_cast<int>(SendMessageA(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
        ASSERT_TRUE(gui::ClickAt(gui::ScreenPoint(combo, field.right / 2, fieldHeight / 2 + 2)));
        ASSERT_TRUE(gui::WaitUntil([&] { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }));
        EXPECT_GE(VisibleRowsOfDroppedList(), SendMessageA(combo, CB_GETCOUNT, 0, 0));
        ASSERT_TRUE(gui::Keys("Escape"));
        ASSERT_TRUE(gui::WaitUntil([&] { return SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0) == 0; }));
        PressButton(frame, IDCANCEL);
    }
}

// x11_session.sh gives the editor a sound output device that plays to nowhere at the sound's pace.
TEST_F(FrameSession, PreviewPlaysUntilItsButtonStopsIt)
{
    HWND frame = OpenFrame(kGraphicRow, "Graphic EQ");
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(ChoosePreset(frame, 3));
    HWND button = GetDlgItem(frame, kFramePreview);
    ASSERT_TRUE(gui::ClickAt(gui::CentreOf(button)));
    ASSERT_TRUE(gui::WaitUntil([&] { return gui::TextOf(button) == "&Stop"; }))
        << gui::TextOf(button) << " / " << gui::TextOf(GetDlgItem(frame, kFrameStatus));
    // Stopped, long before the five seconds are played.
    ASSERT_TRUE(gui::ClickAt(gui::CentreOf(button)));
    EXPECT_TRUE(gui::WaitUntil([&] { return gui::TextOf(button) == "&Preview"; }, 2000));
    // Left to play, it ends by itself.
    ASSERT_TRUE(gui::ClickAt(gui::CentreOf(button)));
    ASSERT_TRUE(gui::WaitUntil([&] { return gui::TextOf(button) == "&Stop"; }));
    EXPECT_TRUE(gui::WaitUntil([&] { return gui::TextOf(button) == "&Preview"; }));
    PressButton(frame, IDCANCEL);
}

}  // namespace
