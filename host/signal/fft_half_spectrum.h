// The step that turns a complex FFT of half the length into a real transform, and back.
//
// n real samples read as m = n/2 complex values z[j] = x[2j] + i x[2j+1] are exactly how the
// packed buffer lies in memory. Once a complex FFT of length m has transformed z into Z, Split()
// separates the spectra of the even and the odd samples and combines them into the n/2 + 1
// distinct bins of x, in the packed layout (the real DC and n/2 terms share element pair 0).
// Merge() undoes Split() before an inverse complex FFT.
//
// Our complex FFT keeps Z in an order and layout of its own (and wants Z' the same way), so both
// steps reach the complex side through `offsets`: Z_k is (z[offsets[k]], z[offsets[k] + 1]).
// Folding the reordering in here spares the transform a pass of its own over the data.
#pragma once

#include <stdint.h>

#include <vector>

#include "fft_sse2_complex.h"

class HalfSpectrumSplit {
public:
    // false when memory runs out. `n` is a power of two, at least 2.
    bool Build(int32_t n);

    // Z (the unnormalised forward transform of z) in, the packed plain DFT of x times `factor`
    // out in `packed`.
    void Split(const double* z, const int32_t* offsets, FftComplex* packed, double factor) const;
    // A packed spectrum times `factor` in, Z' out such that the unnormalised inverse complex FFT
    // of Z' is the plain inverse DFT of the spectrum, interleaved as z.
    void Merge(const FftComplex* packed, const int32_t* offsets, double* z, double factor) const;

private:
    // Two neighbouring bins k, k + 1 and their partners m - k, m - k - 1 at a time, with the two
    // bins' real parts in one register and their imaginary parts in another: the same values as
    // one bin at a time, in fewer operations.
    void SplitPairs(const double* z, const int32_t* offsets, FftComplex* packed, double factor) const;
    void MergePairs(const FftComplex* packed, const int32_t* offsets, double* z, double factor) const;

    // Where the real part of e^(-2 pi i k / n) lies in pairTwiddles_ (the imaginary part two
    // further on): the real parts of bins k and k + 1 (k odd), then their imaginary parts, so
    // that each pair of bins loads its roots as two neighbouring registers.
    static size_t PairTwiddle(int32_t k) { return 2 * static_cast<size_t>(k - 1) - (k % 2 == 0 ? 1 : 0); }

    int32_t m_ = 0;
    std::vector<double> pairTwiddles_;  // for k = 1 to m/2
};
