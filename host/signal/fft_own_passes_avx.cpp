// Our own complex FFT's passes with four doubles to a register, chosen when a handle is prepared
// where the active encoding is AVX (base/instruction_encoding.h). The entries realign their own
// frames (a 32-bit Windows caller leaves the stack 4-byte aligned, and the passes spill 32-byte
// registers) and compile the passes into themselves.
#include "fft_avx_lanes.h"
#include "fft_own_plan.h"

#if defined(ODL_AVX_DISPATCH)
#include "fft_own_passes.h"

namespace {

ODL_AVX_ENTRY void AvxForward(const OwnFftPlan& plan, const OwnFftBuffers& buffers)
{
    OwnPassesOf<AvxFftLanes>::Forward(plan, buffers);
}
ODL_AVX_ENTRY void AvxInverse(const OwnFftPlan& plan, const OwnFftBuffers& buffers)
{
    OwnPassesOf<AvxFftLanes>::Inverse(plan, buffers);
}

}  // namespace

const OwnFftPasses* AvxOwnFftPasses()
{
    static const OwnFftPasses passes = {AvxForward, AvxInverse, OwnPassesOf<AvxFftLanes>::kShortest,
                                        AvxFftLanes::kWidth};
    return &passes;
}
#else
const OwnFftPasses* AvxOwnFftPasses()
{
    return nullptr;
}
#endif
