// The host's signal library ODLSIG32, declared as the plug-in calls it.
#pragma once

#include "odl_abi.h"

#if defined(ODLSIG32_BUILD)
#define ODLSIG_API ODL_DLL_EXPORT
#else
#define ODLSIG_API ODL_DLL_IMPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// The three numbers every coefficient function of ODLSIG32 designs one section from.
typedef struct SectionDesignParams {
    double normalisedFrequency;  // section frequency in Hz divided by the sample rate in Hz
    double gainDb;               // requested gain in dB
    double shape;                // band: one over the width in octaves; shelves: the steepness
} SectionDesignParams;

// One peaking-band section. The kernel computes y = b0 v + a1 y1 - a2 y2 and passes on
// v + g (y - y1); y1 and y2 are its memory.
typedef struct BandCoefficients {
    double y1;  // previous resonator output
    double y2;  // the output before that
    double a1;  // feedback on y1, added
    double a2;  // feedback on y2, subtracted
    double b0;  // input coefficient
    double g;   // weight of the difference y - y1 in the output
} BandCoefficients;

// One shelf stage. The kernel computes w = b v + a1 w1 - a2 w2, with b = bLow for a low shelf and
// bHigh for a high shelf, and mixes the stage input with the filtered part through d and e.
typedef struct ShelfCoefficients {
    double w1;     // previous stage state
    double w2;     // the state before that
    double a1;     // feedback on w1, added
    double a2;     // feedback on w2, subtracted
    double bLow;   // input coefficient of a low-shelf stage
    double bHigh;  // input coefficient of a high-shelf stage
    double d;      // weight of the stage input in the stage output
    double e;      // weight of the filtered part in the stage output
} ShelfCoefficients;

ODL_WIN32_OFFSET(SectionDesignParams, gainDb, 8);
ODL_WIN32_OFFSET(SectionDesignParams, shape, 16);
ODL_WIN32_SIZE(SectionDesignParams, 24);
ODL_WIN32_OFFSET(BandCoefficients, a1, 16);
ODL_WIN32_OFFSET(BandCoefficients, g, 40);
ODL_WIN32_SIZE(BandCoefficients, 48);
ODL_WIN32_OFFSET(ShelfCoefficients, bLow, 32);
ODL_WIN32_OFFSET(ShelfCoefficients, bHigh, 40);
ODL_WIN32_OFFSET(ShelfCoefficients, e, 56);
ODL_WIN32_SIZE(ShelfCoefficients, 64);

// Each fills the record (memory values at zero) for one section and answers 1. A frequency that
// the rate cannot hold (at or above half of it, below a millionth of it, or not a number) gives a
// section that passes its input on unchanged, as do a gain of 0 and a shape that is not
// positive; gains are limited to +-60 dB. A band whose upper half-gain point would lie beyond half
// the rate is narrowed until it fits. The shelf functions design one of the two identical stages
// of a shelf and receive the gain of the whole shelf; the gain's sign decides boost or cut, the
// function the kernel formula the record is for.
ODLSIG_API int32_t ODLAPI OdSig_FindBandPassCoeffs(BandCoefficients* out, const SectionDesignParams* params);
ODLSIG_API int32_t ODLAPI OdSig_FindLowShelfBoostCoeffs(ShelfCoefficients* out, const SectionDesignParams* params);
ODLSIG_API int32_t ODLAPI OdSig_FindLowShelfCutCoeffs(ShelfCoefficients* out, const SectionDesignParams* params);
ODLSIG_API int32_t ODLAPI OdSig_FindHiShelfBoostCoeffs(ShelfCoefficients* out, const SectionDesignParams* params);
ODLSIG_API int32_t ODLAPI OdSig_FindHiShelfCutCoeffs(ShelfCoefficients* out, const SectionDesignParams* params);

#ifdef __cplusplus
}
#endif
