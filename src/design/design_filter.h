// The single entry of the FIR designer.
#pragma once

#include "design_request.h"
#include "fir_kernel.h"

// Resets the design state, validates the request and designs it: the curve design for the band
// table, the style's equiripple designer for a parametric filter. 0 leaves the kernel in the
// slot (the caller releases it after filtering); anything else leaves the slot empty. Returns
// 0, DESIGN_CANCELLED or an error code. The slot must not hold a kernel on entry.
int32_t DesignFilter(FilterDesignSpec* spec, SignalFormat format, FirKernel** kernelSlot);

// The two steps of DesignFilter around validation.
void InitDesignState(FirKernel** kernelSlot);
int32_t RunDesign(FilterDesignSpec* spec, SignalFormat format, FirKernel** kernelSlot);
