// The host controls: range and position, the spinner's paired edit, the bitmap of OdStatic, and
// the notifications a user's action sends to the dialog.
#include <gtest/gtest.h>

#include "memory_canvas.h"
#include "message_recorder.h"
#include "odl_ui_script.h"
#include "user_test_ids.h"

namespace {

int32_t Position(HWND control)
{
    return static_cast<int32_t>(SendMessageA(control, CTLM_GETPOS, 0, 0));
}

void SetRange(HWND control, int32_t lower, int32_t upper)
{
    SendMessageA(control, CTLM_SETMIN, 0, lower);
    SendMessageA(control, CTLM_SETMAX, 0, upper);
}

class HostControlTest : public ::testing::Test {
protected:
    MessageRecorder parent;
};

TEST_F(HostControlTest, EveryRangeControlKeepsItsPositionInsideItsRange)
{
    for (const char* className : {ODL_FADER_CLASS, ODL_TRACKBAR_CLASS, ODL_SPINNER_CLASS}) {
        SCOPED_TRACE(className);
        HWND control = parent.createChild(className, 1);
        ASSERT_NE(control, nullptr);
        SetRange(control, -600, 200);
        EXPECT_EQ(SendMessageA(control, CTLM_GETMIN, 0, 0), -600);
        EXPECT_EQ(SendMessageA(control, CTLM_GETMAX, 0, 0), 200);

        const struct { int32_t asked, kept; } cases[] = {{-150, -150}, {200, 200}, {201, 200}, {-601, -600},
                                                         {-100000, -600}, {0, 0}};
        for (const auto& c : cases) {
            EXPECT_EQ(SendMessageA(control, CTLM_SETPOS, 1, c.asked), c.kept) << c.asked;
            EXPECT_EQ(Position(control), c.kept) << c.asked;
        }

        SendMessageA(control, CTLM_SETPOS, 1, 150);
        SendMessageA(control, CTLM_SETMAX, 0, 100);  // a shrinking range takes the position along
        EXPECT_EQ(Position(control), 100);
        SendMessageA(control, CTLM_SETMIN, 0, 120);  // crossed bounds: the lower one wins
        EXPECT_EQ(Position(control), 120);
        DestroyWindow(control);
    }
}

TEST_F(HostControlTest, ScriptedScrollNotifiesTheParentLikeAUser)
{
    HWND fader = parent.createChild(ODL_FADER_CLASS, 201);
    HWND trackbar = parent.createChild(ODL_TRACKBAR_CLASS, 500);
    HWND spinner = parent.createChild(ODL_SPINNER_CLASS, 170);
    SetRange(fader, -600, 200);
    SetRange(trackbar, 3, 25);

    ASSERT_TRUE(OdUiScript_ScrollControl(fader, SB_THUMBTRACK, -450));
    ASSERT_TRUE(OdUiScript_ScrollControl(trackbar, SB_THUMBPOSITION, 40));  // beyond the range
    ASSERT_TRUE(OdUiScript_ScrollControl(spinner, SB_LINEUP, 0));
    ASSERT_TRUE(OdUiScript_ScrollControl(fader, SB_ENDSCROLL, 0));

    const auto& got = parent.messages();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].message, UINT{WM_VSCROLL});
    EXPECT_EQ(LOWORD(got[0].wParam), SB_THUMBTRACK);
    EXPECT_EQ(static_cast<short>(HIWORD(got[0].wParam)), -450);
    EXPECT_EQ(reinterpret_cast<HWND>(got[0].lParam), fader);
    EXPECT_EQ(got[1].message, UINT{WM_HSCROLL});
    EXPECT_EQ(LOWORD(got[1].wParam), SB_THUMBPOSITION);
    EXPECT_EQ(HIWORD(got[1].wParam), 25);  // a thumb cannot leave the groove
    EXPECT_EQ(reinterpret_cast<HWND>(got[1].lParam), trackbar);
    EXPECT_EQ(got[2].message, UINT{WM_VSCROLL});
    EXPECT_EQ(LOWORD(got[2].wParam), SB_LINEUP);
    EXPECT_EQ(reinterpret_cast<HWND>(got[2].lParam), spinner);
    EXPECT_EQ(LOWORD(got[3].wParam), SB_ENDSCROLL);
    EXPECT_EQ(HIWORD(got[3].wParam), 0);
    EXPECT_EQ(Position(fader), 0) << "the control waits for the dialog to set the new position";

    HWND edit = parent.createChild("EDIT", 160);
    EXPECT_FALSE(OdUiScript_ScrollControl(edit, SB_LINEUP, 0));
}

