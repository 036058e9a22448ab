// Design requests as the two FIR processes build them, for the design tests and the design
// benchmarks alike.
#pragma once

#include <stdint.h>

#include "design/design_request.h"

// A Parametric request as the process fills it: valid defaults unless the caller says otherwise.
inline FilterDesignSpec ParametricRequest(int32_t style, float f1, float f2, float f3 = 0.0f, float f4 = 0.0f,
                                          double rejectDb = -60.0, int32_t accuracy = 1)
{
    FilterDesignSpec spec = {};
    spec.channelSelect = 2;
    spec.mainType = DESIGN_PARAMETRIC;
    spec.style = style;
    spec.f1 = f1;
    spec.f2 = f2;
    spec.f3 = f3;
    spec.f4 = f4;
    spec.rejectDb = rejectDb;
    spec.totalGainDb = 0.0;
    spec.passRippleDb = 0.5;
    spec.accuracy = accuracy;
    return spec;
}

// The Graphic EQ's octave centres, 31.25 Hz times powers of two.
inline float GraphicCentre(int32_t band)
{
    return 31.25f * static_cast<float>(1 << band);
}

// A band-table request with both sets at `gainsDb`, every band enabled, table 2.
inline FilterDesignSpec CurveRequest(const double (&gainsDb)[EQ_BANDS_PER_SET], int32_t accuracy = 2)
{
    FilterDesignSpec spec = {};
    spec.channelSelect = 2;
    spec.mainType = DESIGN_EQ_CURVE;
    spec.gridTable = 2;
    spec.accuracy = accuracy;
    for (int32_t set = 0; set < EQ_BAND_SETS; ++set) {
        for (int32_t b = 0; b < EQ_BANDS_PER_SET; ++b) {
            spec.bands[set][b].frequency = GraphicCentre(b);
            spec.bands[set][b].gainDb = gainsDb[b];
            spec.bands[set][b].enabled = 1;
        }
    }
    return spec;
}
