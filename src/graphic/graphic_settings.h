// The Graphic EQ's settings payload, the record the host keeps as a preset, its normalisation,
// the octave bands and the rule that drops bands too close to the Nyquist frequency.
#pragma once

#include <stdint.h>

enum { GRAPHIC_BAND_COUNT = 10 };

enum GraphicAccuracy : int32_t {
    GRAPHIC_ACCURACY_LOW = 0,     // 500 taps
    GRAPHIC_ACCURACY_MEDIUM = 1,  // 1000 taps
    GRAPHIC_ACCURACY_HIGH = 2,    // 2000 taps
};

// 44 bytes, eleven little-endian signed words, exchanged with the host's preset store as raw bytes.
struct GraphicSettings {
    int32_t accuracy;                       // GraphicAccuracy
    int32_t bandLevel[GRAPHIC_BAND_COUNT];  // tenths of a dB, -600 to 200, from 31.25 Hz up
};
static_assert(sizeof(GraphicSettings) == 44, "the Graphic payload is 44 bytes");

// The payload's text form, exactly as the host's store has always kept it: one blank after the
// first conversion and none between the others.
#define GRAPHIC_PAYLOAD_FORMAT "%d %d%d%d%d%d%d%d%d%d%d"

// Band centres in hertz: band k is centred on 31.25 x 2^k.
extern const double kGraphicBandCentres[GRAPHIC_BAND_COUNT];

// Clamps the accuracy and every band level into range, in place. Always 1.
int32_t NormaliseGraphic(GraphicSettings* settings);

// Whether band k takes part at `sampleRate`: below 37800 Hz the 16 kHz band is dropped, below
// 22050 Hz also the 8 kHz band, below 11025 Hz also the 4 kHz band. The dialog and every design
// request apply the same rule.
bool GraphicBandAvailable(int band, uint32_t sampleRate);
