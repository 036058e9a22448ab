// A plug-in page opened the way the host's preset dialog opens it (the request in DWLP_USER from
// the first message on), and a person's actions on its controls, in both builds.
#pragma once

#include <windows.h>

#include <string>

#include "preset_dialog_request.h"

class PageDriver {
public:
    // Opens template `templateId` of the plug-in module with `procedure` over `payload`.
    PageDriver(EditContext* context, uint32_t templateId, DLGPROC procedure, void* payload, uint32_t payloadSize);
    ~PageDriver();
    PageDriver(const PageDriver&) = delete;
    PageDriver& operator=(const PageDriver&) = delete;

    HWND page() const { return page_; }
    HWND item(int id) const { return GetDlgItem(page_, id); }
    PresetDialogRequest& request() { return request_; }

    // A host message; answers the page's DWLP_MSGRESULT word, or -1 when the page did not take it.
    LONG_PTR send(UINT message, WPARAM wParam = 0);
    // What the page's procedure itself returned for a message.
    INT_PTR procedureReturn(UINT message, WPARAM wParam, LPARAM lParam);

    std::string text(int id) const;
    int32_t position(int id) const;  // a host control's CTLM_GETPOS
    int32_t minimum(int id) const;
    int32_t maximum(int id) const;
    bool enabled(int id) const { return IsWindowEnabled(item(id)) != FALSE; }
    // The control's own visible state (the page itself is never shown here).
    bool visible(int id) const { return (GetWindowLongA(item(id), GWL_STYLE) & WS_VISIBLE) != 0; }
    int selection(int id) const;  // a combo box's current item

    // A person's actions.
    void chooseComboItem(int id, int index);
    void scroll(int id, int code, int thumb = 0);  // a host control's scroll report
    void typeText(int editId, const char* text);   // into an edit, without leaving it
    void click(int buttonId);

private:
    static INT_PTR CALLBACK HostedProcedure(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

    PresetDialogRequest request_{};
    HWND page_ = nullptr;
};
