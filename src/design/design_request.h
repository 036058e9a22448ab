// The request every FIR design starts from: the filter a process wants and the signal it is for.
#pragma once

#include <stdint.h>

// The signal a design is made for, passed by value beside every request.
struct SignalFormat {
    int32_t mono;      // 1 when the sound has other than two channels
    float sampleRate;  // hertz
};

inline double NyquistOf(SignalFormat format)
{
    return format.sampleRate * 0.5;
}

enum { EQ_BAND_SETS = 2, EQ_BANDS_PER_SET = 10 };

// One octave band of the Graphic EQ's table.
struct EqBand {
    float frequency;  // band centre in hertz
    double gainDb;    // -60 to 20
    uint8_t enabled;  // nonzero: the band takes part
};

enum DesignMainType : int32_t {
    DESIGN_EQ_CURVE = 0,    // band table, frequency sampling
    DESIGN_PARAMETRIC = 1,  // one of the four equiripple styles
};

enum ParametricStyle : int32_t {
    STYLE_BAND_PASS = 0,
    STYLE_BAND_REJECT = 1,
    STYLE_LOW_PASS = 2,
    STYLE_HIGH_PASS = 3,
};

// Built by the process entry in its own storage. A process fills only the fields of its path;
// the curve design doubles negative gains of bands 0 and 1 in place, and the pipeline and the
// style designers set passRippleDb.
struct FilterDesignSpec {
    int32_t channelSelect;                         // 0 first, 1 second, 2 both
    int32_t mainType;                              // DesignMainType
    EqBand bands[EQ_BAND_SETS][EQ_BANDS_PER_SET];  // set 0 is designed; set 1 only validated
    double totalGainDb;                            // -60 to 20
    float f1, f2, f3, f4;                          // edge frequencies in hertz
    int32_t style;                                 // ParametricStyle
    double rejectDb;                               // stop-band level, not below -60
    double passRippleDb;                           // 0.3 to 0.5
    int32_t gridTable;                             // curve design: frequency-point table 0, 1 or 2
    int32_t accuracy;  // curve: 0, 1, 2 (500, 1000, 2000 taps); parametric: length divisor 15, 4, 1
};

inline bool IsFourEdgeStyle(int32_t style)
{
    return style == STYLE_BAND_PASS || style == STYLE_BAND_REJECT;
}
