#include "paragraphic_dialog.h"

#include <initializer_list>

#include "abi/host_kernel.h"
#include "abi/host_user.h"
#include "paragraphic_presets.h"
#include "paragraphic_stream.h"
#include "response_view.h"
#include "glue/plugin_progress.h"
#include "abi/preset_dialog_request.h"
#include "abi/preset_rows.h"
#include "resources/resource_ids.h"
#include "base/x87_precision.h"

namespace {

constexpr int32_t kBands = 4;
constexpr int32_t kNoFloor = 0;
constexpr int32_t kMinusInfinityFloor = -250;  // the bottom of these controls reads minus infinity
constexpr int32_t kLevelRange = 250;
constexpr int32_t kNarrowestBand = 3;
constexpr int32_t kWidestBand = 25;
constexpr int32_t kLowestFrequency = 20;
constexpr int32_t kHighestBandFrequency = 15000;
constexpr int32_t kHighestHighShelfFrequency = 20000;
constexpr int32_t kSpinnerBuddyFlags = 8;
constexpr int32_t kAxisFont = 100;
constexpr int32_t kPreviewProgressFlags = 18;
// Spinner scroll codes after which the paired edit's typed text is taken over first.
constexpr WORD kSpinnerEditDone = 8;
constexpr WORD kSpinnerEditChanged = 9;
constexpr int32_t kEditTextLimit = 20;  // at most 19 characters are read
constexpr int32_t kTextCapacity = 64;

// What kind of control an id is; kControlRows says which ids are of which kind.
enum class Role {
    None,
    OutputLevel,  // fader with a level text
    BandGain,     // fader with a level text; 0 switches the band off
    BandWidth,    // trackbar with an octave text
    Frequency,    // edit with a spinner
    ShelfSwitch,  // check box that enables the shelf's controls
    ShelfGain,    // trackbar with a level text
};

using Settings = ParagraphicSettings;

// One control of the page, or the four like controls of the bands (ids id + k, partners
// partner + k for band k): how it shows its value, the field it edits and its range.
struct ControlRow {
    int32_t id;
    Role role;
    bool perBand;
    int32_t partner;           // the text that shows the value, or the spinner of an edit
    int32_t floor;             // the level shown as minus infinity, for the levels that have one
    int32_t Settings::*field;  // the field of a single control
    int32_t (Settings::*bandField)[PARAGRAPHIC_BAND_COUNT];  // or the band field, entry k
    int32_t low;                                             // its range: an edit's is its spinner's, a switch has none
    int32_t high;
};

const ControlRow kControlRows[] = {
    {IDC_PARA_WET, Role::OutputLevel, false, IDC_PARA_WET_TEXT, kNoFloor, &Settings::wetLevel, nullptr, -kLevelRange,
     kLevelRange},
    {IDC_PARA_DRY, Role::OutputLevel, false, IDC_PARA_DRY_TEXT, kMinusInfinityFloor, &Settings::dryLevel, nullptr,
     -kLevelRange, kLevelRange},
    {IDC_PARA_BAND_GAIN, Role::BandGain, true, IDC_PARA_BAND_GAIN_TEXT, kNoFloor, nullptr, &Settings::bandGain,
     -kLevelRange, kLevelRange},
    {IDC_PARA_BAND_WIDTH, Role::BandWidth, true, IDC_PARA_BAND_WIDTH_TEXT, kNoFloor, nullptr, &Settings::bandWidth,
     kNarrowestBand, kWidestBand},
    {IDC_PARA_BAND_FREQUENCY, Role::Frequency, true, IDC_PARA_BAND_SPINNER, kNoFloor, nullptr, &Settings::bandFrequency,
     kLowestFrequency, kHighestBandFrequency},
    {IDC_PARA_LOW_FREQUENCY, Role::Frequency, false, IDC_PARA_LOW_SPINNER, kNoFloor, &Settings::lowShelfFrequency,
     nullptr, kLowestFrequency, kHighestBandFrequency},
    {IDC_PARA_LOW_ON, Role::ShelfSwitch, false, 0, kNoFloor, &Settings::lowShelfOn, nullptr, 0, 0},
    {IDC_PARA_LOW_GAIN, Role::ShelfGain, false, IDC_PARA_LOW_GAIN_TEXT, kMinusInfinityFloor, &Settings::lowShelfGain,
     nullptr, -kLevelRange, kLevelRange},
    {IDC_PARA_HIGH_FREQUENCY, Role::Frequency, false, IDC_PARA_HIGH_SPINNER, kNoFloor, &Settings::highShelfFrequency,
     nullptr, kLowestFrequency, kHighestHighShelfFrequency},
    {IDC_PARA_HIGH_ON, Role::ShelfSwitch, false, 0, kNoFloor, &Settings::highShelfOn, nullptr, 0, 0},
    {IDC_PARA_HIGH_GAIN, Role::ShelfGain, false, IDC_PARA_HIGH_GAIN_TEXT, kMinusInfinityFloor, &Settings::highShelfGain,
     nullptr, -kLevelRange, kLevelRange},
};

// A control id resolved against the table.
struct Control {
    Role role = Role::None;
    int32_t band = -1;  // 0 to 3 for a band's controls
    int32_t partner = 0;
    int32_t floor = kNoFloor;
    const ControlRow* row = nullptr;
};

bool InBandRange(int32_t id, int32_t base)
{
    return id >= base && id < base + kBands;
}

Control Describe(int32_t id)
{
    for (const ControlRow& row : kControlRows) {
        if (row.perBand ? !InBandRange(id, row.id) : id != row.id)
            continue;
        const int32_t band = row.perBand ? id - row.id : -1;
        return {row.role, band, row.perBand ? row.partner + band : row.partner, row.floor, &row};
    }
    return {};
}

// The settings field that `control` edits (not Role::None), const when the settings are.
template <typename Payload>
auto FieldOf(Payload* settings, const Control& control) -> decltype(&settings->wetLevel)
{
    const ControlRow& row = *control.row;
    return row.perBand ? &(settings->*row.bandField)[control.band] : &(settings->*row.field);
}

// The controls that only mean something while a band is on or a shelf is enabled.
void EnableGroup(HWND dialog, const int32_t (&ids)[4], bool enable)
{
    for (int32_t id : ids)
        EnableWindow(GetDlgItem(dialog, id), enable ? TRUE : FALSE);
}

void EnableDependents(HWND dialog, int32_t id, int32_t band, int32_t value)
{
    if (band >= 0) {
        const int32_t group[4] = {IDC_PARA_BAND_FREQUENCY + band, IDC_PARA_BAND_SPINNER + band,
                                  IDC_PARA_BAND_WIDTH + band, IDC_PARA_BAND_WIDTH_TEXT + band};
        EnableGroup(dialog, group, value != 0);
    } else if (id == IDC_PARA_LOW_ON) {
        const int32_t group[4] = {IDC_PARA_LOW_FREQUENCY, IDC_PARA_LOW_SPINNER, IDC_PARA_LOW_GAIN,
                                  IDC_PARA_LOW_GAIN_TEXT};
        EnableGroup(dialog, group, value != 0);
    } else {
        const int32_t group[4] = {IDC_PARA_HIGH_FREQUENCY, IDC_PARA_HIGH_SPINNER, IDC_PARA_HIGH_GAIN,
                                  IDC_PARA_HIGH_GAIN_TEXT};
        EnableGroup(dialog, group, value != 0);
    }
}

void SetPosition(HWND dialog, int32_t id, int32_t value)
{
    SendDlgItemMessageA(dialog, id, CTLM_SETPOS, 1, value);
}

void ShowLevel(HWND dialog, const Control& control, int32_t id, int32_t value)
{
    char text[kTextCapacity];
    OdFormatdBPercent(text, value, 2, 1, control.floor);
    SetDlgItemTextA(dialog, control.partner, text);
    SetPosition(dialog, id, value);
}

// "1.0 oct." with the user's decimal separator.
void ShowWidth(HWND dialog, const Control& control, int32_t id, int32_t value)
{
    char format[kTextCapacity];
    char text[kTextCapacity];
    InternationalizeFmt(format, "%d#%d oct.", '#', ',');
    wsprintfA(text, format, value / 10, value % 10);
    SetDlgItemTextA(dialog, control.partner, text);
    SetPosition(dialog, id, value);
}

void ShowFrequency(HWND dialog, const Control& control, int32_t id, int32_t value)
{
    char text[kTextCapacity];
    wsprintfA(text, "%d", value);
    PrettyNumber(text);
    SetDlgItemTextA(dialog, id, text);
    SetPosition(dialog, control.partner, value);
}

void ShowSwitch(HWND dialog, int32_t id, int32_t value)
{
    CheckDlgButton(dialog, id, value != 0 ? BST_CHECKED : BST_UNCHECKED);
    EnableDependents(dialog, id, -1, value);
}

// Hands the settings to the response view and has it redrawn.
void ShowInView(HWND dialog, const ParagraphicSettings* settings)
{
    gDisplaySettings = *settings;
    InvalidateRect(GetDlgItem(dialog, IDC_PARA_VIEW), nullptr, TRUE);
}

// Every field in its controls, in the order the host's fetch reads them back.
template <typename Action>
void ForEachField(Action action)
{
    action(IDC_PARA_DRY);
    action(IDC_PARA_WET);
    for (int32_t k = 0; k < kBands; ++k) {
        action(IDC_PARA_BAND_GAIN + k);
        action(IDC_PARA_BAND_WIDTH + k);
        action(IDC_PARA_BAND_FREQUENCY + k);
    }
    for (int32_t id : {IDC_PARA_LOW_FREQUENCY, IDC_PARA_LOW_ON, IDC_PARA_LOW_GAIN, IDC_PARA_HIGH_FREQUENCY,
                       IDC_PARA_HIGH_ON, IDC_PARA_HIGH_GAIN})
        action(id);
}

void SetRange(HWND dialog, int32_t id, int32_t low, int32_t high)
{
    SendDlgItemMessageA(dialog, id, CTLM_SETMIN, 0, low);
    SendDlgItemMessageA(dialog, id, CTLM_SETMAX, 0, high);
}

void PairSpinner(HWND dialog, int32_t spinner, int32_t edit, int32_t low, int32_t high)
{
    SetRange(dialog, spinner, low, high);
    SendDlgItemMessageA(dialog, spinner, CTLM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(dialog, edit)),
                        kSpinnerBuddyFlags);
}

