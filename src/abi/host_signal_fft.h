// The real FFT of the host's signal library ODLSIG32, declared as the plug-in calls it.
//
// A handle transforms blocks of one length n (a power of two, at least 2) in place. The packed
// spectrum of n real samples is n doubles: element 0 the DC term, element 1 the term at n/2,
// then elements 2k and 2k + 1 the real and imaginary parts of bin k for k = 1 to n/2 - 1.
//
// Scaling: the forward transform is the plain DFT times scale / n, the inverse the plain
// (unnormalised) inverse DFT times its scale. With every scale 1.0, a spectrum made by OdSig_FFT
// from n x h and multiplied into a block's spectrum inside OdSig_FFTProcess yields the circular
// convolution of the block with h.
#pragma once

#include <stdint.h>

#include "host_signal.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OdSigFft OdSigFft;

// Called by OdSig_FFTProcess with the block's spectrum between the two transforms. `first` is
// the index of the first bin handed over (0: the whole spectrum of n doubles). Answer nonzero to
// have the spectrum transformed back; 0 leaves the spectrum in the buffer.
typedef int32_t(ODLAPI* OdSigSpectrumCallback)(int32_t first, double* spectrum, int32_t n, void* user);

// A handle for transforms of length n, or null when n is not a power of two of at least 2 or
// memory ran out. The two reserved arguments are 0.
ODLSIG_API OdSigFft* ODLAPI OdSig_PrepareFFT(int32_t reserved1, int32_t n, int32_t reserved2);

// Transforms n real samples in place into the packed spectrum. 0 done; -1 (nothing changed) for
// a null handle or an n other than the handle's.
ODLSIG_API int32_t ODLAPI OdSig_FFT(OdSigFft* fft, double* data, int32_t n, double scale);

// Forward transform in place, one call of `callback` (0, data, n, user) (none when it is null),
// then the inverse in place unless the callback answered 0. Answers as OdSig_FFT.
ODLSIG_API int32_t ODLAPI OdSig_FFTProcess(OdSigFft* fft, double* data, int32_t n, double forwardScale,
                                           double inverseScale, OdSigSpectrumCallback callback, void* user);

// Releases a handle from OdSig_PrepareFFT; null is ignored.
ODLSIG_API void ODLAPI OdSig_UnprepareFFT(OdSigFft* fft);

#ifdef __cplusplus
}
#endif
