// The Parametric EQ's four filter styles as band specifications for the Remez design, with the
// filter length estimated from the narrowest transition, the ripple targets and the accuracy.
#pragma once

#include "design_request.h"
#include "fir_kernel.h"

// Each sets the request's passRippleDb to 0.5, designs into the kernel (one retry with a
// longer filter when the exchange fails) and scales it by the total gain. Returns 0,
// DESIGN_FREQUENCIES_TOO_CLOSE, DESIGN_NEGATIVE_DISCRIMINANT, the codes of DesignRemezFilter
// or those of QuantizeKernel.
int32_t DesignBandPass(FilterDesignSpec* spec, FirKernel* kernel, SignalFormat format);
int32_t DesignBandReject(FilterDesignSpec* spec, FirKernel* kernel, SignalFormat format);
int32_t DesignLowPass(FilterDesignSpec* spec, FirKernel* kernel, SignalFormat format);
int32_t DesignHighPass(FilterDesignSpec* spec, FirKernel* kernel, SignalFormat format);

// The length the style's designer starts from, within the design state's limits: 0, or
// DESIGN_NEGATIVE_DISCRIMINANT when the request gives the estimate nothing to work with.
// Reads the request as it stands (the designers first set passRippleDb to 0.5).
int32_t EquirippleLength(const FilterDesignSpec* spec, SignalFormat format, int32_t* length);
