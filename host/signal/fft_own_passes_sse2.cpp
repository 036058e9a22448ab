// Our own complex FFT's passes with two doubles to a register: every build's.
#include "fft_own_passes.h"
#include "fft_sse2_lanes.h"

const OwnFftPasses& Sse2OwnFftPasses()
{
    static const OwnFftPasses passes = {OwnPassesOf<Sse2FftLanes>::Forward, OwnPassesOf<Sse2FftLanes>::Inverse,
                                        OwnPassesOf<Sse2FftLanes>::kShortest, Sse2FftLanes::kWidth};
    return passes;
}
