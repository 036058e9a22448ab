// The frame: a preset list with the page's built-in presets and the user's stored ones, Save
// As... and Delete beside it, the page below, and Preview, OK and Cancel at the bottom. Enter is
// OK, Escape and the close box are Cancel.
#include "preset_frame_window.h"

#include <stdio.h>
#include <string.h>

#include <mmsystem.h>

#include <string>
#include <vector>

#include "centred_message_box.h"
#include "modal_window.h"
#include "odl_ui_script.h"
#include "payload_text.h"
#include "preset_frame.h"
#include "preset_name_prompt.h"
#include "preset_page.h"
#include "preset_store.h"
#include "preview_sound.h"
#include "wave_player.h"

namespace {

const char kFrameWindowClass[] = "OdPresetFrameWindow";
const char kNoDeviceText[] = "No sound output device to play the preview on.";
const char kDeviceRefusedText[] = "The sound output device cannot play the preview.";
const char kLastUsedText[] = "The settings last used. (defaults) is the list's first row.";
enum { kSaveAsId = 1003, kDeleteId = 1004, kStatusId = 1005 };

// The frame's measures at 96 dots per inch, scaled to the screen's.
constexpr int kMarginAt96 = 8;
constexpr int kRowHeightAt96 = 24;
constexpr int kButtonWidthAt96 = 84;
constexpr int kListWidthAt96 = 260;
constexpr int kListDropHeight = 320;
constexpr int kBuiltinLimit = 0x7FFF;

struct PresetRow {
    bool builtin;
    int32_t index;     // built-in presets: the page's index
    std::string name;  // as the list shows it; for a user preset its stored name
};

struct Frame {
    PresetDialogRequest* request = nullptr;
    HWND window = nullptr;
    HWND page = nullptr;
    HWND list = nullptr;
    HWND deleteButton = nullptr;
    HWND status = nullptr;
    std::vector<PresetRow> rows;
    bool done = false;
    int32_t result = -1;
    HWND previewButton = nullptr;
    bool toldNoDevice = false;
    OdHostSound* preview = nullptr;
    WavePlayer player;
};

LPARAM Payload(const Frame& frame)
{
    return reinterpret_cast<LPARAM>(frame.request->payload);
}

std::string BuiltinRowName(const PresetDialogRequest* request, int32_t index)
{
    if (index == 0)
        return "(defaults)";
    if (request->presetName[0])
        return std::string(request->presetName, strnlen(request->presetName, PRESET_NAME_CAPACITY));
    char name[32];
    snprintf(name, sizeof name, "Preset %d", index);
    return name;
}

// The page serves its built-in presets until it answers 0. Fetching writes them into the
// payload, so the payload as it came is put back afterwards.
void CollectBuiltinRows(Frame* frame)
{
    PresetDialogRequest* request = frame->request;
    const uint8_t* payload = static_cast<const uint8_t*>(request->payload);
    const std::vector<uint8_t> asItCame(payload, payload + request->payloadSize);
    for (int32_t index = 0; index < kBuiltinLimit; ++index) {
        memset(request->presetName, 0, sizeof request->presetName);
        if (!SendToPage(frame->page, PDM_FETCH, static_cast<WORD>(index), Payload(*frame)))
            break;
        frame->rows.push_back(PresetRow{true, index, BuiltinRowName(request, index)});
    }
    memset(request->presetName, 0, sizeof request->presetName);
    if (!asItCame.empty())
        memcpy(request->payload, asItCame.data(), asItCame.size());
}

const PresetRow* SelectedRow(const Frame& frame)
{
    const LRESULT chosen = SendMessageA(frame.list, CB_GETCURSEL, 0, 0);
    if (chosen < 0 || chosen >= static_cast<LRESULT>(frame.rows.size()))
        return nullptr;
    return &frame.rows[static_cast<size_t>(chosen)];
}

void UpdateDeleteButton(const Frame& frame)
{
    const PresetRow* row = SelectedRow(frame);
    EnableWindow(frame.deleteButton, row && !row->builtin);
}

// Refills the list: built-in rows stay, the user's presets are read from the store again.
void FillList(Frame* frame, const std::string& selectName)
{
    std::vector<PresetRow> rows;
    for (const PresetRow& row : frame->rows)
        if (row.builtin)
            rows.push_back(row);
    for (const std::string& name : ListPresetNames(frame->request->storeKey, frame->request->processId))
        rows.push_back(PresetRow{false, 0, name});
    frame->rows = rows;
    SendMessageA(frame->list, CB_RESETCONTENT, 0, 0);
    for (const PresetRow& row : frame->rows)
        SendMessageA(frame->list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.name.c_str()));
    for (size_t i = 0; i < frame->rows.size(); ++i)
        if (!frame->rows[i].builtin && frame->rows[i].name == selectName)
            SendMessageA(frame->list, CB_SETCURSEL, i, 0);
    UpdateDeleteButton(*frame);
}

