#include "preset_frame.h"

#include "preset_store.h"
#include "ui_module.h"

namespace {

const char kFrameClass[] = "OdPresetFrame";

// The page sits above the row of the list and the buttons; the frame is never shown by the
// scripted dialog, so a fixed layout serves.
constexpr int kRowTop = 400;
constexpr int kRowHeight = 24;

LRESULT CALLBACK PresetFrameProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(frame, message, wParam, lParam);
}

HWND AddFrameControl(HWND frame, const char* className, const char* text, DWORD style, int x, int width, int id)
{
    return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, x, kRowTop, width,
                           kRowHeight, frame, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), UiModule(), nullptr);
}

}  // namespace

void RegisterPresetFrameClass(HINSTANCE module)
{
    WNDCLASSA frameClass = {};
    frameClass.lpfnWndProc = PresetFrameProc;
    frameClass.hInstance = module;
    frameClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    frameClass.lpszClassName = kFrameClass;
    RegisterClassA(&frameClass);
}

void UnregisterPresetFrameClass(HINSTANCE module)
{
    UnregisterClassA(kFrameClass, module);
}

HWND CreatePresetFrame(HWND owner, const PresetDialogRequest* request)
{
    const char* title = request->title ? request->title : "";
    HWND frame =
        CreateWindowExA(WS_EX_DLGMODALFRAME, kFrameClass, title, WS_POPUP | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT,
                        CW_USEDEFAULT, 560, kRowTop + 2 * kRowHeight + 16, owner, nullptr, UiModule(), nullptr);
    if (!frame)
        return nullptr;
    HWND list = AddFrameControl(frame, "COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL, 8, 240, kFramePresetListId);
    for (const std::string& name : ListPresetNames(request->storeKey, request->processId))
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    AddFrameControl(frame, "BUTTON", "Preview", BS_PUSHBUTTON, 280, 80, kFramePreviewId);
    AddFrameControl(frame, "BUTTON", "OK", BS_DEFPUSHBUTTON, 368, 80, IDOK);
    AddFrameControl(frame, "BUTTON", "Cancel", BS_PUSHBUTTON, 456, 80, IDCANCEL);
    return frame;
}
