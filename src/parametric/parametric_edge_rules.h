// How the Parametric dialog keeps the edge frequencies apart whenever it shows one: besides the
// range of the normalisation, neighbouring edges keep a ratio of 10/9, and f4 stays at most
// 48000 Hz.
#pragma once

#include "parametric_settings.h"

enum : uint32_t { PARAMETRIC_HIGHEST_F4 = 48000 };

// Adjusts edge k (1 to 4) of the payload against its neighbours for a sound whose Nyquist
// frequency is `nyquist` (the sample rate shifted right by one), in place.
void KeepParametricEdgeApart(ParametricSettings* settings, int k, uint32_t nyquist);

// Settings as the dialog takes them whatever their source: normalised, each edge kept apart in
// turn (f1 to f4) as the dialog does when it shows them, and normalised again as OK reads them
// back. A host that is given the settings some other way than through the dialog settles them
// with this to filter as the editor would.
void SettleParametricAsDialog(ParametricSettings* settings, uint32_t sampleRate);
