// Our own complex FFT's passes with two doubles to a register: every build's.
#include "fft_own_passes.h"
#include "fft_sse2_lanes.h"

const OwnFftPasses& Sse2OwnFftPasses()
{
    static const OwnFftPasses passes = {OwnPassesOf<Sse2Lanes>::Forward, OwnPassesOf<Sse2Lanes>::Inverse,
                                        OwnPassesOf<Sse2Lanes>::kShortest, Sse2Lanes::kWidth};
    return passes;
}

#if !defined(ODL_OWN_FFT_AVX)
const OwnFftPasses* AvxOwnFftPasses()
{
    return nullptr;
}
#endif
