// The Paragraphic EQ's settings payload (paragraphic_payload.h) and its normalisation.
#pragma once

#include <windows.h>

#include "paragraphic_payload.h"

// Brings every ranged field into its range (a value beyond a bound becomes the bound); dryLevel
// and the two shelf flags stay as they are. `window` is not used. Answers 1: nothing is refused.
int32_t NormaliseParagraphic(HWND window, ParagraphicSettings* settings);
