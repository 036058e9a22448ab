#include "parametric_dialog.h"

#include "fir/fir_outcome.h"
#include "fir/fir_page.h"
#include "abi/host_kernel.h"
#include "abi/host_user.h"
#include "parametric_edge_rules.h"
#include "parametric_presets.h"
#include "parametric_process.h"
#include "glue/plugin_module.h"
#include "abi/preset_dialog_request.h"
#include "resources/resource_ids.h"

namespace {

const char* const kStyleNames[] = {"High-pass", "Low-pass", "Band-pass (peak)", "Band-reject (notch)"};
const char* const kAccuracyNames[] = {"Low (fast, good for high frequencies)",
                                      "Medium (great for mid and high frequencies)",
                                      "High (slow, great for all frequencies)"};

// Every field in the order the host's fetch reads and its show displays them.
const int kFieldControls[] = {IDC_PARAM_STYLE,         IDC_PARAM_FREQ_EDIT,     IDC_PARAM_FREQ_EDIT + 1,
                              IDC_PARAM_FREQ_EDIT + 2, IDC_PARAM_FREQ_EDIT + 3, IDC_PARAM_REJECT_FADER,
                              IDC_PARAM_GAIN_FADER,    IDC_PARAM_ACCURACY};

// Spinner ranges of rows 1 to 4, as headroom below the Nyquist frequency; they do not follow
// the style.
struct SpinnerRange {
    int32_t lowest;
    int32_t headroom;
};
const SpinnerRange kSpinnerRanges[4] = {{1, 300}, {15, 1}, {30, 100}, {45, 1}};

const int kEditTextLimit = 20;  // at most 19 characters are read back
const int kNumberTextCapacity = 40;
const WORD kSpinnerEndScroll = 8;
const WORD kSpinnerEditChanged = 9;
const int32_t kFaderSmallStep = 1, kFaderLargeStep = 10;
const int32_t kSpinnerSmallStep = 1, kSpinnerLargeStep = 100;

ParametricSettings* PayloadOf(HWND dialog)
{
    return static_cast<ParametricSettings*>(PresetRequestOf(dialog)->payload);
}

uint32_t SampleRateOf(HWND dialog)
{
    return PresetRequestOf(dialog)->context->sampleRate;
}

LRESULT SendItem(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendDlgItemMessageA(dialog, id, message, wParam, lParam);
}

bool IsFrequencyEdit(int id)
{
    return id >= IDC_PARAM_FREQ_EDIT && id < IDC_PARAM_FREQ_EDIT + 4;
}

bool IsFrequencySpinner(int id)
{
    return id >= IDC_PARAM_FREQ_SPINNER && id < IDC_PARAM_FREQ_SPINNER + 4;
}

void SetRange(HWND dialog, int id, int32_t lowest, int32_t highest)
{
    SendItem(dialog, id, CTLM_SETMIN, 0, lowest);
    SendItem(dialog, id, CTLM_SETMAX, 0, highest);
}

void FillCombo(HWND dialog, int id, const char* const* texts, int count)
{
    for (int i = 0; i < count; ++i)
        SendItem(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(texts[i]));
}

INT_PTR InitDialog(HWND dialog)
{
    SetRange(dialog, IDC_PARAM_REJECT_FADER, -600, 0);
    SetRange(dialog, IDC_PARAM_GAIN_FADER, -600, 200);
    const int32_t nyquist = static_cast<int32_t>(SampleRateOf(dialog) >> 1);
    for (int row = 0; row < 4; ++row) {
        const int spinner = IDC_PARAM_FREQ_SPINNER + row;
        HWND edit = GetDlgItem(dialog, IDC_PARAM_FREQ_EDIT + row);
        SendItem(dialog, spinner, CTLM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 8);
        SetRange(dialog, spinner, kSpinnerRanges[row].lowest, nyquist - kSpinnerRanges[row].headroom);
    }
    FillCombo(dialog, IDC_PARAM_STYLE, kStyleNames, 4);
    FillCombo(dialog, IDC_PARAM_ACCURACY, kAccuracyNames, 3);
    return TRUE;  // the values come with PDM_SHOW
}

void ShowFrequency(HWND dialog, int editId, uint32_t value)
{
    char text[kNumberTextCapacity];
    wsprintfA(text, "%u", value);
    PrettyNumber(text);
    SetDlgItemTextA(dialog, editId, text);
    SendItem(dialog, editId + (IDC_PARAM_FREQ_SPINNER - IDC_PARAM_FREQ_EDIT), CTLM_SETPOS, 1,
             static_cast<LPARAM>(static_cast<int32_t>(value)));
}

void ShowLevel(HWND dialog, int faderId, int textId, int32_t tenthsDb)
{
    char text[kNumberTextCapacity];
    OdFormatdBPercent(text, tenthsDb, 2, 1, 0);
    SetDlgItemTextA(dialog, textId, text);
    SendItem(dialog, faderId, CTLM_SETPOS, 1, tenthsDb);
}

int32_t Normalise(HWND dialog)
{
    return NormaliseParametric(SampleRateOf(dialog), PayloadOf(dialog));
}

int32_t FetchPreset(HWND dialog, int16_t index)
{
    return FetchParametricPreset(index, PayloadOf(dialog), PresetRequestOf(dialog)->presetName, PRESET_NAME_CAPACITY);
}

void ReadAll(HWND dialog)
{
    for (int id : kFieldControls)
        ParametricReadControl(dialog, PayloadOf(dialog), id);
}

void ShowAll(HWND dialog)
{
    for (int id : kFieldControls)
        ParametricShowControl(dialog, PayloadOf(dialog), id);
}

int32_t RunPreview(EditContext* preview, HWND dialog)
{
    return RunParametricFilter(preview, *PayloadOf(dialog), dialog, FIR_PREVIEW_PROGRESS_FLAGS);
}

INT_PTR Command(HWND dialog, WPARAM wParam)
{
    const int id = LOWORD(wParam);
    if (id != IDC_PARAM_STYLE && id != IDC_PARAM_ACCURACY)
        return FALSE;
    if (HIWORD(wParam) == CBN_SELCHANGE) {
        ParametricReadControl(dialog, PayloadOf(dialog), id);
        if (id == IDC_PARAM_STYLE)
            ParametricShowControl(dialog, PayloadOf(dialog), id);
    }
    return TRUE;
}

void ScrollSpinner(HWND dialog, HWND spinner, int k, WPARAM wParam)
{
    ParametricSettings* payload = PayloadOf(dialog);
    const int editId = IDC_PARAM_FREQ_EDIT + k - 1;
    const WORD code = LOWORD(wParam);
    if (code == kSpinnerEndScroll || code == kSpinnerEditChanged) {
        // The user may have typed into the edit: take its number and show what it became.
        ParametricReadControl(dialog, payload, editId);
        ParametricShowControl(dialog, payload, editId);
        return;
    }
    uint32_t& frequency = ParametricFrequency(payload, k);
    const int32_t current = static_cast<int32_t>(frequency);
    const int32_t moved =
        Spinner_DefScrollProc(WM_VSCROLL, wParam, spinner, kSpinnerSmallStep, kSpinnerLargeStep, current);
    if (moved != current) {
        frequency = static_cast<uint32_t>(moved);
        ParametricShowControl(dialog, payload, editId);
    }
}

void ScrollFader(HWND dialog, HWND fader, int id, WPARAM wParam)
{
    ParametricSettings* payload = PayloadOf(dialog);
    int32_t& level = id == IDC_PARAM_REJECT_FADER ? payload->reject : payload->gain;
    const int32_t moved = Fader_DefScrollProc(WM_VSCROLL, wParam, fader, kFaderSmallStep, kFaderLargeStep);
    if (moved != level) {
        level = moved;
        ParametricShowControl(dialog, payload, id);
    }
}

INT_PTR VerticalScroll(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    HWND control = reinterpret_cast<HWND>(lParam);
    const int id = control ? GetDlgCtrlID(control) : 0;
    if (IsFrequencySpinner(id))
        ScrollSpinner(dialog, control, id - IDC_PARAM_FREQ_SPINNER + 1, wParam);
    else if (id == IDC_PARAM_REJECT_FADER || id == IDC_PARAM_GAIN_FADER)
        ScrollFader(dialog, control, id, wParam);
    return FALSE;
}

const FirPage kParametricPage = {InitDialog, Command, VerticalScroll, FetchPreset,
                                 ReadAll,    ShowAll, Normalise,      RunPreview};

}  // namespace

