// Windows: creation and destruction, window words, subclassing, enable and visible state, text.
#include <windows.h>

#include <gtest/gtest.h>

#include "headless_script.h"
#include "message_log.h"

namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        liveAtStart = HeadlessLiveWindows();
        top = CreateRecorder();
        ASSERT_NE(top, nullptr);
        MessageLog().clear();
    }
    void TearDown() override
    {
        if (IsWindow(top))
            DestroyWindow(top);
        EXPECT_EQ(HeadlessLiveWindows(), liveAtStart);
    }
    uint64_t liveAtStart = 0;
    HWND top = nullptr;
};

TEST_F(WindowTest, CreationSendsTheCreateMessagesAndTheSize)
{
    DestroyWindow(top);
    MessageLog().clear();
    top = CreateRecorder(nullptr, 0, 0);
    std::vector<UINT> order;
    for (const LoggedMessage& logged : MessageLog())
        order.push_back(logged.message);
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], static_cast<UINT>(WM_NCCREATE));
    EXPECT_EQ(order[1], static_cast<UINT>(WM_CREATE));
    auto sizes = LoggedOf(WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(LOWORD(sizes[0].lParam), 100);
    EXPECT_EQ(HIWORD(sizes[0].lParam), 50);
    char text[32];
    EXPECT_EQ(GetWindowTextA(top, text, sizeof text), 8);
    EXPECT_STREQ(text, "recorder");
}

TEST_F(WindowTest, UnknownClassesAndMissingParentsAreRefused)
{
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    EXPECT_EQ(CreateWindowExA(0, RecorderClass(), "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
}

TEST_F(WindowTest, DestroyingReachesTheWindowBeforeItsChildrenAndFreesAll)
{
    HWND child = CreateRecorder(top, 5);
    HWND grandchild = CreateRecorder(child, 6);
    MessageLog().clear();
    ASSERT_TRUE(DestroyWindow(top));
    std::vector<HWND> destroyed;
    for (const LoggedMessage& logged : LoggedOf(WM_DESTROY))
        destroyed.push_back(logged.window);
    EXPECT_EQ(destroyed, (std::vector<HWND>{top, child, grandchild}));
    EXPECT_EQ(LoggedOf(WM_NCDESTROY).size(), 3u);
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(grandchild));
    EXPECT_FALSE(DestroyWindow(top));
}

TEST_F(WindowTest, ExtraBytesHoldWordsOfBothWidths)
{
    EXPECT_EQ(SetWindowLongPtrA(top, 8, LONG_PTR(0x1122334455667788)), 0);
    EXPECT_EQ(GetWindowLongPtrA(top, 8), LONG_PTR(0x1122334455667788));
    EXPECT_EQ(GetWindowLongA(top, 8), LONG(0x55667788));
    EXPECT_EQ(SetWindowLongA(top, 28, -5), 0);
    EXPECT_EQ(GetWindowLongA(top, 28), -5);
    // Past the class's 32 bytes nothing is stored.
    EXPECT_EQ(SetWindowLongPtrA(top, 28, 1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    EXPECT_EQ(GetWindowLongPtrA(top, 32), 0);
}

TEST_F(WindowTest, SystemWordsAnswerAndThirtyTwoBitCallsRefusePointers)
{
    HWND child = CreateRecorder(top, 42);
    EXPECT_EQ(GetWindowLongPtrA(child, GWLP_ID), 42);
    EXPECT_EQ(GetDlgCtrlID(child), 42);
    EXPECT_EQ(GetParent(child), top);
    EXPECT_EQ(reinterpret_cast<HWND>(GetWindowLongPtrA(child, GWLP_HWNDPARENT)), top);
    EXPECT_EQ(SetWindowLongPtrA(child, GWLP_USERDATA, 77), 0);
    EXPECT_EQ(GetWindowLongPtrA(child, GWLP_USERDATA), 77);
    EXPECT_TRUE(GetWindowLongA(child, GWL_STYLE) & WS_CHILD);
    EXPECT_EQ(GetWindowLongA(child, GWLP_WNDPROC), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
}

LRESULT CALLBACK Uppercasing(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
WNDPROC gPreviousProc = nullptr;

LRESULT CALLBACK Uppercasing(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETTEXTLENGTH)
        return 1000;
    return CallWindowProcA(gPreviousProc, window, message, wParam, lParam);
}

TEST_F(WindowTest, SubclassingReplacesTheProcedureAndChainsToThePreviousOne)
{
    gPreviousProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Uppercasing)));
    ASSERT_NE(gPreviousProc, nullptr);
    EXPECT_EQ(GetWindowTextLengthA(top), 1000);
    SetWindowTextA(top, "abc");  // reaches the recorder through the chain
    EXPECT_EQ(LoggedOf(WM_SETTEXT).size(), 1u);
    SetWindowLongPtrA(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gPreviousProc));
    EXPECT_EQ(GetWindowTextLengthA(top), 3);
}

