// A plug-in page opened the way the host's preset dialog opens it (the request in DWLP_USER from
// the first message on), and a person's actions on its controls, in both builds.
#pragma once

#include <windows.h>

#include <string>

#include "abi/preset_dialog_request.h"

class PageDriver {
public:
    // Opens template `templateId` of the plug-in module with `procedure` over `payload`.
    PageDriver(EditContext* context, uint32_t templateId, DLGPROC procedure, void* payload, uint32_t payloadSize);
    ~PageDriver();
    PageDriver(const PageDriver&) = delete;
    PageDriver& operator=(const PageDriver&) = delete;

    HWND Page() const { return page_; }
    HWND Item(int id) const { return GetDlgItem(page_, id); }
    PresetDialogRequest& Request() { return request_; }

    // A host message; answers the page's DWLP_MSGRESULT word, or -1 when the page did not take it.
    LONG_PTR Send(UINT message, WPARAM wParam = 0);
    // What the page's procedure itself returned for a message.
    INT_PTR ProcedureReturn(UINT message, WPARAM wParam, LPARAM lParam);

    std::string Text(int id) const;
    int32_t Position(int id) const;  // a host control's CTLM_GETPOS
    int32_t Minimum(int id) const;
    int32_t Maximum(int id) const;
    bool Enabled(int id) const { return IsWindowEnabled(Item(id)) != FALSE; }
    // The control's own visible state (the page itself is never shown here).
    bool Visible(int id) const { return (GetWindowLongA(Item(id), GWL_STYLE) & WS_VISIBLE) != 0; }
    int Selection(int id) const;  // a combo box's current item

    // A person's actions.
    void ChooseComboItem(int id, int index);
    void Scroll(int id, int code, int thumb = 0);  // a host control's scroll report
    void TypeText(int editId, const char* text);   // into an edit, without leaving it
    void Click(int buttonId);

private:
    static INT_PTR CALLBACK HostedProcedure(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

    PresetDialogRequest request_{};
    HWND page_ = nullptr;
};
