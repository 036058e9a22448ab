// The standard control classes by their behaviour: static and edit text, buttons and check
// boxes, combo boxes with their item list. Nothing is drawn.
#include <windows.h>

#include <strings.h>

#include <string>
#include <vector>

#include "headless_script.h"
#include "window_system.h"

namespace headless {
namespace {

// The font every control keeps for WM_GETFONT.
struct ControlData : ClassData {
    HFONT font = nullptr;
};

// Only what the plug-in and the stand-in host ask of these controls is kept: an edit's
// modification flag, a button's check, a combo box's items and selection.
struct EditData : ControlData {
    bool modified = false;  // set by typing, cleared by WM_SETTEXT
};

struct ButtonData : ControlData {
    UINT check = BST_UNCHECKED;
};

struct ComboData : ControlData {
    std::vector<std::string> items;
    int selection = -1;
};

template <typename Data>
Data& DataOf(Window& window)
{
    if (!window.classData)
        window.classData = std::make_unique<Data>();
    return static_cast<Data&>(*window.classData);
}

// WM_SETFONT and WM_GETFONT, common to every control; true when `message` was one of them.
bool HandleFont(ControlData& data, UINT message, WPARAM wParam, LRESULT& result)
{
    if (message == WM_SETFONT) {
        data.font = reinterpret_cast<HFONT>(wParam);
        result = 0;
        return true;
    }
    if (message == WM_GETFONT) {
        result = reinterpret_cast<LRESULT>(data.font);
        return true;
    }
    return false;
}

bool IsCheckable(DWORD style)
{
    DWORD type = style & BS_TYPEMASK;
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON || type == BS_3STATE ||
           type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON;
}

UINT NextCheckOnClick(DWORD style, UINT check)
{
    switch (style & BS_TYPEMASK) {
    case BS_AUTOCHECKBOX:
        return check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    case BS_AUTO3STATE:
        return (check + 1) % 3;
    case BS_AUTORADIOBUTTON:
        return BST_CHECKED;
    }
    return check;
}

// The first item after `start` (wrapping round) whose text is `text`, case aside.
int FindExactItem(const ComboData& data, WPARAM start, const char* text)
{
    int count = static_cast<int>(data.items.size());
    if (!text || count == 0)
        return CB_ERR;
    int first = static_cast<int>(static_cast<INT_PTR>(start));
    first = (first < -1 || first >= count) ? -1 : first;
    for (int step = 1; step <= count; ++step) {
        if (strcasecmp(data.items[size_t((first + step) % count)].c_str(), text) == 0)
            return (first + step) % count;
    }
    return CB_ERR;
}

// CB_ADDSTRING: at the end, or in its place among the items when the box sorts them.
int AddItem(Window& window, ComboData& data, const char* text)
{
    std::string itemText = text ? text : "";
    int count = static_cast<int>(data.items.size());
    int index = count;
    if (window.style & CBS_SORT) {
        index = 0;
        while (index < count && strcasecmp(data.items[size_t(index)].c_str(), itemText.c_str()) <= 0)
            ++index;
    }
    data.items.insert(data.items.begin() + index, itemText);
    if (data.selection >= index)
        ++data.selection;
    return index;
}

bool IsDropDownList(const Window& window)
{
    return (window.style & 3) == CBS_DROPDOWNLIST;
}

LRESULT ComboText(Window& window, ComboData& data, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsDropDownList(window))
        return DefWindowProcA(window.Handle(), message, wParam, lParam);
    std::string text = data.selection >= 0 ? data.items[size_t(data.selection)] : "";
    if (message == WM_GETTEXTLENGTH)
        return static_cast<LRESULT>(text.size());
    char* out = reinterpret_cast<char*>(lParam);
    if (!out || wParam == 0)
        return 0;
    lstrcpynA(out, text.c_str(), static_cast<int>(wParam));
    return lstrlenA(out);
}

}  // namespace

LRESULT CALLBACK StaticProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = FindWindowObject(handle);
    if (!window)
        return 0;
    LRESULT result = 0;
    if (HandleFont(DataOf<ControlData>(*window), message, wParam, result))
        return result;
    if (message == WM_SETTEXT || message == WM_ENABLE) {
        InvalidateRect(handle, nullptr, TRUE);
    }
    return DefWindowProcA(handle, message, wParam, lParam);
}

LRESULT CALLBACK EditProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = FindWindowObject(handle);
    if (!window)
        return 0;
    EditData& data = DataOf<EditData>(*window);
    LRESULT result = 0;
    if (HandleFont(data, message, wParam, result))
        return result;
    switch (message) {
    case WM_SETTEXT:
        // A single-line edit tells its parent about text set by WM_SETTEXT, as a user's typing.
        DefWindowProcA(handle, message, wParam, lParam);
        data.modified = false;
        InvalidateRect(handle, nullptr, TRUE);
        if (!(window->style & ES_MULTILINE)) {
            NotifyParent(*window, EN_UPDATE);
            if (FindWindowQuietly(handle))
                NotifyParent(*window, EN_CHANGE);
        }
        return TRUE;
    case EM_GETMODIFY:
        return data.modified;
    case EM_SETMODIFY:
        data.modified = wParam != 0;
        return 0;
    case WM_ENABLE:
        InvalidateRect(handle, nullptr, TRUE);
        return 0;
    }
    return DefWindowProcA(handle, message, wParam, lParam);
}

