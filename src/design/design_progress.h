// The design core's one way to a progress display. The core calls no host library: whoever runs
// the designs binds a display (the plug-in binds the host's). Unbound, a design shows nothing
// and is never cancelled. One design runs at a time, so one binding serves them all.
#pragma once

#include <stdint.h>

struct DesignProgress {
    void (*open)(const char* title, int32_t total);
    // false once the user cancelled
    bool (*update)(int32_t position);
    void (*end)();
    // Leaves `position` in the display's record, where the position of a cancelled step is read.
    void (*keepPosition)(int32_t position);
};

// `progress` for the designs that follow (it must outlive them); null unbinds.
void BindDesignProgress(const DesignProgress* progress);

void OpenDesignProgress(const char* title, int32_t total);
// One step of a design reached: false once the user cancelled.
bool ReportDesignProgress(int32_t position);
void EndDesignProgress();
void KeepDesignPosition(int32_t position);
