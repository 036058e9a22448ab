#include "work_progress.h"

#include <stdlib.h>

#include "abi/host_user.h"
#include "odl_ui_script.h"

namespace {

// Work shorter than this needs no window (a 3 GB sound takes seconds to open, save or undo).
constexpr DWORD kShowAfterMs = 500;

DWORD ShowAfterMs()
{
    const char* set = getenv("ODL_EDITOR_PROGRESS_AFTER_MS");
    return set != nullptr && *set != '\0' ? static_cast<DWORD>(strtoul(set, nullptr, 10)) : kShowAfterMs;
}

}  // namespace

WorkProgress::WorkProgress(HWND owner, std::string title, Stopping stopping)
    : owner_(owner), title_(std::move(title)), stopping_(stopping), start_(GetTickCount()), showAfterMs_(ShowAfterMs())
{
}

WorkProgress::~WorkProgress()
{
    if (!shown_)
        return;
    ProgressEnd(&record_);
    ProgressUnprepare(&record_);
}

bool WorkProgress::Update(int64_t done, int64_t total)
{
    if (!shown_) {
        if (GetTickCount() - start_ < showAfterMs_)
            return true;
        ProgressPrepare(owner_, &record_, 0, 0, 0);
        if (stopping_ == kNotCancellable)
            OdUi_ProgressWithoutCancel(&record_);
        ProgressInitEx(0, &record_, title_.c_str(), kSteps);
        shown_ = true;
    }
    const int32_t position = total > 0 ? static_cast<int32_t>(done * kSteps / total) : kSteps;
    return ProgressUpdateEx(&record_, 0, position, 0) != 0 || stopping_ == kNotCancellable;
}