// Every control's range as the table gives it; a frequency edit's spinner is paired with it.
void SetRanges(HWND dialog)
{
    for (const ControlRow& row : kControlRows) {
        for (int32_t k = 0; k < (row.perBand ? kBands : 1); ++k) {
            if (row.role == Role::Frequency)
                PairSpinner(dialog, row.partner + k, row.id + k, row.low, row.high);
            else if (row.role != Role::ShelfSwitch)
                SetRange(dialog, row.id + k, row.low, row.high);
        }
    }
}

BOOL InitDialog(HWND dialog)
{
    if (gRaisedCosineTable)
        FillRaisedCosine(gRaisedCosineTable, RAISED_COSINE_COUNT, RESPONSE_HALF_SCALE);
    gSelectedBand = -1;
    SetRanges(dialog);
    HWND view = GetDlgItem(dialog, IDC_PARA_VIEW);
    gViewPreviousProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ResponseViewProc)));
    HFONT axisFont = OdGetUIFont(kAxisFont);
    for (int32_t id = IDC_PARA_LEVEL_AXIS; id <= IDC_PARA_FREQUENCY_AXIS + 10; ++id)
        SendDlgItemMessageA(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(axisFont), FALSE);
    return TRUE;
}

void RestoreView(HWND dialog)
{
    HWND view = GetDlgItem(dialog, IDC_PARA_VIEW);
    if (view && gViewPreviousProc)
        SetWindowLongPtrA(view, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gViewPreviousProc));
    gViewPreviousProc = nullptr;
}