LRESULT CALLBACK ButtonProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = FindWindowObject(handle);
    if (!window)
        return 0;
    ButtonData& data = DataOf<ButtonData>(*window);
    LRESULT result = 0;
    if (HandleFont(data, message, wParam, result))
        return result;
    switch (message) {
    case BM_GETCHECK:
        return IsCheckable(window->style) ? data.check : BST_UNCHECKED;
    case BM_SETCHECK:
        if (IsCheckable(window->style)) {
            data.check = static_cast<UINT>(wParam) > BST_INDETERMINATE ? BST_CHECKED : static_cast<UINT>(wParam);
            InvalidateRect(handle, nullptr, TRUE);
        }
        return 0;
    case BM_CLICK:
        if (window->style & WS_DISABLED)
            return 0;
        data.check = NextCheckOnClick(window->style, data.check);
        NotifyParent(*window, BN_CLICKED);
        return 0;
    case WM_SETTEXT:
    case WM_ENABLE:
        InvalidateRect(handle, nullptr, TRUE);
        break;
    }
    return DefWindowProcA(handle, message, wParam, lParam);
}

LRESULT CALLBACK ComboBoxProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = FindWindowObject(handle);
    if (!window)
        return 0;
    ComboData& data = DataOf<ComboData>(*window);
    LRESULT result = 0;
    if (HandleFont(data, message, wParam, result))
        return result;
    int count = static_cast<int>(data.items.size());
    int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    bool validIndex = index >= 0 && index < count;
    switch (message) {
    case CB_ADDSTRING:
        return AddItem(*window, data, reinterpret_cast<const char*>(lParam));
    case CB_RESETCONTENT:
        data.items.clear();
        data.selection = -1;
        return CB_OKAY;
    case CB_GETCOUNT:
        return count;
    case CB_GETCURSEL:
        return data.selection;
    case CB_SETCURSEL:
        // An index out of range clears the selection and answers CB_ERR.
        data.selection = validIndex ? index : -1;
        if (!IsDropDownList(*window) && validIndex)
            window->text = data.items[size_t(index)];
        InvalidateRect(handle, nullptr, TRUE);
        return validIndex ? index : CB_ERR;
    case CB_GETLBTEXT:
        if (!validIndex || !lParam)
            return CB_ERR;
        lstrcpyA(reinterpret_cast<char*>(lParam), data.items[size_t(index)].c_str());
        return static_cast<LRESULT>(data.items[size_t(index)].size());
    case CB_GETLBTEXTLEN:
        return validIndex ? static_cast<LRESULT>(data.items[size_t(index)].size()) : CB_ERR;
    case CB_FINDSTRINGEXACT:
        return FindExactItem(data, wParam, reinterpret_cast<const char*>(lParam));
    case WM_SETTEXT:
        if (IsDropDownList(*window))
            return CB_ERR;
        break;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return ComboText(*window, data, message, wParam, lParam);
    }
    return DefWindowProcA(handle, message, wParam, lParam);
}

void EnsureBuiltInClasses()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    HBRUSH face = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_BTNFACE + 1));
    HBRUSH window = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
    RegisterBuiltInClass("Static", StaticProc, 0, face);
    RegisterBuiltInClass("Edit", EditProc, 0, window);
    RegisterBuiltInClass("Button", ButtonProc, 0, face);
    RegisterBuiltInClass("ComboBox", ComboBoxProc, 0, window);
    RegisterBuiltInClass("#32770", DefDlgProcA, DLGWINDOWEXTRA, face);
}

}  // namespace headless

using namespace headless;

extern "C" {

BOOL HeadlessSelectComboItem(HWND combo, int index)
{
    Window* window = FindWindowObject(combo);
    if (!window || !IsWindowEnabled(combo) || !window->windowClass->builtIn ||
        window->windowClass->procedure != ComboBoxProc)
        return FALSE;
    if (index < 0 || index >= SendMessageA(combo, CB_GETCOUNT, 0, 0))
        return FALSE;
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    NotifyParent(*window, CBN_SELCHANGE);
    return TRUE;
}

BOOL HeadlessTypeText(HWND edit, const char* text)
{
    Window* window = FindWindowObject(edit);
    if (!window || !IsWindowEnabled(edit) || window->windowClass->procedure != EditProc ||
        (window->style & ES_READONLY))
        return FALSE;
    EditData& data = DataOf<EditData>(*window);
    DefWindowProcA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    data.modified = true;
    InvalidateRect(edit, nullptr, TRUE);
    NotifyParent(*window, EN_UPDATE);
    if (FindWindowQuietly(edit))
        NotifyParent(*window, EN_CHANGE);
    return TRUE;
}

BOOL HeadlessClickButton(HWND button)
{
    if (!FindWindowObject(button) || !IsWindowEnabled(button))
        return FALSE;
    SendMessageA(button, BM_CLICK, 0, 0);
    return TRUE;
}

}  // extern "C"
