#include "page_driver.h"

#include "abi/host_user.h"
#include "odl_ui_script.h"
#include "glue/plugin_module.h"
#include "glue/preset_dialog.h"
#if !defined(_WIN32)
#include "headless_script.h"
#endif

namespace {

DLGPROC gOpening = nullptr;  // the procedure of the page being created
// What the procedure returned for the outermost message: messages the page causes while it
// handles one (an edit's change notice) arrive nested.
int gDepth = 0;
INT_PTR gOutermostReturn = FALSE;

}  // namespace

INT_PTR CALLBACK PageDriver::HostedProcedure(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        SetWindowLongPtrA(page, DWLP_USER, lParam);
    auto* request = reinterpret_cast<PresetDialogRequest*>(GetWindowLongPtrA(page, DWLP_USER));
    DLGPROC procedure = request ? request->dialogProc : gOpening;
    if (!procedure)
        return FALSE;
    ++gDepth;
    const INT_PTR returned = procedure(page, message, wParam, lParam);
    if (--gDepth == 0)
        gOutermostReturn = returned;
    return returned;
}

PageDriver::PageDriver(EditContext* context, uint32_t templateId, DLGPROC procedure, void* payload,
                       uint32_t payloadSize)
{
    FillPresetDialogRequest(&request_, context, templateId, "Page under test", procedure, 0, "", payload, payloadSize,
                            PRESET_REQUEST_FLAGS);
    gOpening = procedure;
    page_ = CreateDialogParamA(PluginModule(), MAKEINTRESOURCEA(templateId), nullptr, HostedProcedure,
                               reinterpret_cast<LPARAM>(&request_));
    gOpening = nullptr;
}

PageDriver::~PageDriver()
{
    if (page_)
        DestroyWindow(page_);
}

LONG_PTR PageDriver::Send(UINT message, WPARAM wParam)
{
    if (!ProcedureReturn(message, wParam, reinterpret_cast<LPARAM>(request_.payload)))
        return -1;
    return GetWindowLongPtrA(page_, DWLP_MSGRESULT);
}

INT_PTR PageDriver::ProcedureReturn(UINT message, WPARAM wParam, LPARAM lParam)
{
    gOutermostReturn = FALSE;
    SendMessageA(page_, message, wParam, lParam);
    return gOutermostReturn;
}

std::string PageDriver::Text(int id) const
{
    char buffer[256] = {};
    GetDlgItemTextA(page_, id, buffer, sizeof buffer);
    return buffer;
}

int32_t PageDriver::Position(int id) const
{
    return static_cast<int32_t>(SendDlgItemMessageA(page_, id, CTLM_GETPOS, 0, 0));
}

int32_t PageDriver::Minimum(int id) const
{
    return static_cast<int32_t>(SendDlgItemMessageA(page_, id, CTLM_GETMIN, 0, 0));
}

int32_t PageDriver::Maximum(int id) const
{
    return static_cast<int32_t>(SendDlgItemMessageA(page_, id, CTLM_GETMAX, 0, 0));
}

int PageDriver::Selection(int id) const
{
    return static_cast<int>(SendDlgItemMessageA(page_, id, CB_GETCURSEL, 0, 0));
}

void PageDriver::ChooseComboItem(int id, int index)
{
#if defined(_WIN32)
    SendDlgItemMessageA(page_, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(page_, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(id)));
#else
    HeadlessSelectComboItem(Item(id), index);
#endif
}

void PageDriver::Scroll(int id, int code, int thumb)
{
    OdUiScript_ScrollControl(Item(id), code, thumb);
}

void PageDriver::TypeText(int editId, const char* text)
{
#if defined(_WIN32)
    SetDlgItemTextA(page_, editId, text);
#else
    HeadlessTypeText(Item(editId), text);
#endif
}

void PageDriver::Click(int buttonId)
{
#if defined(_WIN32)
    SendMessageA(page_, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), reinterpret_cast<LPARAM>(Item(buttonId)));
#else
    HeadlessClickButton(Item(buttonId));
#endif
}
