// The sound a preview in the preset frame works on: a copy of the first seconds of the
// selection, so that a preview never changes the sound itself.
#pragma once

#include <stdint.h>

#include <vector>

#include "odl_host_sound.h"

void SetPreviewSeconds(int32_t seconds);

// A new sound holding the selected frames of `context` from the selection's start, at most the
// preview's seconds of them, wholly selected, with the context's channel choice, call flags
// and window. Null when there is nothing selected or no memory for it.
OdHostSound* CopyForPreview(const EditContext* context);