TEST_F(HostControlTest, SpinnerReportsTextTypedIntoItsBuddy)
{
    HWND edit = parent.createChild("EDIT", 160);
    HWND spinner = parent.createChild(ODL_SPINNER_CLASS, 170);
    EXPECT_FALSE(OdUiScript_TypeIntoBuddy(spinner, "12")) << "no buddy yet";
    SendMessageA(spinner, CTLM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 8);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(spinner, CTLM_GETBUDDY, 0, 0)), edit);

    SetWindowTextA(edit, "300");  // the dialog's own text is no user input
    parent.clear();
    ASSERT_TRUE(OdUiScript_TypeIntoBuddy(spinner, "4,500"));

    char text[32] = {};
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, "4,500");
    const auto& got = parent.messages();
    ASSERT_FALSE(got.empty());
    const RecordedMessage& last = got.back();
    EXPECT_EQ(last.message, UINT{WM_VSCROLL});
    EXPECT_EQ(LOWORD(last.wParam), OD_SPINNER_EDIT_CHANGED);
    EXPECT_EQ(reinterpret_cast<HWND>(last.lParam), spinner);
    for (size_t i = 0; i + 1 < got.size(); ++i)
        EXPECT_EQ(got[i].message, UINT{WM_COMMAND}) << "only the edit's own notifications come first";

    // The spinner lets go of its edit when it goes, and the edit keeps working.
    DestroyWindow(spinner);
    SetWindowTextA(edit, "7");
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, "7");
}

TEST_F(HostControlTest, StaticShowsABitmapOfAModule)
{
    HWND view = parent.createChild(ODL_STATIC_CLASS, 100);
    HINSTANCE module = GetModuleHandleA(nullptr);
    EXPECT_EQ(SendMessageA(view, CTLM_GETBITMAPID, 0, 0), 0);
    EXPECT_TRUE(SendMessageA(view, CTLM_SETBITMAP, reinterpret_cast<WPARAM>(module), IDB_TEST_SWATCH));
    EXPECT_EQ(SendMessageA(view, CTLM_GETBITMAPID, 0, 0), IDB_TEST_SWATCH);
    EXPECT_NE(SendMessageA(view, CTLM_GETBITMAP, 0, 0), 0);

    EXPECT_FALSE(SendMessageA(view, CTLM_SETBITMAP, reinterpret_cast<WPARAM>(module), 9999));
    EXPECT_EQ(SendMessageA(view, CTLM_GETBITMAPID, 0, 0), IDB_TEST_SWATCH) << "a missing bitmap keeps the old one";
}

}  // namespace

namespace {

// What a control paints, read back through a memory context.
class ControlPaintTest : public ::testing::Test {
protected:
    void Print(HWND control) { SendMessageA(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT); }

    MessageRecorder parent;
    MemoryCanvas canvas{64, 128};
    HDC dc = canvas.dc();
};

TEST_F(ControlPaintTest, StaticPaintsItsBitmapAtTheTopLeft)
{
    HWND view = parent.createChild(ODL_STATIC_CLASS, 100);
    SendMessageA(view, CTLM_SETBITMAP, reinterpret_cast<WPARAM>(GetModuleHandleA(nullptr)), IDB_TEST_SWATCH);
    Print(view);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 3, 1), RGB(0, 255, 255));
    EXPECT_EQ(GetPixel(dc, 5, 0), GetSysColor(COLOR_BTNFACE)) << "the rest is the dialog's face";
}

TEST_F(ControlPaintTest, FaderThumbRisesWithItsPosition)
{
    HWND fader = parent.createChild(ODL_FADER_CLASS, 201);  // 40 x 80 pixels
    SetRange(fader, -600, 200);
    const COLORREF thumb = GetSysColor(COLOR_BTNHIGHLIGHT);
    SendMessageA(fader, CTLM_SETPOS, 1, 200);
    Print(fader);
    EXPECT_EQ(GetPixel(dc, 2, 3), thumb) << "the maximum sits at the top";
    EXPECT_NE(GetPixel(dc, 2, 76), thumb);
    SendMessageA(fader, CTLM_SETPOS, 1, -600);
    Print(fader);
    EXPECT_NE(GetPixel(dc, 2, 3), thumb);
    EXPECT_EQ(GetPixel(dc, 2, 76), thumb);
}

}  // namespace
