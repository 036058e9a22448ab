// The Graphic EQ page (template 55) inside the host's preset dialog: ten octave-band faders with
// their value labels, the accuracy list and the reset button. Bands the sample rate does not allow
// are greyed out with their value labels hidden. The page keeps no state of its own.
#pragma once

#include <windows.h>

#include "graphic_settings.h"

INT_PTR CALLBACK GraphicDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Reads fader 100 + k or the accuracy list (400) into the payload. FALSE for any other id.
BOOL GraphicReadControl(HWND dialog, GraphicSettings* payload, int id);
// Shows the payload's field of fader 100 + k (with its value label) or of the accuracy list.
// FALSE for any other id.
BOOL GraphicShowControl(HWND dialog, GraphicSettings* payload, int id);

// Greys out band k: its fader and centre label disabled, its value label disabled and hidden.
void DisableBand(HWND dialog, int k);
