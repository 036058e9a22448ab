// Library-wide state of the design in progress; one design runs at a time.
#pragma once

#include <stdint.h>

// The Remez design's set-up arrays while a design holds them (null otherwise): the dense grid's
// frequency, desired value and weight, the extremal indices, the cosine coefficients and the
// half impulse response. Entry 0 of each is unused.
struct RemezBuffers {
    double* gridFrequency;
    double* gridDesired;
    double* gridWeight;
    int32_t* extremals;
    double* alpha;
    double* halfResponse;
};

struct DesignState {
    int32_t maxTaps;         // longest equiripple filter
    int32_t minTaps;         // shortest equiripple filter
    uint8_t curveMode;       // set by the curve design; selects the windowed quantisation
    int32_t activeBands;     // bands the curve design uses
    int32_t progressBudget;  // total of the design's progress display
    int32_t windowLength;    // curve design's half-window length: 500, 1000 or 2000
    RemezBuffers remez;
};

enum { EQUIRIPPLE_MAX_TAPS = 512, EQUIRIPPLE_MIN_TAPS = 15 };

extern DesignState gDesignState;
