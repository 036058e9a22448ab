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
        HWND control = parent.CreateChild(className, 1);
        ASSERT_NE(control, nullptr);
        SetRange(control, -600, 200);
        EXPECT_EQ(SendMessageA(control, CTLM_GETMIN, 0, 0), -600);
        EXPECT_EQ(SendMessageA(control, CTLM_GETMAX, 0, 0), 200);

        const struct {
            int32_t asked, kept;
        } cases[] = {{-150, -150}, {200, 200}, {201, 200}, {-601, -600}, {-100000, -600}, {0, 0}};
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
    HWND fader = parent.CreateChild(ODL_FADER_CLASS, 201);
    HWND trackbar = parent.CreateChild(ODL_TRACKBAR_CLASS, 500);
    HWND spinner = parent.CreateChild(ODL_SPINNER_CLASS, 170);
    SetRange(fader, -600, 200);
    SetRange(trackbar, 3, 25);

    ASSERT_TRUE(OdUiScript_ScrollControl(fader, SB_THUMBTRACK, -450));
    ASSERT_TRUE(OdUiScript_ScrollControl(trackbar, SB_THUMBPOSITION, 40));  // beyond the range
    ASSERT_TRUE(OdUiScript_ScrollControl(spinner, SB_LINEUP, 0));
    ASSERT_TRUE(OdUiScript_ScrollControl(fader, SB_ENDSCROLL, 0));

    const auto& got = parent.Messages();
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

    HWND edit = parent.CreateChild("EDIT", 160);
    EXPECT_FALSE(OdUiScript_ScrollControl(edit, SB_LINEUP, 0));
}

// Pressing takes the keyboard and grabs the thumb: moving reports each new value once, letting go
// reports where it ended. The spinner steps by the arrow pressed.
TEST_F(HostControlTest, ThePointerDragsTheThumbAndReportsItsTrack)
{
    HWND fader = parent.CreateChild(ODL_FADER_CLASS, 201);  // 40 x 80 pixels: y 79 is the minimum
    HWND trackbar = parent.CreateChild(ODL_TRACKBAR_CLASS, 500);
    SetRange(fader, 0, 79);
    SetRange(trackbar, 0, 39);
    SendMessageA(fader, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 79));
    EXPECT_EQ(GetFocus(), fader);
    SendMessageA(fader, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 40));
    SendMessageA(fader, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(9, 40));   // the same value
    SendMessageA(fader, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, -30));  // above the groove
    SendMessageA(fader, WM_LBUTTONUP, 0, MAKELPARAM(5, 10));
    SendMessageA(fader, WM_MOUSEMOVE, 0, MAKELPARAM(5, 50));  // let go: no report
    SendMessageA(trackbar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(200, 5));
    SendMessageA(trackbar, WM_LBUTTONUP, 0, MAKELPARAM(20, 5));

    struct Report {
        UINT message;
        int code;
        int thumb;
    };
    const Report expected[] = {
        {WM_VSCROLL, SB_THUMBTRACK, 0},     {WM_VSCROLL, SB_THUMBTRACK, 39}, {WM_VSCROLL, SB_THUMBTRACK, 79},
        {WM_VSCROLL, SB_THUMBPOSITION, 69}, {WM_VSCROLL, SB_ENDSCROLL, 0},   {WM_HSCROLL, SB_THUMBTRACK, 39},
        {WM_HSCROLL, SB_THUMBPOSITION, 20}, {WM_HSCROLL, SB_ENDSCROLL, 0},
    };
    const auto& got = parent.Messages();
    ASSERT_EQ(got.size(), sizeof expected / sizeof expected[0]);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].message, expected[i].message) << i;
        EXPECT_EQ(LOWORD(got[i].wParam), expected[i].code) << i;
        EXPECT_EQ(static_cast<short>(HIWORD(got[i].wParam)), expected[i].thumb) << i;
    }
    EXPECT_EQ(GetFocus(), trackbar);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(HostControlTest, SpinnerReportsTextTypedIntoItsBuddy)
{
    HWND edit = parent.CreateChild("EDIT", 160);
    HWND spinner = parent.CreateChild(ODL_SPINNER_CLASS, 170);
    EXPECT_FALSE(OdUiScript_TypeIntoBuddy(spinner, "12")) << "no buddy yet";
    SendMessageA(spinner, CTLM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 8);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(spinner, CTLM_GETBUDDY, 0, 0)), edit);

    SetWindowTextA(edit, "300");  // the dialog's own text is no user input
    parent.Clear();
    ASSERT_TRUE(OdUiScript_TypeIntoBuddy(spinner, "4,500"));

    char text[32] = {};
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, "4,500");
    const auto& got = parent.Messages();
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
    HWND view = parent.CreateChild(ODL_STATIC_CLASS, 100);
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
    HDC dc = canvas.Dc();
};

