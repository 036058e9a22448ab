#include "editor_window.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>

#include "centred_message_box.h"
#include "edit_history.h"
#include "abi/host_kernel.h"
#include "abi/process_result.h"
#include "odl_host_script.h"
#include "process_menu.h"
#include "status_text.h"
#include "wave_file.h"
#include "wave_player.h"
#include "wave_view.h"

namespace {

const char kEditorClass[] = "OdlHostEditor";
const char kAppName[] = "odlhost";
const uint32_t kEmptySoundRate = 44100;

enum Command : UINT {
    kOpen = 100,
    kSaveAs,
    kExit,
    kSave,
    kUndo = 110,
    kRedo,
    kSelectAll,
    kBothChannels,
    kLeftChannel,
    kRightChannel,
};

enum { kViewId = 1, kStatusId = 2 };
// How often the play cursor moves, in milliseconds.
enum { kPlayTimer = 1, kPlayCursorPeriod = 30 };
const char kPlayingText[] = "Playing the selection (Space stops)";
enum StatusPart { kStartPart, kEndPart, kLengthPart, kChannelPart, kFormatPart, kOutcomePart, kPartCount };
// The narrowest each part but the last is, at 96 dots per inch; a longer text widens its part.
const int kLeastPartWidths[kPartCount - 1] = {150, 150, 150, 105, 165};
// Room beside a part's text for its borders.
const int kPartPadding = 14;

struct MenuHelp {
    UINT command;
    const char* text;
};

const MenuHelp kMenuHelp[] = {
    {kOpen, "Opens a 16-bit mono or stereo WAV file."},
    {kSave, "Saves the sound to its file."},
    {kSaveAs, "Saves the sound as a 16-bit WAV file under a name you choose."},
    {kExit, "Closes odlhost."},
    {kUndo, "Takes back the last change."},
    {kRedo, "Makes the change taken back again."},
    {kSelectAll, "Selects the whole sound."},
    {kBothChannels, "Processes and selects both channels."},
    {kLeftChannel, "Processes and selects the left channel only."},
    {kRightChannel, "Processes and selects the right channel only."},
};

struct Editor {
    HWND window = nullptr;
    HWND view = nullptr;
    HWND status = nullptr;
    std::string partTexts[kPartCount];
    WaveViewModel model;
    std::string path;
    std::vector<WaveChunk> otherChunks;  // of the file opened, written with the sound
    EditHistory history;
    PluginHost plugin;
    WavePlayer player;
    int32_t playedFrom = 0;  // the first frame of what plays
};

Editor* EditorOf(HWND window)
{
    return reinterpret_cast<Editor*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

OdHostSound* Sound(Editor& editor)
{
    return editor.model.sound;
}

int32_t Frames(Editor& editor)
{
    return OdHostSound_Frames(Sound(editor));
}

// Unsaved changes: the sound is not the one last opened or saved, as far as undo and redo tell.
bool Modified(const Editor& editor)
{
    return !editor.path.empty() && !editor.history.AtSaved();
}

void Warn(Editor& editor, const std::string& text)
{
    CentredMessageBox(editor.window, text.c_str(), kAppName, MB_OK | MB_ICONWARNING);
}

// ---------------------------------------------------------------- what the window shows

int ScreenScaled(int pixelsAt96)
{
    HDC screen = GetDC(nullptr);
    const int dotsPerInch = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    ReleaseDC(nullptr, screen);
    return MulDiv(pixelsAt96, dotsPerInch, 96);
}

// Each part as wide as its text needs, in the status bar's font, and at least its least width.
void FitStatusParts(Editor& editor)
{
    HDC dc = GetDC(editor.status);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(editor.status, WM_GETFONT, 0, 0)));
    int edges[kPartCount];
    int right = 0;
    for (int part = 0; part < kPartCount - 1; ++part) {
        SIZE text = {};
        const std::string& shown = editor.partTexts[part];
        GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &text);
        right += std::max(ScreenScaled(kLeastPartWidths[part]), static_cast<int>(text.cx) + ScreenScaled(kPartPadding));
        edges[part] = right;
    }
    edges[kPartCount - 1] = -1;
    SelectObject(dc, old);
    ReleaseDC(editor.status, dc);
    int now[kPartCount] = {};
    if (SendMessageA(editor.status, SB_GETPARTS, kPartCount, reinterpret_cast<LPARAM>(now)) != kPartCount ||
        !std::equal(edges, edges + kPartCount, now))
        SendMessageA(editor.status, SB_SETPARTS, kPartCount, reinterpret_cast<LPARAM>(edges));
}

