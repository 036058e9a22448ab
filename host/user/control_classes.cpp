// Registration of the four host control classes. They are global classes, so that dialogs of
// any module (the plug-in's templates) create them by name.
#include "host_controls.h"

namespace {

constexpr int32_t kDefaultMax = 100;

void StartRangeControl(HWND control, ControlKind kind)
{
    StampControl(control, kind);
    WriteSlot(control, kSlotMin, 0);
    WriteSlot(control, kSlotMax, kDefaultMax);
    WriteSlot(control, kSlotPos, 0);
}

template <ControlKind kind>
LRESULT CALLBACK RangeClassProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
        StartRangeControl(control, kind);
    return RangeControlProc(control, message, wParam, lParam);
}

LRESULT CALLBACK StaticClassProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
        StampControl(control, ControlKind::Static);
    return StaticBitmapProc(control, message, wParam, lParam);
}

struct HostClass {
    const char* name;
    WNDPROC procedure;
};

const HostClass kHostClasses[] = {
    {ODL_FADER_CLASS, RangeClassProc<ControlKind::Fader>},
    {ODL_TRACKBAR_CLASS, RangeClassProc<ControlKind::Trackbar>},
    {ODL_SPINNER_CLASS, RangeClassProc<ControlKind::Spinner>},
    {ODL_STATIC_CLASS, StaticClassProc},
};

}  // namespace

void RegisterHostControlClasses(HINSTANCE module)
{
    for (const HostClass& hostClass : kHostClasses) {
        WNDCLASSA windowClass = {};
        windowClass.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = hostClass.procedure;
        windowClass.cbWndExtra = kSlotCount * sizeof(LONG_PTR);
        windowClass.hInstance = module;
        windowClass.lpszClassName = hostClass.name;
        RegisterClassA(&windowClass);
    }
}

void UnregisterHostControlClasses(HINSTANCE module)
{
    for (const HostClass& hostClass : kHostClasses)
        UnregisterClassA(hostClass.name, module);
}
