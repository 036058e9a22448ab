// The editor's own long work (opening, saving, undo and redo) in the host's progress window, as
// the processes' work shows there: the work's title, a bar, and Cancel where the work can stop
// and leave everything whole.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <string>

#include "abi/progress_record.h"

class WorkProgress {
public:
    enum Stopping { kCancellable, kNotCancellable };

    // Nothing shows until the work has taken half a second (ODL_EDITOR_PROGRESS_AFTER_MS=MS
    // sets that, 0 for at once), so that short work flashes no window.
    WorkProgress(HWND owner, std::string title, Stopping stopping);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // `done` of `total` is done. False once the person has pressed Cancel (never for work that
    // cannot stop); the work then stops and puts back what it had changed.
    bool Update(int64_t done, int64_t total);

private:
    static constexpr int32_t kSteps = 1000;  // of the bar

    HWND owner_;
    std::string title_;
    Stopping stopping_;
    DWORD start_;
    DWORD showAfterMs_;
    bool shown_ = false;
    ProgressRecord record_{};
};
