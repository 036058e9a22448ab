// The waveform view: both channels of the sound, one lane each, the selection shaded on the
// channels it covers. The mouse selects: a drag from where the button went down, Shift+click
// from the selection's anchor.
#pragma once

#include <windows.h>

#include "odl_host_sound.h"
#include "selection.h"

// What the view shows and changes; the editor owns it and outlives the view.
struct WaveViewModel {
    OdHostSound* sound = nullptr;  // null: nothing to show
    Selection selection;
    HWND notify = nullptr;  // gets WM_COMMAND (kWaveViewSelectionChanged, view) on every change
    int controlId = 0;
};

enum { kWaveViewSelectionChanged = 1 };

void RegisterWaveViewClass(HINSTANCE instance);
HWND CreateWaveView(HWND parent, int id, WaveViewModel* model);
