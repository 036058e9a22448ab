// A small plug-in of known behaviour for the tool's tests, loaded through ODLFLT_PLUGIN: what the
// tool hands a process (selection, channels, the preset dialog's choice) shows in the samples.
//
//   "Offset..."  adds the payload's amount to every selected sample, through the host's preset
//                dialog: defaults 100, built-in presets 1 "Gentle" (10) and 2 "Strong" (1000),
//                payload text "%d".
//   "Refuse..."  shows a message and answers 7 without touching a sample.
//   "Undo..."    sets every selected sample to 100 times the host's answer to its undo question
//                (CheckUndoOK), without a dialog.
//   "Wait..."    changes nothing and, on a selection of more than one frame, takes 20 seconds in a
//                progress phase of a step each 10 ms, unless cancelled there (it then answers 1,
//                as the real processes do). On one frame (list's look at a process) it returns.
//   "Halt..."    passes the first ten frames of the selection through an in-place audio stream
//                and answers -20, as a Paragraphic run cancelled after one block does.
#include <dlfcn.h>

#include <time.h>

#include <algorithm>
#include <cstring>

#include "fake_plugin_ids.h"
#include "headless_resources.h"
#include "abi/host_kernel.h"
#include "abi/host_user.h"
#include "abi/plugin_descriptor.h"

namespace {

struct OffsetSettings {
    int32_t amount;
};

struct OffsetPreset {
    const char* name;
    OffsetSettings settings;
};

const OffsetPreset kOffsetPresets[] = {{nullptr, {100}}, {"Gentle", {10}}, {"Strong", {1000}}};
constexpr int32_t kOffsetPresetCount = 3;
constexpr int32_t kMostAmount = 30000;

HINSTANCE OwnModule()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&OwnModule), &info) || !info.dli_fname)
        return nullptr;
    void* handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return static_cast<HINSTANCE>(handle);
}

void Answer(HWND page, LONG_PTR answer)
{
    SetWindowLongPtrA(page, DWLP_MSGRESULT, answer);
}

LONG_PTR FetchOffset(HWND page, WPARAM wParam, OffsetSettings* payload)
{
    auto k = static_cast<int16_t>(LOWORD(wParam));
    if (k == -1) {
        BOOL read = FALSE;
        int value = static_cast<int>(GetDlgItemInt(page, FAKE_AMOUNT_EDIT, &read, TRUE));
        payload->amount = std::clamp(value, -kMostAmount, kMostAmount);
        return 1;
    }
    if (k < 0 || k >= kOffsetPresetCount)
        return 0;
    auto* request = reinterpret_cast<PresetDialogRequest*>(GetWindowLongPtrA(page, DWLP_USER));
    if (kOffsetPresets[k].name)
        std::strcpy(request->presetName, kOffsetPresets[k].name);
    *payload = kOffsetPresets[k].settings;
    return 1;
}

INT_PTR CALLBACK OffsetDialogProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* payload = reinterpret_cast<OffsetSettings*>(lParam);
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case PDM_FETCH:
        Answer(page, FetchOffset(page, wParam, payload));
        return TRUE;
    case PDM_SHOW:
        if (payload->amount < -kMostAmount || payload->amount > kMostAmount) {
            Answer(page, 0);
            return TRUE;
        }
        SetDlgItemInt(page, FAKE_AMOUNT_EDIT, static_cast<UINT>(payload->amount), TRUE);
        Answer(page, 1);
        return TRUE;
    case PDM_CHECK:
        Answer(page, payload->amount >= -kMostAmount && payload->amount <= kMostAmount);
        return TRUE;
    default:
        return FALSE;
    }
}

bool IsSelected(const EditContext* ctx, int32_t channel)
{
    return ctx->channelSelect == 2 || static_cast<int32_t>(ctx->channelSelect) == channel;
}

int32_t ODLAPI OffsetProcess(EditContext* ctx)
{
    OffsetSettings settings = kOffsetPresets[0].settings;
    PresetDialogRequest request{};
    request.structSize = sizeof(request);
    request.flags = 8;
    request.module = OwnModule();
    request.dialogId = FAKE_OFFSET_DIALOG;
    request.dialogProc = OffsetDialogProc;
    request.context = ctx;
    request.payloadSize = sizeof(settings);
    request.payload = &settings;
    request.payloadFormat = "%d";
    request.storeKey = "odlflt-fake";
    request.title = "Offset";
    request.processId = FAKE_OFFSET_PROCESS_ID;
    if (PresetDialogBox(ctx->window, &request) < 0)
        return -1;

    int32_t channels = ctx->channelCount == 1 ? 1 : 2;
    for (int32_t frame = ctx->selStart; frame <= ctx->selEnd; ++frame) {
        for (int32_t channel = 0; channel < channels; ++channel) {
            if (!IsSelected(ctx, channel))
                continue;
            int32_t value = GetSampleValue16(ctx, frame, channel, 1) + settings.amount;
            SetSampleValue16(ctx, frame, channel, std::clamp(value, -32768, 32767));
        }
    }
    ctx->resultFlags = 7;
    return 0;
}

