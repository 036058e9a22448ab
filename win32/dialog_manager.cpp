// Dialogs: windows of the dialog class built from a template, the dialog procedure protocol of
// DefDlgProcA (DWLP_MSGRESULT), and dialog item helpers.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "dialog_templates.h"
#include "headless_script.h"
#include "module_resources.h"
#include "window_system.h"

namespace headless {
namespace {

struct DialogData : ClassData {
    HFONT font = nullptr;
    bool ownsFont = false;
    bool ended = false;
    INT_PTR result = 0;
    ~DialogData() override
    {
        if (ownsFont)
            DeleteObject(font);
    }
};

DialogData* DialogDataOf(HWND dialog)
{
    Window* window = FindWindowQuietly(dialog);
    return window ? dynamic_cast<DialogData*>(window->classData.get()) : nullptr;
}

RECT DialogUnitsToPixels(int x, int y, int width, int height)
{
    return RECT{MulDiv(x, HEADLESS_DIALOG_BASE_X, 4), MulDiv(y, HEADLESS_DIALOG_BASE_Y, 8),
                MulDiv(x + width, HEADLESS_DIALOG_BASE_X, 4), MulDiv(y + height, HEADLESS_DIALOG_BASE_Y, 8)};
}

// Messages whose answer is the dialog procedure's own return value rather than DWLP_MSGRESULT.
bool AnswersDirectly(UINT message)
{
    switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_INITDIALOG:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
        return true;
    }
    return false;
}

LRESULT DefaultDialogHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    DialogData* data = DialogDataOf(dialog);
    switch (message) {
    case WM_SETFONT:
        if (data)
            data->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return data ? reinterpret_cast<LRESULT>(data->font) : 0;
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        auto brush =
            reinterpret_cast<HBRUSH>(SendMessageA(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
        RECT client;
        GetClientRect(dialog, &client);
        FillRect(dc, &client, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case WM_CLOSE:
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return 0;
    }
    return DefWindowProcA(dialog, message, wParam, lParam);
}

HWND FirstTabStop(HWND dialog)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        LONG style = GetWindowLongA(child, GWL_STYLE);
        if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED))
            return child;
    }
    return nullptr;
}

HFONT DialogFont(const HeadlessDialogResource& resource)
{
    if (!(resource.style & DS_SETFONT) || !resource.faceName)
        return nullptr;
    int height = -MulDiv(resource.pointSize, 96, 72);
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, resource.faceName);
}

bool CreateControls(HWND dialog, const HeadlessDialogResource& resource, HINSTANCE instance, HFONT font)
{
    for (uint32_t i = 0; i < resource.controlCount; ++i) {
        const HeadlessDialogControl& control = resource.controls[i];
        RECT pixels = DialogUnitsToPixels(control.x, control.y, control.width, control.height);
        HWND item = CreateWindowExA(control.exStyle | WS_EX_NOPARENTNOTIFY, control.className, control.text,
                                    control.style | WS_CHILD, pixels.left, pixels.top, pixels.right - pixels.left,
                                    pixels.bottom - pixels.top, dialog,
                                    reinterpret_cast<HMENU>(static_cast<intptr_t>(control.id)), instance, nullptr);
        if (!item) {
            if (resource.style & DS_NOFAILCREATE)
                continue;
            std::fprintf(stderr, "headless: dialog %u: control %d of class \"%s\" cannot be created\n", resource.id,
                         control.id, control.className ? control.className : "?");
            return false;
        }
        if (font)
            SendMessageA(item, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    return true;
}

}  // namespace

HWND CreateDialogFromResource(const HeadlessDialogResource& resource, HINSTANCE instance, HWND parent,
                              DLGPROC procedure, LPARAM initParam)
{
    RECT pixels = DialogUnitsToPixels(resource.x, resource.y, resource.width, resource.height);
    // The procedure sees no message before the dialog and its controls exist, as on Windows.
    HWND dialog = CreateWindowExA(resource.exStyle, WC_DIALOG, resource.caption ? resource.caption : "",
                                  resource.style & ~WS_VISIBLE, pixels.left, pixels.top, pixels.right - pixels.left,
                                  pixels.bottom - pixels.top, parent, nullptr, instance, nullptr);
    if (!dialog)
        return nullptr;
    auto data = std::make_unique<DialogData>();
    data->font = DialogFont(resource);
    data->ownsFont = data->font != nullptr;
    HFONT font = data->font;
    FindWindowQuietly(dialog)->classData = std::move(data);

    if (!CreateControls(dialog, resource, instance, font)) {
        DestroyWindow(dialog);
        return nullptr;
    }
    SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
    if (font)
        SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (!IsWindow(dialog))
        return nullptr;
    HWND focus = FirstTabStop(dialog);
    if (SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), initParam) && IsWindow(dialog) && focus)
        SetFocus(focus);
    if (!IsWindow(dialog))
        return nullptr;
    if (resource.style & WS_VISIBLE)
        ShowWindow(dialog, SW_SHOWNORMAL);
    return dialog;
}

}  // namespace headless

