// The scroll helpers: the new position for every scroll code, within the range, set on the control.
#include <gtest/gtest.h>

#include "message_recorder.h"
#include "odl_ui_script.h"

namespace {

WPARAM Code(int code, int thumb = 0)
{
    return MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(thumb));
}

struct ScrollCase {
    WPARAM wParam;
    int32_t expected;
};

class ScrollHelperTest : public ::testing::Test {
protected:
    HWND MakeControl(const char* className, int32_t lower, int32_t upper, int32_t position)
    {
        HWND control = parent.CreateChild(className, 1);
        SendMessageA(control, CTLM_SETMIN, 0, lower);
        SendMessageA(control, CTLM_SETMAX, 0, upper);
        SendMessageA(control, CTLM_SETPOS, 1, position);
        return control;
    }
    MessageRecorder parent;
};

TEST_F(ScrollHelperTest, FaderTopIsItsMaximum)
{
    // A gain fader of -60 to 20 dB in tenths, resting at -15 dB.
    const ScrollCase cases[] = {
        {Code(SB_LINEUP), -149},
        {Code(SB_LINEDOWN), -151},
        {Code(SB_PAGEUP), -140},
        {Code(SB_PAGEDOWN), -160},
        {Code(SB_THUMBPOSITION, -420), -420},
        {Code(SB_THUMBTRACK, 150), 150},
        {Code(SB_TOP), 200},
        {Code(SB_BOTTOM), -600},
        {Code(SB_ENDSCROLL), -150},
    };
    for (const ScrollCase& c : cases) {
        HWND fader = MakeControl(ODL_FADER_CLASS, -600, 200, -150);
        EXPECT_EQ(Fader_DefScrollProc(WM_VSCROLL, c.wParam, fader, 1, 10), c.expected) << LOWORD(c.wParam);
        EXPECT_EQ(SendMessageA(fader, CTLM_GETPOS, 0, 0), c.expected) << LOWORD(c.wParam);
        DestroyWindow(fader);
    }
}

TEST_F(ScrollHelperTest, FaderStopsAtItsEnds)
{
    HWND fader = MakeControl(ODL_FADER_CLASS, -600, 200, 195);
    EXPECT_EQ(Fader_DefScrollProc(WM_VSCROLL, Code(SB_PAGEUP), fader, 1, 10), 200);
    EXPECT_EQ(Fader_DefScrollProc(WM_VSCROLL, Code(SB_LINEUP), fader, 1, 10), 200);
    SendMessageA(fader, CTLM_SETPOS, 1, -598);
    EXPECT_EQ(Fader_DefScrollProc(WM_VSCROLL, Code(SB_PAGEDOWN), fader, 1, 10), -600);
    EXPECT_EQ(Fader_DefScrollProc(WM_VSCROLL, Code(SB_THUMBTRACK, 900), fader, 1, 10), 200);
}

TEST_F(ScrollHelperTest, TrackbarGrowsToTheRight)
{
    // A band width of 0.3 to 2.5 octaves in tenths, resting at 1.0.
    const ScrollCase cases[] = {
        {Code(SB_LINEUP), 9},    {Code(SB_LINEDOWN), 11},          {Code(SB_PAGEUP), 3},
        {Code(SB_PAGEDOWN), 20}, {Code(SB_THUMBPOSITION, 17), 17}, {Code(SB_TOP), 3},
        {Code(SB_BOTTOM), 25},   {Code(SB_ENDSCROLL), 10},
    };
    for (const ScrollCase& c : cases) {
        HWND trackbar = MakeControl(ODL_TRACKBAR_CLASS, 3, 25, 10);
        EXPECT_EQ(Trackbar_DefScrollProc(WM_HSCROLL, c.wParam, trackbar, 1, 10), c.expected) << LOWORD(c.wParam);
        EXPECT_EQ(SendMessageA(trackbar, CTLM_GETPOS, 0, 0), c.expected) << LOWORD(c.wParam);
        DestroyWindow(trackbar);
    }
}

TEST_F(ScrollHelperTest, SpinnerStepsFromTheCallersValue)
{
    // A band frequency of 20 to 15000 Hz; the control sits elsewhere than the field.
    const ScrollCase cases[] = {
        {Code(SB_LINEUP), 1001},    {Code(SB_LINEDOWN), 999},
        {Code(SB_PAGEUP), 1100},    {Code(SB_PAGEDOWN), 900},
        {Code(SB_TOP), 15000},      {Code(SB_BOTTOM), 20},
        {Code(SB_ENDSCROLL), 1000}, {Code(OD_SPINNER_EDIT_CHANGED), 1000},
    };
    for (const ScrollCase& c : cases) {
        HWND spinner = MakeControl(ODL_SPINNER_CLASS, 20, 15000, 300);
        EXPECT_EQ(Spinner_DefScrollProc(WM_VSCROLL, c.wParam, spinner, 1, 100, 1000), c.expected) << LOWORD(c.wParam);
        DestroyWindow(spinner);
    }

    HWND spinner = MakeControl(ODL_SPINNER_CLASS, 20, 15000, 300);
    EXPECT_EQ(Spinner_DefScrollProc(WM_VSCROLL, Code(SB_PAGEUP), spinner, 1, 100, 14950), 15000);
    EXPECT_EQ(SendMessageA(spinner, CTLM_GETPOS, 0, 0), 15000);
    // A typed value outside the range comes back into it with the first step.
    EXPECT_EQ(Spinner_DefScrollProc(WM_VSCROLL, Code(SB_LINEDOWN), spinner, 1, 100, 5), 20);
    // The edit's report leaves a typed value alone, even outside the range.
    EXPECT_EQ(Spinner_DefScrollProc(WM_VSCROLL, Code(OD_SPINNER_EDIT_CHANGED), spinner, 1, 100, 250000), 250000);
}

}  // namespace
