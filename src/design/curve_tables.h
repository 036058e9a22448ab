// The curve design's three frequency-point tables, in hertz.
#pragma once

#include <stdint.h>

enum {
    CURVE_POINTS = 53,  // 0 and 1 at 0 Hz, five per band, the last one unused
    CURVE_TABLES = 3,
    CURVE_GRAPHIC_TABLE = 2,
};

// Entries 5b+2 .. 5b+6 of band b: rising edge, three points of the flat top (the middle one the
// band centre), falling edge.
extern const double kCurveFrequencyTables[CURVE_TABLES][CURVE_POINTS];
