// The curve design's own inverse FFT: radix 2, decimation in frequency, in place.
#pragma once

#include <stdint.h>

struct ComplexValue {
    double re;
    double im;
};

// a[k] = (1/n) * sum over j of A[j] * e^(+2 pi i jk / n), n a power of two. Returns 0,
// DESIGN_NO_MEMORY (twiddle table) or DESIGN_INTERNAL_MISC (n = 1, order 0).
int32_t InverseFft(ComplexValue* A, int32_t n);