using namespace headless;

extern "C" {

HWND WINAPI CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC procedure,
                               LPARAM initParam)
{
    const HeadlessDialogResource* resource = FindDialogResource(instance, templateName);
    return resource ? CreateDialogFromResource(*resource, instance, parent, procedure, initParam) : nullptr;
}

HWND WINAPI CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialogTemplate, HWND parent,
                                       DLGPROC procedure, LPARAM initParam)
{
    ParsedDialogTemplate parsed;
    if (!ParseDialogTemplate(dialogTemplate, parsed)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateDialogFromResource(parsed.Resource(), instance, parent, procedure, initParam);
}

LRESULT WINAPI DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!FindWindowObject(dialog))
        return 0;
    Window* window = FindWindowQuietly(dialog);
    if (window->extraBytes.size() < DWLP_USER + sizeof(LONG_PTR))
        return DefWindowProcA(dialog, message, wParam, lParam);
    // The result word is cleared before each message so that a stale answer never leaks.
    SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
    auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
    INT_PTR handled = procedure ? procedure(dialog, message, wParam, lParam) : FALSE;
    if (!IsWindow(dialog))
        return 0;
    if (!handled)
        return DefaultDialogHandling(dialog, message, wParam, lParam);
    if (AnswersDirectly(message))
        return handled;
    return GetWindowLongPtrA(dialog, DWLP_MSGRESULT);
}

BOOL WINAPI EndDialog(HWND dialog, INT_PTR result)
{
    DialogData* data = DialogDataOf(dialog);
    if (!data) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    data->ended = true;
    data->result = result;
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

BOOL HeadlessDialogEnded(HWND dialog, INT_PTR* result)
{
    DialogData* data = DialogDataOf(dialog);
    if (!data || !data->ended)
        return FALSE;
    if (result)
        *result = data->result;
    return TRUE;
}

BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect)
{
    if (!FindWindowObject(dialog) || !rect)
        return FALSE;
    *rect = DialogUnitsToPixels(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    return TRUE;
}

HWND WINAPI GetDlgItem(HWND dialog, int id)
{
    Window* window = FindWindowObject(dialog);
    if (!window)
        return nullptr;
    for (Window* child : window->children)
        if (static_cast<int>(child->id) == id)
            return child->Handle();
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

int WINAPI GetDlgCtrlID(HWND window)
{
    Window* object = FindWindowObject(window);
    return object && object->IsChild() ? static_cast<int>(object->id) : 0;
}

LRESULT WINAPI SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessageA(item, message, wParam, lParam) : 0;
}

BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text)
{
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowTextA(item, text) : FALSE;
}

UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR text, int capacity)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        if (text && capacity > 0)
            text[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowTextA(item, text, capacity));
}

BOOL WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    char text[16];
    wsprintfA(text, isSigned ? "%d" : "%u", value);
    return SetDlgItemTextA(dialog, id, text);
}

UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    char text[64];
    GetDlgItemTextA(dialog, id, text, sizeof text);
    const char* start = text;
    while (*start == ' ')
        ++start;
    char* end = nullptr;
    long long value = std::strtoll(start, &end, 10);
    while (end && *end == ' ')
        ++end;
    bool ok =
        end != start && end && *end == '\0' &&
        (isSigned ? value >= INT32_MIN && value <= INT32_MAX : value >= 0 && value <= UINT32_MAX && *start != '-');
    if (translated)
        *translated = ok;
    return ok ? static_cast<UINT>(value) : 0;
}

BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND item = GetDlgItem(dialog, id);
    if (!item)
        return FALSE;
    SendMessageA(item, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT WINAPI IsDlgButtonChecked(HWND dialog, int id)
{
    return static_cast<UINT>(SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0));
}

}  // extern "C"