TEST_F(WindowTest, EnableStateReportsThePreviousStateAndNotifiesOnChange)
{
    EXPECT_TRUE(IsWindowEnabled(top));
    EXPECT_FALSE(EnableWindow(top, FALSE));  // was enabled
    EXPECT_FALSE(IsWindowEnabled(top));
    EXPECT_TRUE(EnableWindow(top, FALSE));  // was disabled already: no message
    EXPECT_TRUE(EnableWindow(top, TRUE));
    auto enables = LoggedOf(WM_ENABLE);
    ASSERT_EQ(enables.size(), 2u);
    EXPECT_EQ(enables[0].wParam, WPARAM(FALSE));
    EXPECT_EQ(enables[1].wParam, WPARAM(TRUE));
}

TEST_F(WindowTest, VisibilityNeedsEveryAncestorVisible)
{
    HWND child = CreateRecorder(top, 1, WS_VISIBLE);
    EXPECT_FALSE(IsWindowVisible(child));  // the pop-up parent is hidden
    EXPECT_FALSE(ShowWindow(top, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_TRUE(ShowWindow(child, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(child));
    EXPECT_FALSE(GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE);
}

TEST_F(WindowTest, TextIsTruncatedToTheBuffer)
{
    SetWindowTextA(top, "Parametric EQ");
    char text[5] = "xxxx";
    EXPECT_EQ(GetWindowTextA(top, text, sizeof text), 4);
    EXPECT_STREQ(text, "Para");
    EXPECT_EQ(GetWindowTextLengthA(top), 13);
}

TEST_F(WindowTest, GeometryIsInPixelsRelativeToTheParent)
{
    HWND child = CreateRecorder(top, 1);
    RECT client, window;
    GetClientRect(child, &client);
    GetWindowRect(child, &window);
    EXPECT_EQ(client.right, 100);
    EXPECT_EQ(client.bottom, 50);
    EXPECT_EQ(window.left, 20);  // 10 in the parent, which sits at 10
    EXPECT_EQ(window.top, 40);
}

TEST_F(WindowTest, ChildrenAreListedInCreationOrder)
{
    HWND first = CreateRecorder(top, 1);
    HWND second = CreateRecorder(top, 2);
    EXPECT_EQ(GetWindow(top, GW_CHILD), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetDlgItem(top, 2), second);
    EXPECT_EQ(GetDlgItem(top, 3), nullptr);
}

TEST_F(WindowTest, FocusMovesWithNotifications)
{
    HWND child = CreateRecorder(top, 1);
    EXPECT_EQ(SetFocus(child), nullptr);
    EXPECT_EQ(GetFocus(), child);
    EXPECT_EQ(LoggedOf(WM_SETFOCUS).size(), 1u);
    EnableWindow(child, FALSE);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(LoggedOf(WM_KILLFOCUS).size(), 1u);
}

}  // namespace
