// The Paragraphic EQ's filter for one channel: up to four peaking bands and a low and a high
// shelf of two identical stages each, designed once per run through the host's signal library.
#pragma once

#include <stdint.h>

#include "abi/edit_context.h"
#include "abi/host_signal.h"
#include "paragraphic_settings.h"

struct BandSection {
    int32_t active;  // non-zero when the slot holds a designed band
    BandCoefficients coefficients;
};

enum ShelfKind : int32_t { ShelfOff = 0, ShelfBoost = 1, ShelfCut = 2 };

struct ShelfSection {
    ShelfKind kind;
    ShelfCoefficients first;
    ShelfCoefficients second;  // a copy of `first`: the two stages are identical
};

struct ChannelFilter {
    BandSection bands[PARAGRAPHIC_BAND_COUNT];  // the active bands first, in band order
    ShelfSection lowShelf;
    ShelfSection highShelf;
};

// Designs `filter` for the settings at the context's sample rate (the only field read): the low
// shelf, the high shelf, then the bands packed to the front, so that the kernel can stop at the
// first inactive slot. Answers 1.
int32_t DesignParagraphicFilter(const EditContext* context, const ParagraphicSettings* settings, ChannelFilter* filter);

// Designs one band (gain and width in tenths of a dB and of an octave, centre and rate in Hz) into
// `section` when its gain is not 0; an inactive section keeps its coefficients. Answers `active`.
int32_t DesignPeakingBand(int32_t gain, int32_t width, int32_t frequency, double sampleRate, BandSection* section);