// The settings the controls edit: the payload of the host's request.
ParagraphicSettings* PayloadOf(HWND dialog)
{
    PresetDialogRequest* request = PresetRequestOf(dialog);
    return request ? static_cast<ParagraphicSettings*>(request->payload) : nullptr;
}

BOOL OnShelfSwitch(HWND dialog, int32_t id)
{
    ParagraphicSettings* settings = PayloadOf(dialog);
    if (!settings)
        return FALSE;
    ParagraphicReadControl(dialog, settings, id);
    ParagraphicShowControl(dialog, settings, id);
    return TRUE;
}

BOOL OnTrackbar(HWND dialog, WPARAM wParam, HWND control)
{
    const int32_t id = GetDlgCtrlID(control);
    const Control described = Describe(id);
    ParagraphicSettings* settings = PayloadOf(dialog);
    if ((described.role != Role::BandWidth && described.role != Role::ShelfGain) || !settings)
        return FALSE;
    *FieldOf(settings, described) = Trackbar_DefScrollProc(WM_HSCROLL, wParam, control, 1, 10);
    ParagraphicShowControl(dialog, settings, id);
    return TRUE;
}

BOOL OnFader(HWND dialog, ParagraphicSettings* settings, WPARAM wParam, HWND control, int32_t id)
{
    const int32_t position = Fader_DefScrollProc(WM_VSCROLL, wParam, control, 1, 10);
    int32_t* field = FieldOf(settings, Describe(id));
    if (position != *field) {
        *field = position;
        ParagraphicShowControl(dialog, settings, id);
    }
    return TRUE;
}

