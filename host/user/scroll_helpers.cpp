// Fader_DefScrollProc, Trackbar_DefScrollProc and Spinner_DefScrollProc: the position a scroll
// message asks for, set on the control. Directions follow the familiar controls: a vertical
// fader's top is its maximum and the spinner's up arrow increases, while a horizontal trackbar
// grows to the right (SB_LINEUP and SB_PAGEUP are left there).
#include "host_controls.h"

namespace {

enum class Direction { UpIncreases, RightIncreases };

int32_t ScrolledPosition(HWND control, Direction direction, WPARAM wParam, int32_t smallStep, int32_t largeStep,
                         int32_t current)
{
    const int sign = direction == Direction::UpIncreases ? 1 : -1;  // sign of an "up" step
    const int64_t lower = static_cast<int32_t>(ReadSlot(control, kSlotMin));
    const int64_t upper = static_cast<int32_t>(ReadSlot(control, kSlotMax));
    const int64_t top = direction == Direction::UpIncreases ? upper : lower;
    const int64_t bottom = direction == Direction::UpIncreases ? lower : upper;
    int64_t target = current;
    switch (LOWORD(wParam)) {
    case SB_LINEUP:
        target = int64_t{current} + sign * int64_t{smallStep};
        break;
    case SB_LINEDOWN:
        target = int64_t{current} - sign * int64_t{smallStep};
        break;
    case SB_PAGEUP:
        target = int64_t{current} + sign * int64_t{largeStep};
        break;
    case SB_PAGEDOWN:
        target = int64_t{current} - sign * int64_t{largeStep};
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        target = static_cast<short>(HIWORD(wParam));
        break;
    case SB_TOP:
        target = top;
        break;
    case SB_BOTTOM:
        target = bottom;
        break;
    default:
        return current;  // SB_ENDSCROLL, the spinner's edit report and anything else
    }
    const int32_t position = ClampIntoRange(control, target);
    SendMessageA(control, CTLM_SETPOS, 1, position);
    return position;
}

bool IsScrollMessage(UINT message)
{
    return message == WM_VSCROLL || message == WM_HSCROLL;
}

int32_t ControlPosition(HWND control)
{
    return static_cast<int32_t>(SendMessageA(control, CTLM_GETPOS, 0, 0));
}

}  // namespace

extern "C" {

ODLUSR_API int32_t ODLAPI Fader_DefScrollProc(UINT message, WPARAM wParam, HWND control, int32_t smallStep,
                                              int32_t largeStep)
{
    const int32_t current = ControlPosition(control);
    if (!IsScrollMessage(message))
        return current;
    return ScrolledPosition(control, Direction::UpIncreases, wParam, smallStep, largeStep, current);
}

ODLUSR_API int32_t ODLAPI Trackbar_DefScrollProc(UINT message, WPARAM wParam, HWND control, int32_t smallStep,
                                                 int32_t largeStep)
{
    const int32_t current = ControlPosition(control);
    if (!IsScrollMessage(message))
        return current;
    return ScrolledPosition(control, Direction::RightIncreases, wParam, smallStep, largeStep, current);
}

// The spinner steps from the caller's value, which may be a number the user typed.
ODLUSR_API int32_t ODLAPI Spinner_DefScrollProc(UINT message, WPARAM wParam, HWND control, int32_t smallStep,
                                                int32_t largeStep, int32_t current)
{
    if (!IsScrollMessage(message))
        return current;
    return ScrolledPosition(control, Direction::UpIncreases, wParam, smallStep, largeStep, current);
}

}  // extern "C"