void SetStatusPart(Editor& editor, int part, const std::string& text)
{
    editor.partTexts[part] = text;
    FitStatusParts(editor);
    SendMessageA(editor.status, SB_SETTEXTA, part, reinterpret_cast<LPARAM>(text.c_str()));
}

void ShowSelection(Editor& editor)
{
    OdHostSound* sound = Sound(editor);
    const uint32_t rate = OdHostSound_SampleRate(sound);
    const int32_t channels = OdHostSound_Channels(sound);
    const Selection& selection = editor.model.selection;
    const bool empty = Frames(editor) == 0;
    SetStatusPart(editor, kStartPart, empty ? "" : FrameText("Start", selection.First(), rate));
    SetStatusPart(editor, kEndPart, empty ? "" : FrameText("End", selection.Last(), rate));
    SetStatusPart(editor, kLengthPart, empty ? "" : FrameText("Length", selection.Length(), rate));
    SetStatusPart(editor, kChannelPart, empty ? "" : ChannelText(selection.channels, channels));
    SetStatusPart(editor, kFormatPart, editor.path.empty() ? "No sound: File > Open..." : FormatText(rate, channels));
}

void SetMenuText(HMENU menu, UINT command, const std::string& text, bool enabled)
{
    ModifyMenuA(menu, command, MF_BYCOMMAND | MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), command, text.c_str());
}

std::string StepMenuText(const char* verb, const std::string& what, const char* key)
{
    return std::string(verb) + (what.empty() ? "" : " " + what) + "\t" + key;
}