TEST_F(ControlPaintTest, StaticPaintsItsBitmapAtTheTopLeft)
{
    HWND view = parent.CreateChild(ODL_STATIC_CLASS, 100);
    SendMessageA(view, CTLM_SETBITMAP, reinterpret_cast<WPARAM>(GetModuleHandleA(nullptr)), IDB_TEST_SWATCH);
    Print(view);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 3, 1), RGB(0, 255, 255));
    EXPECT_EQ(GetPixel(dc, 5, 0), GetSysColor(COLOR_BTNFACE)) << "the rest is the dialog's face";
}

TEST_F(ControlPaintTest, FaderThumbRisesWithItsPosition)
{
    HWND fader = parent.CreateChild(ODL_FADER_CLASS, 201);  // 40 x 80 pixels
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

// Disabled, every control is drawn in grey: a hollow thumb, a pale groove, grey arrows. With the
// keyboard it carries a dotted mark along its edge.
TEST_F(ControlPaintTest, DisabledControlsAreGreyAndTheFocusedOneIsMarked)
{
    HWND fader = parent.CreateChild(ODL_FADER_CLASS, 201);  // 40 x 80 pixels
    HWND spinner = parent.CreateChild(ODL_SPINNER_CLASS, 170);
    SetRange(fader, -600, 200);
    SendMessageA(fader, CTLM_SETPOS, 1, -600);  // the thumb at the bottom, rows 72 to 79
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    struct Look {
        bool enabled;
        COLORREF thumbEdge, thumbFace, groove;
    };
    for (const Look& look :
         {Look{true, GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW)},
          Look{false, GetSysColor(COLOR_GRAYTEXT), face, GetSysColor(COLOR_3DLIGHT)}}) {
        SCOPED_TRACE(look.enabled ? "enabled" : "disabled");
        EnableWindow(fader, look.enabled);
        Print(fader);
        EXPECT_EQ(GetPixel(dc, 0, 72), look.thumbEdge);
        EXPECT_EQ(GetPixel(dc, 5, 75), look.thumbFace);
        EXPECT_EQ(GetPixel(dc, 20, 30), look.groove);
    }
    EXPECT_EQ(GetPixel(dc, 0, 0), face) << "no focus, no mark";

    EnableWindow(fader, TRUE);
    SetFocus(fader);
    ASSERT_EQ(GetFocus(), fader);
    Print(fader);
    EXPECT_EQ(GetPixel(dc, 0, 0), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(GetPixel(dc, 1, 0), face);
    EXPECT_EQ(GetPixel(dc, 2, 0), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(GetPixel(dc, 39, 2), GetSysColor(COLOR_BTNTEXT));

    // The spinner's arrows: the tip of the upper one in the middle column.
    RECT box;
    GetClientRect(spinner, &box);
    const int tipX = box.right / 2;
    int tipY = 0;
    Print(spinner);
    while (tipY < box.bottom / 2 && GetPixel(dc, tipX, tipY) != GetSysColor(COLOR_BTNTEXT))
        ++tipY;
    ASSERT_LT(tipY, box.bottom / 2);
    EnableWindow(spinner, FALSE);
    Print(spinner);
    EXPECT_EQ(GetPixel(dc, tipX, tipY), GetSysColor(COLOR_GRAYTEXT));
}

}  // namespace
