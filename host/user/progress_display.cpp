// The progress display: ProgressPrepare, ProgressInitEx, ProgressUpdateEx, ProgressEnd and
// ProgressUnprepare on the plug-in's ProgressRecord.
#include <string.h>

#include "console_interrupt.h"
#include "progress_bar.h"
#include "progress_log.h"
#include "ui_interaction.h"
#if defined(_WIN32)
#include "progress_window.h"
#endif

namespace {

constexpr uint32_t kStateMagic = 0x4F445052;  // marks a record this library has set up

// What the library keeps in the record's host bytes, so that every record has its own phase.
struct ProgressState {
    uint32_t magic;
    int32_t phaseIndex;  // in the progress log; -1 before the first phase
    int32_t phaseRunning;
    int32_t catchingInterrupt;
    int32_t barActive;  // a bar is shown for the running phase
    int32_t total;
    int32_t shownPercent;  // -1 until the first update is drawn
    char title[OD_PROGRESS_TITLE_CAPACITY];
    int32_t windowWanted;  // a person watches: the phases show in a window
    HWND owner;
    HWND window;            // made at the first phase
    int32_t withoutCancel;  // OdUi_ProgressWithoutCancel
};
static_assert(sizeof(ProgressState) <= sizeof(ProgressRecord::hostData), "the state lives in the host bytes");

void StartFresh(ProgressState* state)
{
    memset(state, 0, sizeof *state);
    state->magic = kStateMagic;
    state->phaseIndex = -1;
}

ProgressState* StateOf(ProgressRecord* record)
{
    ProgressState* state = reinterpret_cast<ProgressState*>(record->hostData);
    if (state->magic != kStateMagic)
        StartFresh(state);
    return state;
}

#if defined(_WIN32)

void ShowPhaseInWindow(ProgressState* state, const char* title)
{
    if (!state->windowWanted)
        return;
    if (!state->window)
        state->window = CreateProgressWindow(state->owner);
    if (state->window && state->withoutCancel)
        RemoveProgressCancel(state->window);
    if (state->window)
        ShowProgressPhase(state->window, title);
}

void CloseWindow(ProgressState* state)
{
    if (state->window)
        DestroyProgressWindow(state->window);
    state->window = nullptr;
}

bool CancelledInWindow(ProgressState* state, int32_t percent)
{
    if (!state->window)
        return false;
    ShowProgressPercent(state->window, percent);
    return TakeProgressCancel(state->window);
}

#else

// Headless, nobody watches a window.
void ShowPhaseInWindow(ProgressState*, const char*) {}
void CloseWindow(ProgressState*) {}
bool CancelledInWindow(ProgressState*, int32_t)
{
    return false;
}

#endif

void StopPhase(ProgressState* state)
{
    if (state->barActive)
        FinishProgressBar();
    if (state->catchingInterrupt)
        ReleaseConsoleInterrupt();
    state->barActive = 0;
    state->catchingInterrupt = 0;
    state->phaseRunning = 0;
}

void ShowPosition(ProgressState* state, int32_t position)
{
    const int32_t percent = ProgressPercent(position, state->total);
    if (!state->barActive || percent == state->shownPercent)
        return;
    state->shownPercent = percent;
    DrawProgressBar(state->title, position, state->total);
}

}  // namespace

extern "C" {

ODLUSR_API int32_t ODLAPI ProgressPrepare(HWND owner, ProgressRecord* record, int32_t reserved1, int32_t reserved2,
                                          int32_t flags)
{
    LogProgressSessionEvent(OD_PROGRESS_PREPARE, owner, flags, record);
    ProgressState* state = StateOf(record);
    StopPhase(state);
    CloseWindow(state);
    StartFresh(state);
    state->windowWanted = UiWaitsForPerson();
    state->owner = owner;
    return 1;
}

ODLUSR_API int32_t ODLAPI ProgressInitEx(int32_t reserved, ProgressRecord* record, const char* title, int32_t total)
{
    ProgressState* state = StateOf(record);
    // A restart without a title carries on the line of the phase it replaces.
    if (title && state->barActive) {
        FinishProgressBar();
        state->barActive = 0;
    }
    if (title) {
        strncpy(state->title, title, sizeof state->title - 1);
        state->title[sizeof state->title - 1] = '\0';
    }
    state->phaseIndex = LogProgressPhaseStart(record, title, total);
    state->phaseRunning = 1;
    state->total = total;
    state->shownPercent = -1;
    record->lastPosition = 0;
    if (!state->catchingInterrupt) {
        CatchConsoleInterrupt();
        state->catchingInterrupt = 1;
    }
    if (!state->barActive)
        state->barActive = ProgressBarWanted();
    ShowPosition(state, 0);
    ShowPhaseInWindow(state, title);
    return 1;
}

ODLUSR_API void ODLAPI OdUi_ProgressWithoutCancel(ProgressRecord* record)
{
    StateOf(record)->withoutCancel = 1;
}

ODLUSR_API int32_t ODLAPI ProgressUpdateEx(ProgressRecord* record, int32_t reserved, int32_t position, int32_t mode)
{
    ProgressState* state = StateOf(record);
    record->lastPosition = position;
    const int32_t phase = state->phaseRunning ? state->phaseIndex : -1;
    const bool scriptCancel = LogProgressUpdate(phase, position);
    const bool cancelled = scriptCancel || (state->catchingInterrupt && TakeConsoleInterrupt()) ||
                           CancelledInWindow(state, ProgressPercent(position, state->total));
    if (cancelled) {
        LogProgressPhaseCancelled(phase);
        return 0;
    }
    ShowPosition(state, position);
    return 1;
}

ODLUSR_API void ODLAPI ProgressEnd(ProgressRecord* record)
{
    ProgressState* state = StateOf(record);
    if (!state->phaseRunning)
        return;
    LogProgressPhaseEnd(state->phaseIndex);
    StopPhase(state);
}

ODLUSR_API void ODLAPI ProgressUnprepare(ProgressRecord* record)
{
    LogProgressSessionEvent(OD_PROGRESS_UNPREPARE, nullptr, 0, record);
    ProgressState* state = StateOf(record);
    StopPhase(state);
    CloseWindow(state);
}

}  // extern "C"
