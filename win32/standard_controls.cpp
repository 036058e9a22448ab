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

struct EditData : ControlData {
    LRESULT limit = 30000;  // a single-line edit's default limit
    DWORD selectionStart = 0;
    DWORD selectionEnd = 0;
    bool modified = false;  // set by typing, cleared by WM_SETTEXT
};

struct ButtonData : ControlData {
    UINT check = BST_UNCHECKED;
    UINT state = 0;
};

struct ComboItem {
    std::string text;
    LPARAM data = 0;
};

struct ComboData : ControlData {
    std::vector<ComboItem> items;
    int selection = -1;
    bool dropped = false;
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

int FindItem(const ComboData& data, WPARAM start, const char* text, bool exact)
{
    int count = static_cast<int>(data.items.size());
    if (!text || count == 0)
        return CB_ERR;
    int first = static_cast<int>(static_cast<INT_PTR>(start));
    first = (first < -1 || first >= count) ? -1 : first;
    size_t length = std::string(text).size();
    for (int step = 1; step <= count; ++step) {
        const std::string& item = data.items[size_t((first + step) % count)].text;
        bool match = exact ? strcasecmp(item.c_str(), text) == 0 : strncasecmp(item.c_str(), text, length) == 0;
        if (match)
            return (first + step) % count;
    }
    return CB_ERR;
}

int InsertItem(Window& window, ComboData& data, int index, const char* text)
{
    std::string itemText = text ? text : "";
    int count = static_cast<int>(data.items.size());
    if (index < 0 && (window.style & CBS_SORT)) {
        index = 0;
        while (index < count && strcasecmp(data.items[size_t(index)].text.c_str(), itemText.c_str()) <= 0)
            ++index;
    } else if (index < 0) {
        index = count;
    }
    if (index > count)
        return CB_ERR;
    data.items.insert(data.items.begin() + index, ComboItem{itemText, 0});
    if (data.selection >= index)
        ++data.selection;
    return index;
}

bool IsDropDownList(const Window& window) { return (window.style & 3) == CBS_DROPDOWNLIST; }

LRESULT ComboText(Window& window, ComboData& data, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsDropDownList(window))
        return DefWindowProcA(window.handle(), message, wParam, lParam);
    std::string text = data.selection >= 0 ? data.items[size_t(data.selection)].text : "";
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
        data.selectionStart = data.selectionEnd = 0;
        data.modified = false;
        InvalidateRect(handle, nullptr, TRUE);
        if (!(window->style & ES_MULTILINE)) {
            NotifyParent(*window, EN_UPDATE);
            if (FindWindowQuietly(handle))
                NotifyParent(*window, EN_CHANGE);
        }
        return TRUE;
    case EM_LIMITTEXT:
        data.limit = wParam ? static_cast<LRESULT>(wParam) : 0x7FFFFFFE;
        return 0;
    case EM_GETLIMITTEXT:
        return data.limit;
    case EM_SETSEL:
        data.selectionStart = static_cast<DWORD>(wParam);
        data.selectionEnd = static_cast<DWORD>(lParam);
        return 0;
    case EM_GETSEL:
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = data.selectionStart;
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = data.selectionEnd;
        return MAKELRESULT(data.selectionStart, data.selectionEnd);
    case EM_GETMODIFY:
        return data.modified;
    case EM_SETMODIFY:
        data.modified = wParam != 0;
        return 0;
    case EM_SETREADONLY:
        window->style = wParam ? (window->style | ES_READONLY) : (window->style & ~ES_READONLY);
        return TRUE;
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
    case BM_GETSTATE:
        return data.state | (IsCheckable(window->style) ? data.check : 0);
    case BM_SETSTATE:
        data.state = wParam ? 0x0004 : 0;  // BST_PUSHED
        return 0;
    case BM_SETSTYLE:
        window->style = (window->style & ~0xFFFFu) | LOWORD(wParam);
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
        return InsertItem(*window, data, -1, reinterpret_cast<const char*>(lParam));
    case CB_INSERTSTRING:
        return InsertItem(*window, data, index < 0 ? count : index, reinterpret_cast<const char*>(lParam));
    case CB_DELETESTRING:
        if (!validIndex)
            return CB_ERR;
        data.items.erase(data.items.begin() + index);
        if (data.selection == index)
            data.selection = -1;
        else if (data.selection > index)
            --data.selection;
        return static_cast<LRESULT>(data.items.size());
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
            window->text = data.items[size_t(index)].text;
        InvalidateRect(handle, nullptr, TRUE);
        return validIndex ? index : CB_ERR;
    case CB_GETLBTEXT:
        if (!validIndex || !lParam)
            return CB_ERR;
        lstrcpyA(reinterpret_cast<char*>(lParam), data.items[size_t(index)].text.c_str());
        return static_cast<LRESULT>(data.items[size_t(index)].text.size());
    case CB_GETLBTEXTLEN:
        return validIndex ? static_cast<LRESULT>(data.items[size_t(index)].text.size()) : CB_ERR;
    case CB_GETITEMDATA:
        return validIndex ? data.items[size_t(index)].data : CB_ERR;
    case CB_SETITEMDATA:
        if (!validIndex)
            return CB_ERR;
        data.items[size_t(index)].data = lParam;
        return TRUE;
    case CB_FINDSTRING:
        return FindItem(data, wParam, reinterpret_cast<const char*>(lParam), false);
    case CB_FINDSTRINGEXACT:
        return FindItem(data, wParam, reinterpret_cast<const char*>(lParam), true);
    case CB_SELECTSTRING: {
        int found = FindItem(data, wParam, reinterpret_cast<const char*>(lParam), false);
        if (found != CB_ERR)
            data.selection = found;
        return found;
    }
    case CB_SHOWDROPDOWN:
        data.dropped = wParam != 0;
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return data.dropped;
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
    data.selectionStart = data.selectionEnd = static_cast<DWORD>(window->text.size());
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