void UpdateMenus(Editor& editor)
{
    HMENU menu = GetMenu(editor.window);
    const bool canUndo = editor.history.CanUndo(), canRedo = editor.history.CanRedo();
    SetMenuText(menu, kUndo, StepMenuText("&Undo", editor.history.UndoText(), "Ctrl+Z"), canUndo);
    SetMenuText(menu, kRedo, StepMenuText("&Redo", editor.history.RedoText(), "Ctrl+Y"), canRedo);
    const bool hasSamples = Frames(editor) > 0;
    const bool stereo = OdHostSound_Channels(Sound(editor)) == 2;
    EnableMenuItem(menu, kSaveAs, hasSamples || !editor.path.empty() ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(menu, kSave, hasSamples || !editor.path.empty() ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(menu, kSelectAll, hasSamples ? MF_ENABLED : MF_GRAYED);
    for (UINT command : {kBothChannels, kLeftChannel, kRightChannel})
        EnableMenuItem(menu, command, stereo ? MF_ENABLED : MF_GRAYED);
    const UINT checked = kBothChannels + static_cast<UINT>(editor.model.selection.channels);
    CheckMenuRadioItem(menu, kBothChannels, kRightChannel, stereo ? checked : kBothChannels, MF_BYCOMMAND);
    for (const ProcessRow& row : editor.plugin.Rows())
        EnableMenuItem(menu, row.command, hasSamples ? MF_ENABLED : MF_GRAYED);
    DrawMenuBar(editor.window);
}

void ShowEverything(Editor& editor)
{
    SetWindowTextA(editor.window, WindowTitle(editor.path, Modified(editor)).c_str());
    ShowSelection(editor);
    UpdateMenus(editor);
    InvalidateRect(editor.view, nullptr, FALSE);
}

void ShowMenuHelp(Editor& editor, UINT command, UINT flags)
{
    std::string help;
    if (const ProcessRow* row = editor.plugin.RowOfCommand(command))
        help = row->help;
    for (const MenuHelp& entry : kMenuHelp) {
        if (entry.command == command)
            help = entry.text;
    }
    if (flags & MF_POPUP)
        help.clear();
    SendMessageA(editor.status, SB_SIMPLE, TRUE, 0);
    SendMessageA(editor.status, SB_SETTEXTA, SB_SIMPLEID | SBT_NOBORDERS, reinterpret_cast<LPARAM>(help.c_str()));
}

void LayOut(Editor& editor)
{
    SendMessageA(editor.status, WM_SIZE, 0, 0);
    RECT client, status;
    GetClientRect(editor.window, &client);
    GetWindowRect(editor.status, &status);
    const int statusHeight = status.bottom - status.top;
    MoveWindow(editor.view, 0, 0, client.right, std::max<LONG>(client.bottom - statusHeight, 0), TRUE);
}

// ---------------------------------------------------------------- playing

void StopPlaying(Editor& editor)
{
    if (!editor.player.Playing() && editor.model.playCursor < 0)
        return;
    editor.player.Stop();
    KillTimer(editor.window, kPlayTimer);
    editor.model.playCursor = -1;
    ShowPlayCursor(editor.view);
    SetStatusPart(editor, kOutcomePart, "");
}

// Space: the selected frames play, both channels as they are, with a cursor where the sound has
// got to; again, they stop.
void TogglePlaying(Editor& editor)
{
    if (editor.player.Playing()) {
        StopPlaying(editor);
        return;
    }
    const Selection& selection = editor.model.selection;
    if (Frames(editor) == 0 || !editor.player.Play(editor.window, Sound(editor), selection.First(),
                                                   static_cast<uint32_t>(selection.Length()))) {
        MessageBeep(MB_ICONWARNING);
        SetStatusPart(editor, kOutcomePart, "No sound output device to play on");
        return;
    }
    editor.playedFrom = selection.First();
    editor.model.playCursor = editor.playedFrom;
    SetTimer(editor.window, kPlayTimer, kPlayCursorPeriod, nullptr);
    SetStatusPart(editor, kOutcomePart, kPlayingText);
    ShowPlayCursor(editor.view);
}

void MovePlayCursor(Editor& editor)
{
    if (!editor.player.Playing())
        return;
    editor.model.playCursor = editor.playedFrom + static_cast<int32_t>(editor.player.PlayedFrames());
    ShowPlayCursor(editor.view);
}

// ---------------------------------------------------------------- the sound

void SelectAll(Editor& editor)
{
    editor.model.selection.anchor = 0;
    editor.model.selection.caret = std::max(Frames(editor) - 1, 0);
}

void ReplaceSound(Editor& editor, OdHostSound* sound, WaveSummary summary, std::vector<WaveChunk> otherChunks,
                  const std::string& path)
{
    StopPlaying(editor);
    OdHostSound* old = Sound(editor);
    editor.history.Clear();
    editor.model.sound = sound;
    editor.model.summary = std::move(summary);
    OdHostSound_SetWindow(sound, editor.window);
    if (old)
        OdHostSound_Destroy(old);
    editor.path = path;
    OdHostSound_SetName(sound, FileNameOf(path).c_str());
    editor.otherChunks = std::move(otherChunks);
    editor.model.selection = Selection{};
    SelectAll(editor);
    ShowWholeSound(editor.view);
    ShowEverything(editor);
    SetStatusPart(editor, kOutcomePart, "");
}

// The editor's own notice of a sound the store could not hold, naming the file and what it needed.
void TellNoStore(Editor& editor, const WaveLoad& load, const std::string& path)
{
    const std::string name = FileNameOf(path);
    const std::string size = MegabytesText(load.neededBytes);
    Warn(editor, load.status == WaveStatus::NoRoom
                     ? Sentence("%s cannot be opened: the folder of temporary files, %s, has no room for its ", name,
                                OdHostSound_StoreFolder()) +
                           size + " of samples."
                     : Sentence("%s cannot be opened: there is not enough memory for its %s of samples.", name, size));
}

bool OpenPath(Editor& editor, const std::string& path)
{
    HCURSOR cursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    WaveSummary summary;
    WaveLoad load;
    {
        // Cancel leaves no sound opened and the one shown as it was.
        WorkProgress progress(editor.window, "Opening " + FileNameOf(path), WorkProgress::kCancellable);
        load = LoadWaveFile(path, &summary, &progress);
    }
    SetCursor(cursor);
    if (load.status == WaveStatus::Cancelled) {
        SetStatusPart(editor, kOutcomePart, "Opening " + FileNameOf(path) + " cancelled");
        return false;
    }
    if (load.status == WaveStatus::NoMemory || load.status == WaveStatus::NoRoom) {
        TellNoStore(editor, load, path);
        return false;
    }
    if (load.status != WaveStatus::Ok) {
        Warn(editor, load.problem);
        return false;
    }
    ReplaceSound(editor, load.sound, std::move(summary), std::move(load.otherChunks), path);
    return true;
}

const char kWaveFilter[] = "WAV files (*.wav)\0*.wav\0All files (*.*)\0*.*\0";

bool AskPath(Editor& editor, bool saving, std::string* path)
{
    char file[MAX_PATH] = {};
    if (saving && !editor.path.empty())
        lstrcpynA(file, editor.path.c_str(), MAX_PATH);
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = editor.window;
    dialog.lpstrFilter = kWaveFilter;
    dialog.lpstrFile = file;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrDefExt = "wav";
    dialog.Flags =
        OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_EXPLORER | (saving ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    const BOOL chosen = saving ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog);
    if (chosen)
        *path = file;
    return chosen != FALSE;
}

bool SaveTo(Editor& editor, const std::string& path)
{
    std::string problem;
    bool saved = false;
    {
        // Cancel leaves the file on disk as it was, and no temporary beside it.
        WorkProgress progress(editor.window, "Saving " + FileNameOf(path), WorkProgress::kCancellable);
        saved = SaveWaveFile(path, Sound(editor), editor.otherChunks, &problem, &progress);
    }
    if (!saved && problem.empty()) {
        SetStatusPart(editor, kOutcomePart, "Saving " + FileNameOf(path) + " cancelled: the file is as it was");
        return false;
    }
    if (!saved) {
        Warn(editor, problem);
        return false;
    }
    editor.path = path;
    OdHostSound_SetName(Sound(editor), FileNameOf(path).c_str());
    editor.history.MarkSaved();
    ShowEverything(editor);
    return true;
}

bool SaveAs(Editor& editor)
{
    std::string path;
    return AskPath(editor, true, &path) && SaveTo(editor, path);
}

// To the sound's own file; a sound without one is asked a name for.
bool Save(Editor& editor)
{
    return editor.path.empty() ? SaveAs(editor) : SaveTo(editor, editor.path);
}

// True when the sound may go: saved, not changed, or the user lets the changes go.
bool MayDropSound(Editor& editor)
{
    if (!Modified(editor))
        return true;
    const std::string question = "Save the changes to " + FileNameOf(editor.path) + "?";
    switch (CentredMessageBox(editor.window, question.c_str(), kAppName, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        return Save(editor);
    case IDNO:
        return true;
    default:
        return false;
    }
}

void Open(Editor& editor)
{
    std::string path;
    if (MayDropSound(editor) && AskPath(editor, false, &path))
        OpenPath(editor, path);
}

// ---------------------------------------------------------------- processes and undo

void RunProcess(Editor& editor, const ProcessRow& row)
{
    OdHostSound* sound = Sound(editor);
    if (Frames(editor) == 0 || !row.entry->process)
        return;
    StopPlaying(editor);
    const Selection& selection = editor.model.selection;
    OdHostSound_SetSelection(sound, selection.First(), selection.Last());
    OdHostSound_SetChannelSelect(sound, ChannelSelectOf(selection.channels, OdHostSound_Channels(sound)));
    OdHostSound_SetWindow(sound, editor.window);
    // The call's cache window holds as much of the selection as the address space has room
    // for; the samples beyond it go through the sample calls. It is placed at the first sample
    // call, so a process that streams (the Paragraphic) never maps it, and it goes once the call
    // is over.
    OdHostSound_CacheSelectionOnFirstAccess(sound);

    const int32_t entriesBefore = OdScript_UndoEntryCount();
    const int32_t undoChecksBefore = OdScript_CheckUndoCount();
    const int32_t result = row.entry->process(OdHostSound_Context(sound));
    OdHostSound_CacheOff(sound);
    const int32_t entriesAfter = OdScript_UndoEntryCount();
    // A run that recorded undo data has changed samples, or was cancelled part way; either
    // way its copy takes it back.
    const bool recorded = entriesAfter > entriesBefore;
    if (recorded)
        editor.history.Record(entriesAfter - 1);
    // A run that asked about undo, kept none and did not give up may have changed samples that
    // nothing takes back: no older step may then be undone over them.
    const bool withoutUndo =
        !recorded && OdScript_CheckUndoCount() > undoChecksBefore && result != PROCESS_NOTHING_CHANGED;
    if (withoutUndo)
        editor.history.Clear();
    const bool changed = recorded || withoutUndo || result == PROCESS_DONE;
    if (changed)
        editor.model.summary.Refresh(sound, selection.First(), selection.Length());
    if (changed && !recorded)
        editor.history.LoseSaved();
    ShowEverything(editor);
    SetStatusPart(editor, kOutcomePart, OutcomeText(row.entry->menuItem, result, changed));
}

void TakeStep(Editor& editor, bool back)
{
    StopPlaying(editor);
    const std::string text = back ? editor.history.UndoText() : editor.history.RedoText();
    StepRange changed;
    StepResult result;
    {
        // A swap stopped part way would leave the sound partly changed: it has no Cancel.
        WorkProgress progress(editor.window,
                              std::string(back ? "Undoing" : "Redoing") + (text.empty() ? "" : " " + text),
                              WorkProgress::kNotCancellable);
        result = back ? editor.history.Undo(Sound(editor), &changed, &progress)
                      : editor.history.Redo(Sound(editor), &changed, &progress);
    }
    if (result == StepResult::Failed || result == StepResult::Broken) {
        const bool broken = result == StepResult::Broken;
        if (broken) {
            editor.model.summary.Refresh(Sound(editor), 0, Frames(editor));
            ShowEverything(editor);
        }
        const std::string what = Sentence(back ? "%s: the change cannot be undone: the sound or its copy in %s "
                                               : "%s: the change cannot be redone: the sound or its copy in %s ",
                                          FileNameOf(editor.path), std::string(OdHostSound_StoreFolder()));
        Warn(editor,
             what + (broken
                         ? "could not be read or written, and the sound is now partly changed back. "
                           "Nothing more can be undone: check it before you save it."
                         : "could not be read or written. The sound is as it was, and the step can be tried again."));
        return;
    }
    if (result != StepResult::Done) {
        MessageBeep(MB_ICONWARNING);
        return;
    }
    editor.model.summary.Refresh(Sound(editor), changed.firstFrame, changed.frames);
    ShowEverything(editor);
    SetStatusPart(editor, kOutcomePart, std::string(back ? "Undone" : "Redone") + (text.empty() ? "" : ": " + text));
}

void ChooseChannels(Editor& editor, ChannelChoice choice)
{
    if (OdHostSound_Channels(Sound(editor)) != 2)
        return;
    editor.model.selection.channels = choice;
    ShowEverything(editor);
}

// ---------------------------------------------------------------- menu and window

HMENU BuildMenu(Editor& editor)
{
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, kOpen, "&Open...\tCtrl+O");
    AppendMenuA(file, MF_STRING, kSave, "&Save\tCtrl+S");
    AppendMenuA(file, MF_STRING, kSaveAs, "Save &As...\tCtrl+Shift+S");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_STRING, kExit, "E&xit");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    HMENU edit = CreatePopupMenu();
    AppendMenuA(edit, MF_STRING, kUndo, "&Undo\tCtrl+Z");
    AppendMenuA(edit, MF_STRING, kRedo, "&Redo\tCtrl+Y");
    AppendMenuA(edit, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(edit, MF_STRING, kSelectAll, "Select &All\tCtrl+A");
    AppendMenuA(edit, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(edit, MF_STRING, kBothChannels, "&Both Channels\tCtrl+B");
    AppendMenuA(edit, MF_STRING, kLeftChannel, "&Left Channel\tCtrl+L");
    AppendMenuA(edit, MF_STRING, kRightChannel, "R&ight Channel\tCtrl+R");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
    editor.plugin.AddMenus(bar);
    return bar;
}

void Command(Editor& editor, UINT command)
{
    switch (command) {
    case kOpen:
        Open(editor);
        return;
    case kSave:
        Save(editor);
        return;
    case kSaveAs:
        SaveAs(editor);
        return;
    case kExit:
        SendMessageA(editor.window, WM_CLOSE, 0, 0);
        return;
    case kUndo:
        TakeStep(editor, true);
        return;
    case kRedo:
        TakeStep(editor, false);
        return;
    case kSelectAll:
        SelectAll(editor);
        ShowEverything(editor);
        return;
    case kBothChannels:
        ChooseChannels(editor, ChannelChoice::Both);
        return;
    case kLeftChannel:
        ChooseChannels(editor, ChannelChoice::Left);
        return;
    case kRightChannel:
        ChooseChannels(editor, ChannelChoice::Right);
        return;
    }
    if (const ProcessRow* row = editor.plugin.RowOfCommand(command))
        RunProcess(editor, *row);
}

bool Create(Editor& editor, HWND window)
{
    editor.window = window;
    editor.model.sound = OdHostSound_Create(1, kEmptySoundRate, 0, nullptr);
    if (!editor.model.sound)
        return false;
    editor.model.summary.Reset(1, 0);
    // The kernel's boxes are the editor's; no one reads the log of sample calls here.
    OdScript_SetMessageTitle(kAppName);
    OdScript_SetSampleLogLimit(0);
    OdHostSound_SetWindow(editor.model.sound, window);
    editor.view = CreateWaveView(window, kViewId, &editor.model);
    ShowWholeSound(editor.view);
    editor.status = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, window,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatusId)), nullptr, nullptr);
    FitStatusParts(editor);
    std::string problem;
    if (!editor.plugin.Load(PluginPathBesideProgram(), &problem))
        Warn(editor, problem);
    SetMenu(window, BuildMenu(editor));
    editor.plugin.MenuShown(OdHostSound_Context(editor.model.sound));
    ShowEverything(editor);
    return true;
}

