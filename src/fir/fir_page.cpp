#include "fir_page.h"

#include "fir_outcome.h"
#include "abi/host_kernel.h"
#include "abi/preset_dialog_request.h"
#include "base/x87_precision.h"

namespace {

INT_PTR Fetch(const FirPage& page, HWND dialog, WPARAM wParam)
{
    const int16_t index = static_cast<int16_t>(LOWORD(wParam));
    if (index != -1)
        return AnswerHost(dialog, page.fetchPreset(dialog, index));
    page.readFields(dialog);
    return AnswerHost(dialog, page.normalise(dialog));
}

INT_PTR Show(const FirPage& page, HWND dialog)
{
    const int32_t normalised = page.normalise(dialog);
    if (normalised)
        page.showFields(dialog);
    return AnswerHost(dialog, normalised);
}

// The settings on the host's preview context. Every preview that ran ends with the end-of-run
// call the host expects, refusals included.
INT_PTR Preview(const FirPage& page, HWND dialog)
{
    if (!page.normalise(dialog))
        return AnswerHost(dialog, 0);
    EditContext* preview = PresetRequestOf(dialog)->previewContext;
    if (!preview)
        return AnswerHost(dialog, 0);
    const int32_t result = page.runPreview(preview, dialog);
    if (IsFirRefusal(result))
        ReportFirRefusal(result);
    GetSampleValue16(preview, 0, 0, 1);
    return AnswerHost(dialog, result == 0);
}

}  // namespace

INT_PTR FirPageMessage(const FirPage& page, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HostCallPrecision precision;
    if (!PresetRequestOf(dialog))
        return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        return page.initDialog(dialog);
    case WM_COMMAND:
        return page.command(dialog, wParam);
    case WM_VSCROLL:
        return page.verticalScroll(dialog, wParam, lParam);
    case PDM_FETCH:
        return Fetch(page, dialog, wParam);
    case PDM_SHOW:
        return Show(page, dialog);
    case PDM_CHECK:
        return AnswerHost(dialog, page.normalise(dialog));
    case PDM_PREVIEW:
        return Preview(page, dialog);
    default:
        return FALSE;
    }
}
