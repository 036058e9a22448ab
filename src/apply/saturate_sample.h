// The one rounding step of every output sample: half away from zero, saturated to 16 bits.
#pragma once

#include <stdint.h>

// Values beyond the 16-bit range are clipped silently. A NaN (only a broken kernel makes one)
// gives 0 rather than an undefined conversion.
inline int32_t SaturateSample(double v)
{
    if (v >= 0.0) {
        const double rounded = v + 0.5;
        return rounded > 32767.0 ? 32767 : static_cast<int32_t>(rounded);
    }
    if (v < 0.0) {
        const double rounded = v - 0.5;
        return rounded < -32768.0 ? -32768 : static_cast<int32_t>(rounded);
    }
    return 0;
}