void Tell(const Frame& frame, const std::string& text, UINT icon)
{
    CentredMessageBox(frame.window, text.c_str(), frame.request->title ? frame.request->title : "", MB_OK | icon);
}

void LoadChosenRow(Frame* frame)
{
    UpdateDeleteButton(*frame);
    char status[sizeof kLastUsedText] = "";
    GetWindowTextA(frame->status, status, sizeof status);
    if (strcmp(status, kLastUsedText) == 0)
        SetWindowTextA(frame->status, "");
    const PresetRow* row = SelectedRow(*frame);
    if (!row)
        return;
    PresetDialogRequest* request = frame->request;
    if (row->builtin) {
        if (!SendToPage(frame->page, PDM_FETCH, static_cast<WORD>(row->index), Payload(*frame)))
            return;
    } else {
        std::string text;
        std::vector<uint8_t> settings(static_cast<uint8_t*>(request->payload),
                                      static_cast<uint8_t*>(request->payload) + request->payloadSize);
        if (!LoadPreset(request->storeKey, request->processId, row->name.c_str(), &text) ||
            ParsePayloadText(request->payloadFormat, text.c_str(), settings.data(),
                             static_cast<int32_t>(settings.size())) != PayloadTextResult::Ok) {
            Tell(*frame, "The preset \"" + row->name + "\" cannot be read.", MB_ICONEXCLAMATION);
            return;
        }
        memcpy(request->payload, settings.data(), settings.size());
    }
    SendToPage(frame->page, PDM_SHOW, 0, Payload(*frame));
}

bool IsBuiltinName(const Frame& frame, const std::string& name)
{
    for (const PresetRow& row : frame.rows)
        if (row.builtin && row.name == name)
            return true;
    return false;
}

bool IsUserName(const Frame& frame, const std::string& name)
{
    for (const PresetRow& row : frame.rows)
        if (!row.builtin && row.name == name)
            return true;
    return false;
}

