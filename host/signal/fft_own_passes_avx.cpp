// Our own complex FFT's passes with four doubles to a register, for processors with AVX: this
// file alone is built with -mavx, and the transform calls into it only when the processor and
// the system have AVX (HasAvx). Nothing here may be an inline function that other files also compile (an SSE2 file
// could be linked to its AVX copy), so it uses nothing but the passes' templates on AvxLanes.
#include "fft_own_plan.h"

#if defined(ODL_OWN_FFT_AVX)
#include "fft_avx_lanes.h"
#include "fft_own_passes.h"
#include "base/instruction_encoding.h"

namespace {

// The entries realign their own frames: a 32-bit Windows caller leaves the stack 4-byte
// aligned, and the passes spill 32-byte registers (instruction_encoding.h).
ODL_AVX_ENTRY void AvxForward(const OwnFftPlan& plan, const OwnFftBuffers& buffers)
{
    OwnPassesOf<AvxLanes>::Forward(plan, buffers);
}
ODL_AVX_ENTRY void AvxInverse(const OwnFftPlan& plan, const OwnFftBuffers& buffers)
{
    OwnPassesOf<AvxLanes>::Inverse(plan, buffers);
}

}  // namespace

const OwnFftPasses* AvxOwnFftPasses()
{
    static const OwnFftPasses passes = {AvxForward, AvxInverse, OwnPassesOf<AvxLanes>::kShortest, AvxLanes::kWidth};
    return &passes;
}
#endif
