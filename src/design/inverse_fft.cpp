// Radix-2 decimation in frequency, in place [Gentleman:1966], with the output reordered from
// bit-reversed order at the end.
//
// Names:  n points; A the data; span the butterflies' distance, stride the twiddle step.
//
// [Gentleman:1966] W. M. Gentleman, G. Sande, "Fast Fourier transforms: for fun and profit",
//                  Proc. AFIPS Fall Joint Computer Conference 29, 1966, pp. 563-578.

#include "inverse_fft.h"

#include <math.h>

#include "design_codes.h"
#include "base/heap_block.h"

namespace {

ComplexValue Multiply(ComplexValue a, ComplexValue b)
{
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// W[t] = e^(+2 pi i (t+1) / n) for t = 0 .. n/2 - 2, each entry the previous one turned by one
// step, so the table costs one sine and one cosine.
void FillTwiddles(ComplexValue* twiddles, int32_t n)
{
    const double theta = 4.0 * atan(1.0) / (n / 2);
    const ComplexValue step = {cos(theta), sin(theta)};
    ComplexValue w = step;
    for (int32_t t = 0; t < n / 2 - 1; ++t) {
        twiddles[t] = w;
        w = Multiply(w, step);
    }
}

// Sande-Tukey butterflies: spans n/2 down to 1, the twiddle stride doubling per stage. The
// output is in bit-reversed order.
void RunButterflies(ComplexValue* A, int32_t n, const ComplexValue* twiddles)
{
    int32_t stride = 1;
    for (int32_t span = n / 2; span >= 1; span /= 2, stride *= 2) {
        for (int32_t group = 0; group < n; group += 2 * span) {
            for (int32_t j = 0; j < span; ++j) {
                const ComplexValue a = A[group + j];
                const ComplexValue b = A[group + j + span];
                A[group + j] = {a.re + b.re, a.im + b.im};
                const ComplexValue difference = {a.re - b.re, a.im - b.im};
                A[group + j + span] = j == 0 ? difference : Multiply(difference, twiddles[j * stride - 1]);
            }
        }
    }
}

void ReorderBitReversed(ComplexValue* A, int32_t n)
{
    int32_t reversed = 0;
    for (int32_t i = 1; i <= n - 2; ++i) {
        int32_t k = n / 2;
        while (k <= reversed) {
            reversed -= k;
            k /= 2;
        }
        reversed += k;
        if (i < reversed) {
            const ComplexValue swap = A[i];
            A[i] = A[reversed];
            A[reversed] = swap;
        }
    }
}

}  // namespace

int32_t InverseFft(ComplexValue* A, int32_t n)
{
    if (n <= 1)
        return DESIGN_INTERNAL_MISC;
    // n = 2 needs no twiddle; the table still gets one entry so that the request is never empty.
    const int32_t twiddleCount = n / 2 - 1 > 0 ? n / 2 - 1 : 1;
    ComplexValue* twiddles = static_cast<ComplexValue*>(AllocHeapBlock(sizeof(ComplexValue) * twiddleCount));
    if (!twiddles)
        return DESIGN_NO_MEMORY;
    FillTwiddles(twiddles, n);
    RunButterflies(A, n, twiddles);
    FreeHeapBlock(twiddles);

    ReorderBitReversed(A, n);
    // 1/n is a power of two here, so narrowing it to float is exact.
    const double scale = static_cast<float>(1.0 / n);
    for (int32_t i = 0; i < n; ++i) {
        A[i].re *= scale;
        A[i].im *= scale;
    }
    return DESIGN_OK;
}
