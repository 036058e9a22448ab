// The Parametric EQ page (template 50) inside the host's preset dialog: style list and sketch,
// four edge frequencies with spinners, reject and gain faders, accuracy list. The page keeps no
// state of its own: the payload is the request's, and the rate is that of the request's context.
#pragma once

#include <windows.h>

#include "parametric_settings.h"

INT_PTR CALLBACK ParametricDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Reads control `id` into the payload. FALSE for an id that edits no field.
BOOL ParametricReadControl(HWND dialog, ParametricSettings* payload, int id);
// Shows the payload's field of control `id`, first keeping an edge frequency apart from its
// neighbours (the adjusted value is written back). FALSE for an id that shows no field.
BOOL ParametricShowControl(HWND dialog, ParametricSettings* payload, int id);

// The sketch of the payload's style; f3 and f4 are enabled for the band styles only.
void ShowStyleSketch(HWND dialog, const ParametricSettings* payload);
// Enables or disables frequency row k (1 to 4): its label, edit and spinner together.
void EnableFreqRow(HWND dialog, int k, BOOL enable);
