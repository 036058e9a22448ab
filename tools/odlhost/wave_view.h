// The waveform view: both channels of the sound, one lane each, the selection shaded on the
// channels it covers. The mouse selects: a drag from where the button went down, Shift+click
// from the selection's anchor. The keyboard too: Left and Right move the caret a column,
// Home and End to the sound's ends, with Shift extending the selection. It zooms (Ctrl+wheel,
// + and -) around the pointer or the caret, scrolls sideways (its scroll bar, the wheel), and
// shows where playing has got to.
#pragma once

#include <windows.h>

#include "odl_host_sound.h"
#include "selection.h"
#include "wave_summary.h"

// What the view shows and changes; the editor owns it and outlives the view.
struct WaveViewModel {
    OdHostSound* sound = nullptr;  // null: nothing to show
    WaveSummary summary;           // of the sound, kept up to date by whoever changes it
    Selection selection;
    // The frames shown: `shown` of them from `first` (0: the whole sound).
    int32_t first = 0;
    int32_t shown = 0;
    int32_t playCursor = -1;  // the frame being played, -1 when nothing plays
    HWND notify = nullptr;    // gets WM_COMMAND (kWaveViewSelectionChanged, view) on every change
    int controlId = 0;
};

// Notifications: the selection changed; Space asks for the selection to play or stop.
enum { kWaveViewSelectionChanged = 1, kWaveViewPlayPressed = 2 };

void RegisterWaveViewClass(HINSTANCE instance);
HWND CreateWaveView(HWND parent, int id, WaveViewModel* model);
// Shows the play cursor where the model now has it.
void ShowPlayCursor(HWND view);
// Back to the whole sound (a new sound was opened).
void ShowWholeSound(HWND view);
