// The Parametric EQ's settings payload, the record the host keeps as a preset, and its
// normalisation for a sample rate.
#pragma once

#include <stdint.h>

// Payload styles, in the order of the dialog's style list.
enum ParametricPayloadStyle : uint32_t {
    PARAMETRIC_HIGH_PASS = 0,
    PARAMETRIC_LOW_PASS = 1,
    PARAMETRIC_BAND_PASS = 2,
    PARAMETRIC_BAND_REJECT = 3,
};

enum ParametricAccuracy : int32_t {
    PARAMETRIC_ACCURACY_LOW = 0,
    PARAMETRIC_ACCURACY_MEDIUM = 1,
    PARAMETRIC_ACCURACY_HIGH = 2,
};

// 32 bytes, eight little-endian words, exchanged with the host's preset store as raw bytes.
struct ParametricSettings {
    uint32_t style;  // ParametricPayloadStyle
    uint32_t f1;     // edge frequencies in hertz; the band styles use all four
    uint32_t f2;
    uint32_t f3;
    uint32_t f4;
    int32_t reject;    // tenths of a dB, -600 to 0
    int32_t gain;      // tenths of a dB, -600 to 200
    int32_t accuracy;  // ParametricAccuracy
};
static_assert(sizeof(ParametricSettings) == 32, "the Parametric payload is 32 bytes");

// The payload's text form, one conversion per field in field order.
#define PARAMETRIC_PAYLOAD_FORMAT "%u, %u %u %u %u, %d %d %ld"

// Edge frequency k (1 to 4) of the payload.
uint32_t& ParametricFrequency(ParametricSettings* settings, int k);

// True for the styles with four edges (band-pass and band-reject).
inline bool IsParametricBandStyle(uint32_t style)
{
    return style >= PARAMETRIC_BAND_PASS;
}

// Brings the payload into range for `sampleRate`, in place: the style and the levels into their
// ranges, the edges into order below the Nyquist frequency. Always 1.
int32_t NormaliseParametric(uint32_t sampleRate, ParametricSettings* settings);