void Destroy(Editor& editor)
{
    StopPlaying(editor);
    editor.plugin.MenuGoing();
    HMENU menu = GetMenu(editor.window);
    SetMenu(editor.window, nullptr);
    DestroyMenu(menu);
    editor.history.Clear();
    OdHostSound_Destroy(editor.model.sound);
    editor.model.sound = nullptr;
}

LRESULT CALLBACK EditorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Editor* editor = EditorOf(window);
    switch (message) {
    case WM_CREATE: {
        editor = static_cast<Editor*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(editor));
        return Create(*editor, window) ? 0 : -1;
    }
    case WM_SIZE:
        if (editor)
            LayOut(*editor);
        return 0;
    case WM_SETFOCUS:
        if (editor && editor->view)
            SetFocus(editor->view);
        return 0;
    case WM_COMMAND:
        if (!editor)
            break;
        if (LOWORD(wParam) == kViewId && HIWORD(wParam) == kWaveViewSelectionChanged)
            ShowSelection(*editor);
        else if (LOWORD(wParam) == kViewId && HIWORD(wParam) == kWaveViewPlayPressed)
            TogglePlaying(*editor);
        else
            Command(*editor, LOWORD(wParam));
        return 0;
    case WM_TIMER:
        if (editor && wParam == kPlayTimer)
            MovePlayCursor(*editor);
        return 0;
    case MM_WOM_DONE:
        if (editor && editor->player.Done(wParam, lParam))
            StopPlaying(*editor);
        return 0;
    case WM_MENUSELECT:
        if (!editor)
            break;
        if (HIWORD(wParam) == 0xFFFF && lParam == 0)
            SendMessageA(editor->status, SB_SIMPLE, FALSE, 0);
        else
            ShowMenuHelp(*editor, LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_EXITMENULOOP:
        if (editor)
            SendMessageA(editor->status, SB_SIMPLE, FALSE, 0);
        return 0;
    case WM_CLOSE:
        if (editor && !MayDropSound(*editor))
            return 0;
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        if (editor)
            Destroy(*editor);
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY:
        delete editor;
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

HWND CreateEditorWindow(HINSTANCE instance, const std::string& path, int show)
{
    RegisterWaveViewClass(instance);
    WNDCLASSA editorClass = {};
    editorClass.lpfnWndProc = EditorProc;
    editorClass.hInstance = instance;
    editorClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    editorClass.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    editorClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    editorClass.lpszClassName = kEditorClass;
    RegisterClassA(&editorClass);

    auto* editor = new Editor;
    // As large as at first drawn, in proportion to the screen, and no larger than it.
    RECT work = {0, 0, ScreenScaled(900), ScreenScaled(480)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // Its children draw themselves: the window's own background must not cover them after a resize.
    HWND window =
        CreateWindowExA(0, kEditorClass, kAppName, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                        std::min<int>(ScreenScaled(900), work.right - work.left),
                        std::min<int>(ScreenScaled(480), work.bottom - work.top), nullptr, nullptr, instance, editor);
    if (!window)
        return nullptr;  // WM_NCDESTROY has freed the editor
    ShowWindow(window, show);
    UpdateWindow(window);
    if (!path.empty())
        OpenPath(*editor, path);
    return window;
}

HACCEL CreateEditorAccelerators()
{
    ACCEL keys[] = {
        {FVIRTKEY | FCONTROL, 'O', kOpen},
        {FVIRTKEY | FCONTROL, 'S', kSave},
        {FVIRTKEY | FCONTROL | FSHIFT, 'S', kSaveAs},
        {FVIRTKEY | FCONTROL, 'Z', kUndo},
        {FVIRTKEY | FCONTROL, 'Y', kRedo},
        {FVIRTKEY | FCONTROL, 'A', kSelectAll},
        {FVIRTKEY | FCONTROL, 'B', kBothChannels},
        {FVIRTKEY | FCONTROL, 'L', kLeftChannel},
        {FVIRTKEY | FCONTROL, 'R', kRightChannel},
    };
    return CreateAcceleratorTableA(keys, static_cast<int>(sizeof keys / sizeof keys[0]));
}
