// Our own complex FFT's passes with four doubles to a register, for processors with AVX: this
// file alone is built with -mavx, and the transform calls into it only when the processor has
// AVX. Nothing here may be an inline function that other files also compile (an SSE2 file
// could be linked to its AVX copy), so it uses nothing but the passes' templates on AvxLanes.
#include "fft_own_plan.h"

#if defined(ODL_OWN_FFT_AVX)
#include "fft_avx_lanes.h"
#include "fft_own_passes.h"

const OwnFftPasses* AvxOwnFftPasses()
{
    static const OwnFftPasses passes = {OwnPassesOf<AvxLanes>::Forward, OwnPassesOf<AvxLanes>::Inverse,
                                        OwnPassesOf<AvxLanes>::kShortest, AvxLanes::kWidth};
    return &passes;
}
#endif
