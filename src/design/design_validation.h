// Validation of a design request: every test in a fixed order, the first failure's code wins.
#pragma once

#include "design_request.h"

// 0, or the code of the first test that fails. Reads the request only.
int32_t ValidateDesignSpec(const FilterDesignSpec* spec, SignalFormat format);

// 0 when the parametric transition bands are wide enough, -1 when any is too narrow; callers
// turn -1 into DESIGN_FREQUENCIES_TOO_CLOSE.
int32_t CheckTransitionWidths(const FilterDesignSpec* spec, SignalFormat format);
