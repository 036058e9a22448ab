#include "progress_log.h"

#include <string.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace {

struct LoggedPhase {
    bool hasTitle = false;
    std::string title;
    int32_t total = 0;
    std::vector<int32_t> positions;
    bool ended = false;
    bool cancelled = false;
    const ProgressRecord* record = nullptr;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    double seconds = 0.0;
};

struct ProgressLog {
    std::vector<LoggedPhase> phases;
    std::vector<OdUiProgressSessionEvent> sessionEvents;
    std::set<int32_t> cancelAt;  // update numbers, counted from 1
    int32_t updateCount = 0;
};

ProgressLog& Log()
{
    static ProgressLog log;
    return log;
}

LoggedPhase* PhaseAt(int32_t index)
{
    ProgressLog& log = Log();
    if (index < 0 || index >= static_cast<int32_t>(log.phases.size()))
        return nullptr;
    return &log.phases[index];
}

}  // namespace

int32_t LogProgressPhaseStart(const ProgressRecord* record, const char* title, int32_t total)
{
    LoggedPhase phase;
    phase.hasTitle = title != nullptr;
    if (title)
        phase.title = title;
    phase.total = total;
    phase.record = record;
    Log().phases.push_back(phase);
    return static_cast<int32_t>(Log().phases.size()) - 1;
}

bool LogProgressUpdate(int32_t phaseIndex, int32_t position)
{
    ProgressLog& log = Log();
    ++log.updateCount;
    if (LoggedPhase* phase = PhaseAt(phaseIndex))
        phase->positions.push_back(position);
    return log.cancelAt.count(log.updateCount) != 0;
}

void LogProgressPhaseCancelled(int32_t phaseIndex)
{
    if (LoggedPhase* phase = PhaseAt(phaseIndex))
        phase->cancelled = true;
}

void LogProgressPhaseEnd(int32_t phaseIndex)
{
    if (LoggedPhase* phase = PhaseAt(phaseIndex)) {
        phase->ended = true;
        phase->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - phase->started).count();
    }
}

void LogProgressSessionEvent(int32_t kind, HWND owner, int32_t flags, const ProgressRecord* record)
{
    Log().sessionEvents.push_back(OdUiProgressSessionEvent{kind, owner, flags, record});
}

void ResetProgressLog()
{
    Log() = ProgressLog();
}

extern "C" {

ODLUSR_API void ODLAPI OdUiScript_CancelProgressAt(int32_t k)
{
    if (k > 0)
        Log().cancelAt.insert(k);
}

ODLUSR_API int32_t ODLAPI OdUiScript_ProgressUpdateCount(void)
{
    return Log().updateCount;
}

ODLUSR_API int32_t ODLAPI OdUiScript_ProgressPhaseCount(void)
{
    return static_cast<int32_t>(Log().phases.size());
}

ODLUSR_API BOOL ODLAPI OdUiScript_GetProgressPhase(int32_t index, OdUiProgressPhase* out)
{
    const LoggedPhase* phase = PhaseAt(index);
    if (!phase || !out)
        return FALSE;
    memset(out, 0, sizeof *out);
    out->hasTitle = phase->hasTitle;
    strncpy(out->title, phase->title.c_str(), OD_PROGRESS_TITLE_CAPACITY - 1);
    out->total = phase->total;
    out->positionCount = static_cast<int32_t>(phase->positions.size());
    out->ended = phase->ended;
    out->cancelled = phase->cancelled;
    out->record = phase->record;
    out->seconds = phase->seconds;
    return TRUE;
}

ODLUSR_API int32_t ODLAPI OdUiScript_GetProgressPositions(int32_t index, int32_t* positions, int32_t capacity)
{
    const LoggedPhase* phase = PhaseAt(index);
    if (!phase)
        return 0;
    const int32_t count = static_cast<int32_t>(phase->positions.size());
    for (int32_t i = 0; i < count && i < capacity; ++i)
        positions[i] = phase->positions[i];
    return count;
}

ODLUSR_API int32_t ODLAPI OdUiScript_ProgressSessionEventCount(void)
{
    return static_cast<int32_t>(Log().sessionEvents.size());
}

ODLUSR_API BOOL ODLAPI OdUiScript_GetProgressSessionEvent(int32_t index, OdUiProgressSessionEvent* event)
{
    const ProgressLog& log = Log();
    if (index < 0 || index >= static_cast<int32_t>(log.sessionEvents.size()) || !event)
        return FALSE;
    *event = log.sessionEvents[index];
    return TRUE;
}

}  // extern "C"
