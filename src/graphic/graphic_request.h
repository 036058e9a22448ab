// The Graphic settings as a design request: the same conversion for a run and for a preview.
#pragma once

#include "design/design_request.h"
#include "graphic_settings.h"

// The frequency-point table the Graphic EQ's curve design uses.
enum { GRAPHIC_GRID_TABLE = 2 };

// Fills the band-table fields of `spec` from normalised settings for a sound of `sampleRate` and
// `channelCount` whose channels `channelSelect` are to be filtered, and the signal format. Both
// band sets get the same entries; every band the rate allows takes part, whatever its gain. The
// parametric fields are left as they are: the curve design reads none of them.
void BuildGraphicRequest(const GraphicSettings& settings, uint32_t sampleRate, uint32_t channelCount,
                         uint32_t channelSelect, FilterDesignSpec* spec, SignalFormat* format);
