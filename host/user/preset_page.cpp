#include "preset_page.h"

#include <vector>

#include "preset_script.h"

namespace {

// The request of the page being created, for the messages that come before WM_INITDIALOG.
PresetDialogRequest* gRequestBeingCreated = nullptr;
// What the plug-in's procedure returned for the outermost message of the host, and for
// WM_INITDIALOG: the messages the page sends itself meanwhile run nested.
int gPageDepth = 0;
INT_PTR gOutermostReturn = FALSE;
INT_PTR gInitDialogReturn = FALSE;

PresetDialogRequest* RequestOfPage(HWND page, UINT message, LPARAM lParam)
{
    PresetDialogRequest* request = reinterpret_cast<PresetDialogRequest*>(GetWindowLongPtrA(page, DWLP_USER));
    if (request)
        return request;
    request = message == WM_INITDIALOG ? reinterpret_cast<PresetDialogRequest*>(lParam) : gRequestBeingCreated;
    if (request)
        SetWindowLongPtrA(page, DWLP_USER, reinterpret_cast<LONG_PTR>(request));
    return request;
}

// Keeps the request in the page's DWLP_USER word at every message, then lets the plug-in's
// procedure answer.
INT_PTR CALLBACK PresetPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    PresetDialogRequest* request = RequestOfPage(page, message, lParam);
    if (!request || !request->dialogProc)
        return FALSE;
    ++gPageDepth;
    const INT_PTR returned = request->dialogProc(page, message, wParam, lParam);
    if (--gPageDepth == 0)
        gOutermostReturn = returned;
    if (message == WM_INITDIALOG)
        gInitDialogReturn = returned;
    return returned;
}

HWND CreateFromTemplate(HWND frame, PresetDialogRequest* request)
{
    return CreateDialogParamA(request->module, MAKEINTRESOURCEA(request->dialogId), frame, PresetPageProc,
                              reinterpret_cast<LPARAM>(request));
}

#if defined(_WIN32)

// The template's style word, at its place in a DIALOGEX or a plain DIALOG template.
DWORD* TemplateStyle(void* copy, DWORD** exStyle)
{
    // DIALOGEX: version, signature, help id, extended style, style. DIALOG: style, extended style.
    WORD* words = static_cast<WORD*>(copy);
    const bool extended = words[0] == 1 && words[1] == 0xFFFF;
    DWORD* style = reinterpret_cast<DWORD*>(words + (extended ? 6 : 0));
    *exStyle = extended ? style - 1 : style + 1;
    return style;
}

// A pop-up template becomes a child control window of the frame: the plug-in's own template
// stays as it is, the copy loses caption, frame and pop-up style.
HWND CreateChildPage(HWND frame, PresetDialogRequest* request)
{
    HRSRC found = FindResourceA(request->module, MAKEINTRESOURCEA(request->dialogId), MAKEINTRESOURCEA(5));
    HGLOBAL loaded = found ? LoadResource(request->module, found) : nullptr;
    const void* original = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = found ? SizeofResource(request->module, found) : 0;
    if (!original || size < sizeof(DLGTEMPLATE))
        return nullptr;
    std::vector<uint8_t> copy(static_cast<const uint8_t*>(original), static_cast<const uint8_t*>(original) + size);
    DWORD* exStyle = nullptr;
    DWORD* style = TemplateStyle(copy.data(), &exStyle);
    *style &= ~static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | WS_VISIBLE |
                                  WS_MINIMIZEBOX | WS_MAXIMIZEBOX | DS_SYSMODAL);
    *style |= WS_CHILD | DS_CONTROL;
    *exStyle = (*exStyle & ~static_cast<DWORD>(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE)) |
               WS_EX_CONTROLPARENT;
    return CreateDialogIndirectParamA(request->module, reinterpret_cast<DLGTEMPLATE*>(copy.data()), frame,
                                      PresetPageProc, reinterpret_cast<LPARAM>(request));
}

#else

// Headless pages are never shown: the template's own window serves.
HWND CreateChildPage(HWND frame, PresetDialogRequest* request)
{
    return CreateFromTemplate(frame, request);
}

#endif

}  // namespace

LONG_PTR SendToPage(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    SetWindowLongPtrA(page, DWLP_MSGRESULT, 0);
    gOutermostReturn = FALSE;
    SendMessageA(page, message, wParam, lParam);
    const INT_PTR returned = gOutermostReturn;
    const LONG_PTR answer = returned ? GetWindowLongPtrA(page, DWLP_MSGRESULT) : 0;
    LogPageMessage(OdUiPageMessage{message, wParam, returned, answer});
    return answer;
}

HWND CreatePresetPage(HWND frame, PresetDialogRequest* request, PageEmbedding embedding)
{
    PresetDialogRequest* outer = gRequestBeingCreated;
    gRequestBeingCreated = request;
    gInitDialogReturn = FALSE;
    HWND page =
        embedding == PageEmbedding::Child ? CreateChildPage(frame, request) : CreateFromTemplate(frame, request);
    gRequestBeingCreated = outer;
    if (page)
        LogPageMessage(OdUiPageMessage{WM_INITDIALOG, 0, gInitDialogReturn, 0});
    return page;
}
