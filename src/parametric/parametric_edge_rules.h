// How the Parametric dialog keeps the edge frequencies apart whenever it shows one: besides the
// range of the normalisation, neighbouring edges keep a ratio of 10/9, and f4 stays at most
// 48000 Hz.
#pragma once

#include "parametric_settings.h"

enum : uint32_t { PARAMETRIC_HIGHEST_F4 = 48000 };

// Adjusts edge k (1 to 4) of the payload against its neighbours for a sound whose Nyquist
// frequency is `nyquist` (the sample rate shifted right by one), in place.
void KeepParametricEdgeApart(ParametricSettings* settings, int k, uint32_t nyquist);