BOOL ParametricReadControl(HWND dialog, ParametricSettings* payload, int id)
{
    if (IsFrequencyEdit(id)) {
        char text[kEditTextLimit];
        GetDlgItemTextA(dialog, id, text, kEditTextLimit);
        uint32_t value = 0;
        if (myatow(text, &value) == 0)
            ParametricFrequency(payload, id - IDC_PARAM_FREQ_EDIT + 1) = value;
        return TRUE;
    }
    switch (id) {
    case IDC_PARAM_STYLE:
        payload->style = static_cast<uint32_t>(SendItem(dialog, id, CB_GETCURSEL, 0, 0));
        return TRUE;
    case IDC_PARAM_REJECT_FADER:
        payload->reject = static_cast<int32_t>(SendItem(dialog, id, CTLM_GETPOS, 0, 0));
        return TRUE;
    case IDC_PARAM_GAIN_FADER:
        payload->gain = static_cast<int32_t>(SendItem(dialog, id, CTLM_GETPOS, 0, 0));
        return TRUE;
    case IDC_PARAM_ACCURACY:
        payload->accuracy = static_cast<int32_t>(SendItem(dialog, id, CB_GETCURSEL, 0, 0));
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL ParametricShowControl(HWND dialog, ParametricSettings* payload, int id)
{
    if (IsFrequencyEdit(id)) {
        const int k = id - IDC_PARAM_FREQ_EDIT + 1;
        KeepParametricEdgeApart(payload, k, SampleRateOf(dialog) >> 1);
        ShowFrequency(dialog, id, ParametricFrequency(payload, k));
        return TRUE;
    }
    switch (id) {
    case IDC_PARAM_STYLE:
        SendItem(dialog, id, CB_SETCURSEL, payload->style, 0);
        ShowStyleSketch(dialog, payload);
        return TRUE;
    case IDC_PARAM_REJECT_FADER:
        ShowLevel(dialog, id, IDC_PARAM_REJECT_TEXT, payload->reject);
        return TRUE;
    case IDC_PARAM_GAIN_FADER:
        ShowLevel(dialog, id, IDC_PARAM_GAIN_TEXT, payload->gain);
        return TRUE;
    case IDC_PARAM_ACCURACY:
        SendItem(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(payload->accuracy), 0);
        return TRUE;
    default:
        return FALSE;
    }
}

void ShowStyleSketch(HWND dialog, const ParametricSettings* payload)
{
    SendItem(dialog, IDC_PARAM_SKETCH, CTLM_SETBITMAP, reinterpret_cast<WPARAM>(PluginModule()),
             IDB_STYLE_FIRST + payload->style);
    const BOOL bandStyle = IsParametricBandStyle(payload->style);
    EnableFreqRow(dialog, 3, bandStyle);
    EnableFreqRow(dialog, 4, bandStyle);
}

void EnableFreqRow(HWND dialog, int k, BOOL enable)
{
    EnableWindow(GetDlgItem(dialog, IDC_PARAM_FREQ_LABEL + k - 1), enable);
    EnableWindow(GetDlgItem(dialog, IDC_PARAM_FREQ_EDIT + k - 1), enable);
    EnableWindow(GetDlgItem(dialog, IDC_PARAM_FREQ_SPINNER + k - 1), enable);
}

INT_PTR CALLBACK ParametricDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return FirPageMessage(kParametricPage, dialog, message, wParam, lParam);
}