// The edit box a spinner steps, the frequency edit whose partner it is in the table; or 0.
int32_t EditOfSpinner(int32_t spinner)
{
    for (const ControlRow& row : kControlRows) {
        if (row.role != Role::Frequency)
            continue;
        if (row.perBand ? InBandRange(spinner, row.partner) : spinner == row.partner)
            return row.perBand ? row.id + spinner - row.partner : row.id;
    }
    return 0;
}

BOOL OnSpinner(HWND dialog, ParagraphicSettings* settings, WPARAM wParam, HWND control, int32_t edit)
{
    const WORD code = LOWORD(wParam);
    if (code == kSpinnerEditDone || code == kSpinnerEditChanged) {
        // The user typed a number and left the box: it becomes the value the spinner steps from.
        ParagraphicReadControl(dialog, settings, edit);
        ParagraphicShowControl(dialog, settings, edit);
    }
    int32_t* field = FieldOf(settings, Describe(edit));
    const int32_t value = Spinner_DefScrollProc(WM_VSCROLL, wParam, control, 1, 100, *field);
    if (value != *field) {
        *field = value;
        ParagraphicShowControl(dialog, settings, edit);
    }
    return TRUE;
}

BOOL OnVerticalScroll(HWND dialog, WPARAM wParam, HWND control)
{
    const int32_t id = GetDlgCtrlID(control);
    ParagraphicSettings* settings = PayloadOf(dialog);
    if (!settings)
        return FALSE;
    const Role role = Describe(id).role;
    if (role == Role::OutputLevel || role == Role::BandGain)
        return OnFader(dialog, settings, wParam, control, id);
    if (const int32_t edit = EditOfSpinner(id))
        return OnSpinner(dialog, settings, wParam, control, edit);
    return FALSE;
}

BOOL OnFetch(HWND dialog, WPARAM wParam, ParagraphicSettings* payload)
{
    const int16_t index = static_cast<int16_t>(LOWORD(wParam));
    if (index == -1) {
        ForEachField([&](int32_t id) { ParagraphicReadControl(dialog, payload, id); });
        const int32_t result = NormaliseParagraphic(dialog, payload);
        gDisplaySettings = *payload;
        return AnswerHost(dialog, result);
    }
    const ParagraphicPreset* preset = ParagraphicPresetAt(index);
    if (!preset)
        return AnswerHost(dialog, 0);
    PresetDialogRequest* request = PresetRequestOf(dialog);
    if (preset->name && request)
        CopyPresetName(preset->name, request->presetName, PRESET_NAME_CAPACITY);
    *payload = preset->settings;
    return AnswerHost(dialog, 1);
}

BOOL OnShow(HWND dialog, ParagraphicSettings* payload)
{
    const int32_t result = NormaliseParagraphic(dialog, payload);
    if (result) {
        ForEachField([&](int32_t id) { ParagraphicShowControl(dialog, payload, id); });
        // A full refresh marks no band.
        gSelectedBand = -1;
    }
    return AnswerHost(dialog, result);
}