int32_t ODLAPI RefuseProcess(EditContext* ctx)
{
    OdMsgBox(nullptr, MB_ICONWARNING, "The fake process refuses.");
    return 7;
}

int32_t ODLAPI UndoAnswerProcess(EditContext* ctx)
{
    const int32_t channels = ctx->channelCount == 1 ? 1 : 2;
    const int32_t frames = ctx->selEnd - ctx->selStart + 1;
    const int32_t answer = CheckUndoOK(ctx, frames * channels);
    for (int32_t frame = ctx->selStart; frame <= ctx->selEnd; ++frame) {
        for (int32_t channel = 0; channel < channels; ++channel) {
            if (IsSelected(ctx, channel))
                SetSampleValue16(ctx, frame, channel, 100 * answer);
        }
    }
    return 0;
}

int32_t ODLAPI WaitProcess(EditContext* ctx)
{
    constexpr int32_t kSteps = 2000;
    if (ctx->selEnd <= ctx->selStart)
        return 0;
    ProgressRecord progress{};
    ProgressPrepare(nullptr, &progress, 0, 0, 0);
    ProgressInitEx(0, &progress, "Waiting", kSteps);
    int32_t result = 0;
    for (int32_t step = 1; step <= kSteps && result == 0; ++step) {
        const timespec tenMilliseconds = {0, 10 * 1000 * 1000};
        nanosleep(&tenMilliseconds, nullptr);
        if (ProgressUpdateEx(&progress, 0, step, 1) == 0)
            result = 1;
    }
    ProgressEnd(&progress);
    ProgressUnprepare(&progress);
    return result;
}

int32_t ODLAPI HaltProcess(EditContext* ctx)
{
    constexpr int32_t kReadWrite = 2, kFromStart = 0, kFrames = 10;
    OdAudioStream* stream = nullptr;
    void* buffer = nullptr;
    if (OdAudioStream_OpenBuffers(&stream, ctx, 16, 0, 0, kReadWrite, &buffer, 1, 0) != 0)
        return -1;
    int32_t position = 0, moved = 0;
    OdAudioStream_Seek(stream, ctx->selStart, kFromStart, &position);
    OdAudioStream_Read(stream, buffer, kFrames, &moved);
    OdAudioStream_Seek(stream, ctx->selStart, kFromStart, &position);
    OdAudioStream_Write(stream, buffer, moved, &moved);
    OdAudioStream_Close(stream);
    return -20;
}

const ProcessEntry kProcesses[] = {
    {0, OffsetProcess, 100, "Fake", "Offset...", 0, FAKE_OFFSET_HELP, FAKE_OFFSET_PROCESS_ID, {0, 0, 0}},
    {0, RefuseProcess, 100, "Fake", "Refuse...", 0, FAKE_REFUSE_HELP, 2, {0, 0, 0}},
    {0, UndoAnswerProcess, 100, "Fake", "Undo...", 0, FAKE_UNDO_HELP, 3, {0, 0, 0}},
    {0, WaitProcess, 100, "Fake", "Wait...", 0, FAKE_WAIT_HELP, 4, {0, 0, 0}},
    {0, HaltProcess, 100, "Fake", "Halt...", 0, FAKE_HALT_HELP, 5, {0, 0, 0}},
};

const PluginDescriptor kDescriptor = {
    48, 0, {'F', 'A', 'K', 'E'}, 0x01020003, 0x01020003, {0, 0}, 0, 0, FAKE_NAME, 5, kProcesses};

const HeadlessStringResource kStrings[] = {
    {FAKE_OFFSET_HELP, "Adds an amount to the selection."},
    {FAKE_REFUSE_HELP, "Refuses every sound."},
    {FAKE_UNDO_HELP, "Shows the host's undo answer in the selection."},
    {FAKE_WAIT_HELP, "Waits, and changes nothing."},
    {FAKE_HALT_HELP, "Stops after ten frames."},
    {FAKE_NAME, "Fake Plug-In"},
};

const HeadlessDialogControl kOffsetControls[] = {
    {FAKE_AMOUNT_EDIT, "EDIT", "", 10, 10, 40, 12, WS_CHILD | WS_VISIBLE, 0},
};

const HeadlessDialogResource kDialogs[] = {
    {FAKE_OFFSET_DIALOG, "Offset", WS_CHILD, 0, 0, 0, 100, 40, 0, nullptr, 1, kOffsetControls},
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const HeadlessResourceTable OdHeadlessResourceTable = {
    ODL_HEADLESS_RESOURCE_VERSION, sizeof kStrings / sizeof kStrings[0], kStrings, 1, kDialogs, 0, nullptr};

extern "C" __attribute__((visibility("default"))) intptr_t ODLAPI OndrelPlugIn(int32_t code, intptr_t arg,
                                                                               intptr_t third, intptr_t fourth)
{
    return code == PLUGIN_CODE_QUERY ? reinterpret_cast<intptr_t>(&kDescriptor) : 0;
}