std::string WithoutSurroundingBlanks(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Whether `name` may be stored; asks before a preset of that name is replaced.
bool NameIsAcceptable(const Frame& frame, const std::string& name)
{
    if (name.empty()) {
        Tell(frame, "Please type a name for the preset.", MB_ICONEXCLAMATION);
        return false;
    }
    if (name.size() > kLongestPresetName) {
        Tell(frame,
             "A preset name can have at most " + std::to_string(kLongestPresetName) + " characters; this one has " +
                 std::to_string(name.size()) + ". Please shorten it.",
             MB_ICONEXCLAMATION);
        return false;
    }
    if (!IsValidPresetName(name.c_str())) {
        Tell(frame, "A preset name cannot start with [ or # or hold =. Please type another name.", MB_ICONEXCLAMATION);
        return false;
    }
    if (IsBuiltinName(frame, name)) {
        Tell(frame, "\"" + name + "\" is a built-in preset. Please choose another name.", MB_ICONEXCLAMATION);
        return false;
    }
    if (!IsUserName(frame, name))
        return true;
    const std::string question = "A preset called \"" + name + "\" already exists. Replace it?";
    return CentredMessageBox(frame.window, question.c_str(), frame.request->title, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void SaveAs(Frame* frame)
{
    PresetDialogRequest* request = frame->request;
    std::string text;
    if (!SendToPage(frame->page, PDM_FETCH, kFetchFromControls, Payload(*frame)) ||
        !FormatPayloadText(request->payloadFormat, request->payload, static_cast<int32_t>(request->payloadSize),
                           &text)) {
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    const PresetRow* row = SelectedRow(*frame);
    std::string name = row && !row->builtin ? row->name : "";
    while (AskPresetName(frame->window, &name)) {
        name = WithoutSurroundingBlanks(name);
        if (!NameIsAcceptable(*frame, name))
            continue;
        if (!SavePreset(request->storeKey, request->processId, name.c_str(), text)) {
            const std::string problem = PresetStoreProblem();
            Tell(*frame,
                 problem.empty() ? "The preset cannot be saved to " + PresetStorePath() + "."
                                 : "The preset cannot be saved: " + problem + ".",
                 MB_ICONEXCLAMATION);
            return;
        }
        FillList(frame, name);
        return;
    }
}

void DeleteChosen(Frame* frame)
{
    const PresetRow* row = SelectedRow(*frame);
    if (!row || row->builtin)
        return;
    const std::string name = row->name;
    const std::string question = "Delete the preset \"" + name + "\"?";
    if (CentredMessageBox(frame->window, question.c_str(), frame->request->title,
                          MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    if (!DeletePreset(frame->request->storeKey, frame->request->processId, name.c_str()))
        Tell(*frame, "The preset \"" + name + "\" cannot be deleted.", MB_ICONEXCLAMATION);
    FillList(frame, "");
}

// While a preview plays, its button stops it.
void ShowPlaying(const Frame& frame)
{
    SetWindowTextA(frame.previewButton, frame.player.Playing() ? "&Stop" : "&Preview");
}

void ForgetPreview(Frame* frame)
{
    frame->player.Stop();
    ShowPlaying(*frame);
    frame->request->previewContext = nullptr;
    if (frame->preview)
        OdHostSound_Destroy(frame->preview);
    frame->preview = nullptr;
}

void Play(Frame* frame)
{
    if (waveOutGetNumDevs() == 0) {
        if (!frame->toldNoDevice)
            SetWindowTextA(frame->status, kNoDeviceText);
        frame->toldNoDevice = true;
        return;
    }
    OdHostSound* sound = frame->preview;
    if (!frame->player.Play(frame->window, sound, 0, static_cast<uint32_t>(OdHostSound_Frames(sound))))
        SetWindowTextA(frame->status, kDeviceRefusedText);
    ShowPlaying(*frame);
}

// The page runs its process on a copy of the first seconds of the selection; the result is
// played, the sound itself stays as it is. Pressed again while that plays, the button stops it.
void Preview(Frame* frame)
{
    if (frame->player.Playing()) {
        frame->player.Stop();
        ShowPlaying(*frame);
        return;
    }
    if (!SendToPage(frame->page, PDM_FETCH, kFetchFromControls, Payload(*frame)))
        return;
    ForgetPreview(frame);
    frame->preview = CopyForPreview(frame->request->context);
    if (!frame->preview) {
        Tell(*frame, "There is no selection to preview, or not enough memory for it.", MB_ICONEXCLAMATION);
        return;
    }
    frame->request->previewContext = OdHostSound_Context(frame->preview);
    if (SendToPage(frame->page, PDM_PREVIEW, 0, Payload(*frame)))
        Play(frame);
}

// The settings accepted are the ones the next frame of the process opens on. A store that cannot
// be written costs only that.
void RememberSettings(const Frame& frame)
{
    const PresetDialogRequest* request = frame.request;
    std::string text;
    if (FormatPayloadText(request->payloadFormat, request->payload, static_cast<int32_t>(request->payloadSize), &text))
        SaveLastUsedSettings(request->storeKey, request->processId, text);
}

// The frame opens on the settings last accepted, when there are any the page takes; else on the
// payload as the process gave it.
void RecallSettings(Frame* frame)
{
    PresetDialogRequest* request = frame->request;
    std::string text;
    if (!LoadLastUsedSettings(request->storeKey, request->processId, &text))
        return;
    uint8_t* payload = static_cast<uint8_t*>(request->payload);
    const std::vector<uint8_t> given(payload, payload + request->payloadSize);
    if (ParsePayloadText(request->payloadFormat, text.c_str(), payload, static_cast<int32_t>(request->payloadSize)) ==
            PayloadTextResult::Ok &&
        SendToPage(frame->page, PDM_CHECK, 0, Payload(*frame))) {
        SetWindowTextA(frame->status, kLastUsedText);
        return;
    }
    if (!given.empty())
        memcpy(payload, given.data(), given.size());
}

void Accept(Frame* frame)
{
    if (!SendToPage(frame->page, PDM_FETCH, kFetchFromControls, Payload(*frame)))
        return;
    if (!SendToPage(frame->page, PDM_CHECK, 0, Payload(*frame)))
        return;
    RememberSettings(*frame);
    frame->result = 1;
    frame->done = true;
}

void Cancel(Frame* frame)
{
    frame->result = OD_PRESET_CANCELLED;
    frame->done = true;
}

void OnCommand(Frame* frame, WORD id, WORD code)
{
    switch (id) {
    case kFramePresetListId:
        if (code == CBN_SELCHANGE)
            LoadChosenRow(frame);
        break;
    case kSaveAsId:
        SaveAs(frame);
        break;
    case kDeleteId:
        DeleteChosen(frame);
        break;
    case kFramePreviewId:
        Preview(frame);
        break;
    case IDOK:
        Accept(frame);
        break;
    case IDCANCEL:
        Cancel(frame);
        break;
    default:
        break;
    }
}

// The frame is no dialog of the system's, so it moves the focus itself when the dialog keys ask
// it to: a label's mnemonic in the page names the label and then asks for the next control.
void MoveFocus(HWND frame, WPARAM wParam, LPARAM lParam)
{
    HWND next = lParam ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(frame, GetFocus(), wParam != 0);
    if (!next)
        return;
    SetFocus(next);
    if (SendMessageA(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessageA(next, EM_SETSEL, 0, -1);
}

LRESULT CALLBACK FrameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* frame = static_cast<Frame*>(LibraryWindowState(window));
    if (frame && message == MM_WOM_DONE) {
        if (frame->player.Done(wParam, lParam))
            ShowPlaying(*frame);
        return 0;
    }
    if (message == WM_NEXTDLGCTL) {
        MoveFocus(window, wParam, lParam);
        return 0;
    }
    if (frame && message == WM_COMMAND) {
        OnCommand(frame, LOWORD(wParam), HIWORD(wParam));
        return 0;
    }
    if (frame && message == WM_CLOSE) {
        Cancel(frame);
        return 0;
    }
    if (message == DM_GETDEFID)
        return MAKELONG(IDOK, DC_HASDEFID);
    return DefWindowProcA(window, message, wParam, lParam);
}

// A drop-down list of the page shows all its rows when it opens, up to a screenful: the system
// keeps the height the template gave, which may hold one row less than the list has.
constexpr LRESULT kMostRowsShownWhole = 12;

BOOL CALLBACK ShowListWhole(HWND control, LPARAM)
{
    char className[16] = "";
    GetClassNameA(control, className, sizeof className);
    if (lstrcmpiA(className, "ComboBox") != 0 || (GetWindowLongA(control, GWL_STYLE) & 3) == CBS_SIMPLE)
        return TRUE;
    const LRESULT rows = SendMessageA(control, CB_GETCOUNT, 0, 0);
    if (rows <= 0 || rows > kMostRowsShownWhole)
        return TRUE;
    const LRESULT field = SendMessageA(control, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    const LRESULT row = SendMessageA(control, CB_GETITEMHEIGHT, 0, 0);
    const int border = 2 * GetSystemMetrics(SM_CYEDGE);
    const int wanted = static_cast<int>(field + 2 * border + rows * row + border);
    RECT box;
    GetWindowRect(control, &box);
    if (box.bottom - box.top < wanted)
        SetWindowPos(control, nullptr, 0, 0, box.right - box.left, wanted, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

SIZE PageSize(HWND page)
{
    RECT box;
    GetWindowRect(page, &box);
    return SIZE{box.right - box.left, box.bottom - box.top};
}

// Lays the frame out around the page, which keeps its own size.
bool BuildFrame(Frame* frame, HWND owner)
{
    const int margin = ScreenScaled(kMarginAt96), rowHeight = ScreenScaled(kRowHeightAt96);
    const int buttonWidth = ScreenScaled(kButtonWidthAt96), listWidth = ScreenScaled(kListWidthAt96);
    PresetDialogRequest* request = frame->request;
    frame->window = CreateLibraryWindow(kFrameWindowClass, FrameWindowProc, request->title, owner, 100, 100, frame);
    if (!frame->window)
        return false;
    frame->page = CreatePresetPage(frame->window, request, PageEmbedding::Child);
    if (!frame->page)
        return false;
    EnumChildWindows(frame->page, ShowListWhole, 0);
    const SIZE page = PageSize(frame->page);
    const int rowWidth = margin + listWidth + 2 * (margin + buttonWidth) + margin;
    const int width = page.cx > rowWidth ? page.cx : rowWidth;
    const int pageTop = margin + rowHeight + margin;
    const int bottomRow = pageTop + page.cy + margin;
    const int height = bottomRow + rowHeight + margin;
    SizeLibraryWindow(frame->window, width, height);
    SetWindowPos(frame->page, HWND_TOP, (width - page.cx) / 2, pageTop, 0, 0, SWP_NOSIZE);

    HFONT font = reinterpret_cast<HFONT>(SendMessageA(frame->page, WM_GETFONT, 0, 0));
    if (!font)
        font = LibraryWindowFont();
    int x = margin;
    frame->list = AddChildControl(frame->window, "COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, x, margin,
                                  listWidth, kListDropHeight, kFramePresetListId, font);
    // The open list is as wide as the frame, so that long preset names show whole.
    SendMessageA(frame->list, CB_SETDROPPEDWIDTH, width - 2 * margin, 0);
    x += listWidth + margin;
    AddChildControl(frame->window, "BUTTON", "&Save As...", WS_TABSTOP, x, margin, buttonWidth, rowHeight, kSaveAsId,
                    font);
    x += buttonWidth + margin;
    frame->deleteButton = AddChildControl(frame->window, "BUTTON", "&Delete", WS_TABSTOP, x, margin, buttonWidth,
                                          rowHeight, kDeleteId, font);
    // The page comes after the top row in the tab order, the bottom row after the page.
    SetWindowPos(frame->page, frame->deleteButton, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    x = width - 3 * (buttonWidth + margin);
    frame->status = AddChildControl(frame->window, "STATIC", "", SS_LEFT, margin, bottomRow, x - 2 * margin,
                                    rowHeight + margin, kStatusId, font);
    frame->previewButton = AddChildControl(frame->window, "BUTTON", "&Preview", WS_TABSTOP, x, bottomRow, buttonWidth,
                                           rowHeight, kFramePreviewId, font);
    x += buttonWidth + margin;
    AddChildControl(frame->window, "BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, x, bottomRow, buttonWidth, rowHeight,
                    IDOK, font);
    x += buttonWidth + margin;
    AddChildControl(frame->window, "BUTTON", "Cancel", WS_TABSTOP, x, bottomRow, buttonWidth, rowHeight, IDCANCEL,
                    font);
    return frame->list != nullptr;
}

}  // namespace

int32_t RunPresetFrame(HWND owner, PresetDialogRequest* request)
{
    Frame frame;
    frame.request = request;
    if (!BuildFrame(&frame, owner)) {
        if (frame.window)
            DestroyWindow(frame.window);
        return OD_PRESET_REFUSED;
    }
    CollectBuiltinRows(&frame);
    FillList(&frame, "");
    RecallSettings(&frame);
    if (!SendToPage(frame.page, PDM_SHOW, 0, Payload(frame))) {
        DestroyWindow(frame.window);
        return OD_PRESET_REFUSED;
    }
    ShowWindow(frame.page, SW_SHOW);
    SetFocus(frame.list);
    RunModalWindow(frame.window, owner, &frame.done);
    ForgetPreview(&frame);
    DestroyWindow(frame.window);
    return frame.result;
}