BOOL OnPreview(HWND dialog, ParagraphicSettings* payload)
{
    if (!NormaliseParagraphic(dialog, payload))
        return AnswerHost(dialog, 0);
    PresetDialogRequest* request = PresetRequestOf(dialog);
    EditContext* preview = request ? request->previewContext : nullptr;
    if (!preview)
        return AnswerHost(dialog, 0);
    ProgressPrepare(dialog, &gProgressRecord, 0, 0, kPreviewProgressFlags);
    const int32_t status = ProcessParagraphicStream(preview, &gProgressRecord, payload, preview->selStart,
                                                    preview->selEnd - preview->selStart + 1,
                                                    OdChannelSelectToMask(preview->channelSelect), PARAGRAPHIC_TITLE);
    ProgressUnprepare(&gProgressRecord);
    return AnswerHost(dialog, status == 0 ? 1 : 0);
}

BOOL OnHostMessage(HWND dialog, UINT message, WPARAM wParam, ParagraphicSettings* payload)
{
    if (!payload)
        return AnswerHost(dialog, 0);
    switch (message) {
    case PDM_FETCH:
        return OnFetch(dialog, wParam, payload);
    case PDM_SHOW:
        return OnShow(dialog, payload);
    case PDM_CHECK:
        return AnswerHost(dialog, NormaliseParagraphic(dialog, payload));
    case PDM_PREVIEW:
        return OnPreview(dialog, payload);
    default:
        return FALSE;  // the dialog procedure hands over the four above only
    }
}

}  // namespace

int32_t ParagraphicShowControl(HWND dialog, const ParagraphicSettings* settings, int32_t id)
{
    gSelectedBand = -1;
    // The output levels do not change the curve.
    if (id != IDC_PARA_WET && id != IDC_PARA_DRY)
        ShowInView(dialog, settings);
    const Control control = Describe(id);
    if (control.role == Role::None)
        return 0;
    const int32_t value = *FieldOf(settings, control);
    switch (control.role) {
    case Role::OutputLevel:
    case Role::ShelfGain:
        ShowLevel(dialog, control, id, value);
        break;
    case Role::BandGain:
        ShowLevel(dialog, control, id, value);
        EnableDependents(dialog, id, control.band, value);
        break;
    case Role::BandWidth:
        ShowWidth(dialog, control, id, value);
        break;
    case Role::Frequency:
        ShowFrequency(dialog, control, id, value);
        break;
    case Role::ShelfSwitch:
        ShowSwitch(dialog, id, value);
        break;
    case Role::None:
        break;
    }
    // Showing one of a band's controls marks that band in the view.
    if (control.band >= 0)
        gSelectedBand = control.band;
    return 1;
}

int32_t ParagraphicReadControl(HWND dialog, ParagraphicSettings* settings, int32_t id)
{
    const Control control = Describe(id);
    if (control.role == Role::None)
        return 0;
    int32_t* field = FieldOf(settings, control);
    if (control.role == Role::ShelfSwitch) {
        *field = IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0;
    } else if (control.role == Role::Frequency) {
        char text[kEditTextLimit] = "";
        GetDlgItemTextA(dialog, id, text, kEditTextLimit);
        int32_t value = 0;
        if (myatoi(text, &value) == 0)
            *field = value;
    } else {
        *field = static_cast<int32_t>(SendDlgItemMessageA(dialog, id, CTLM_GETPOS, 0, 0));
    }
    return 1;
}

INT_PTR CALLBACK ParagraphicDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HostCallPrecision precision;
    switch (message) {
    case WM_INITDIALOG:
        return InitDialog(dialog);
    case WM_DESTROY:
        RestoreView(dialog);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_PARA_LOW_ON || LOWORD(wParam) == IDC_PARA_HIGH_ON)
            return OnShelfSwitch(dialog, LOWORD(wParam));
        return FALSE;
    case WM_HSCROLL:
        return OnTrackbar(dialog, wParam, reinterpret_cast<HWND>(lParam));
    case WM_VSCROLL:
        return OnVerticalScroll(dialog, wParam, reinterpret_cast<HWND>(lParam));
    case PDM_FETCH:
    case PDM_SHOW:
    case PDM_CHECK:
    case PDM_PREVIEW:
        return OnHostMessage(dialog, message, wParam, reinterpret_cast<ParagraphicSettings*>(lParam));
    default:
        return FALSE;
    }
}
