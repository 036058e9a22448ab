#include "graphic_dialog.h"

#include <stdlib.h>

#include "design/design_codes.h"
#include "fir/fir_outcome.h"
#include "fir/fir_page.h"
#include "graphic_presets.h"
#include "graphic_process.h"
#include "abi/host_kernel.h"
#include "abi/host_user.h"
#include "abi/preset_dialog_request.h"
#include "resources/resource_ids.h"

namespace {

const char* const kAccuracyNames[] = {"Low (fast, good for high bands)", "Medium (great for mid and high bands)",
                                      "High (slow, great for all bands)"};

const int kTextCapacity = 40;
const int32_t kFaderSmallStep = 1, kFaderLargeStep = 10;

GraphicSettings* PayloadOf(HWND dialog)
{
    return static_cast<GraphicSettings*>(PresetRequestOf(dialog)->payload);
}

bool IsFader(int id)
{
    return id >= IDC_GRAPHIC_FADER && id < IDC_GRAPHIC_FADER + GRAPHIC_BAND_COUNT;
}

INT_PTR InitDialog(HWND dialog)
{
    for (int k = 0; k < GRAPHIC_BAND_COUNT; ++k) {
        SendDlgItemMessageA(dialog, IDC_GRAPHIC_FADER + k, CTLM_SETMIN, 0, -600);
        SendDlgItemMessageA(dialog, IDC_GRAPHIC_FADER + k, CTLM_SETMAX, 0, 200);
    }
    // From the top band down: a band is dropped only when every band above it is.
    const uint32_t rate = PresetRequestOf(dialog)->context->sampleRate;
    for (int k = GRAPHIC_BAND_COUNT - 1; k >= 0 && !GraphicBandAvailable(k, rate); --k)
        DisableBand(dialog, k);
    for (const char* name : kAccuracyNames)
        SendDlgItemMessageA(dialog, IDC_GRAPHIC_ACCURACY, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    return TRUE;  // the values come with PDM_SHOW
}

// A level in tenths of a dB as "-1.5", "6.0": the user's decimal separator, no unit.
void ShowBandLevel(HWND dialog, int k, int32_t level)
{
    char format[kTextCapacity];
    InternationalizeFmt(format, level < 0 ? "-%d#%d" : "%d#%d", '#', ',');
    char text[kTextCapacity];
    wsprintfA(text, format, abs(level) / 10, abs(level) % 10);
    SetDlgItemTextA(dialog, IDC_GRAPHIC_VALUE + k, text);
}

int32_t Normalise(HWND dialog)
{
    return NormaliseGraphic(PayloadOf(dialog));
}

void ReadAll(HWND dialog)
{
    GraphicReadControl(dialog, PayloadOf(dialog), IDC_GRAPHIC_ACCURACY);
    for (int k = 0; k < GRAPHIC_BAND_COUNT; ++k)
        GraphicReadControl(dialog, PayloadOf(dialog), IDC_GRAPHIC_FADER + k);
}

void ShowAll(HWND dialog)
{
    GraphicShowControl(dialog, PayloadOf(dialog), IDC_GRAPHIC_ACCURACY);
    for (int k = 0; k < GRAPHIC_BAND_COUNT; ++k)
        GraphicShowControl(dialog, PayloadOf(dialog), IDC_GRAPHIC_FADER + k);
}

int32_t FetchPreset(HWND dialog, int16_t index)
{
    return FetchGraphicPreset(index, PayloadOf(dialog), PresetRequestOf(dialog)->presetName, PRESET_NAME_CAPACITY);
}

// A flat curve is no fault here: the preview simply leaves the sound as it was.
int32_t RunPreview(EditContext* preview, HWND dialog)
{
    const int32_t result = RunGraphicFilter(preview, *PayloadOf(dialog), dialog, FIR_PREVIEW_PROGRESS_FLAGS);
    return result == DESIGN_ALL_BANDS_ZERO ? 0 : result;
}

void ResetBands(HWND dialog)
{
    GraphicSettings* payload = PayloadOf(dialog);
    for (int k = 0; k < GRAPHIC_BAND_COUNT; ++k) {
        payload->bandLevel[k] = 0;
        GraphicShowControl(dialog, payload, IDC_GRAPHIC_FADER + k);
    }
}

INT_PTR Command(HWND dialog, WPARAM wParam)
{
    switch (LOWORD(wParam)) {
    case IDC_GRAPHIC_ACCURACY:
        if (HIWORD(wParam) == CBN_SELCHANGE)
            GraphicReadControl(dialog, PayloadOf(dialog), IDC_GRAPHIC_ACCURACY);
        return TRUE;
    case IDC_GRAPHIC_RESET:
        ResetBands(dialog);
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR VerticalScroll(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    HWND fader = reinterpret_cast<HWND>(lParam);
    const int id = fader ? GetDlgCtrlID(fader) : 0;
    if (!IsFader(id))
        return FALSE;
    GraphicSettings* payload = PayloadOf(dialog);
    int32_t& level = payload->bandLevel[id - IDC_GRAPHIC_FADER];
    const int32_t moved = Fader_DefScrollProc(WM_VSCROLL, wParam, fader, kFaderSmallStep, kFaderLargeStep);
    if (moved != level) {
        level = moved;
        GraphicShowControl(dialog, payload, id);
    }
    return FALSE;
}

const FirPage kGraphicPage = {InitDialog, Command, VerticalScroll, FetchPreset,
                              ReadAll,    ShowAll, Normalise,      RunPreview};

}  // namespace

BOOL GraphicReadControl(HWND dialog, GraphicSettings* payload, int id)
{
    if (IsFader(id)) {
        payload->bandLevel[id - IDC_GRAPHIC_FADER] =
            static_cast<int32_t>(SendDlgItemMessageA(dialog, id, CTLM_GETPOS, 0, 0));
        return TRUE;
    }
    if (id == IDC_GRAPHIC_ACCURACY) {
        payload->accuracy = static_cast<int32_t>(SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0));
        return TRUE;
    }
    return FALSE;
}

BOOL GraphicShowControl(HWND dialog, GraphicSettings* payload, int id)
{
    if (IsFader(id)) {
        const int k = id - IDC_GRAPHIC_FADER;
        SendDlgItemMessageA(dialog, id, CTLM_SETPOS, 1, payload->bandLevel[k]);
        ShowBandLevel(dialog, k, payload->bandLevel[k]);
        return TRUE;
    }
    if (id == IDC_GRAPHIC_ACCURACY) {
        SendDlgItemMessageA(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(payload->accuracy), 0);
        return TRUE;
    }
    return FALSE;
}

void DisableBand(HWND dialog, int k)
{
    EnableWindow(GetDlgItem(dialog, IDC_GRAPHIC_FADER + k), FALSE);
    HWND value = GetDlgItem(dialog, IDC_GRAPHIC_VALUE + k);
    EnableWindow(value, FALSE);
    ShowWindow(value, SW_HIDE);
    EnableWindow(GetDlgItem(dialog, IDC_GRAPHIC_CENTER + k), FALSE);
}

INT_PTR CALLBACK GraphicDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return FirPageMessage(kGraphicPage, dialog, message, wParam, lParam);
}
