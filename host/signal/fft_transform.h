// The real transforms behind the library's FFT handles. Each works in place on the packed
// spectrum layout of host_signal_fft.h, for one length fixed when it is made.
#pragma once

#include <stdint.h>

#include <memory>

#include "abi/host_signal_fft.h"

class RealTransform {
public:
    virtual ~RealTransform() = default;
    // data: n real samples in, the packed plain DFT times `factor` out.
    virtual void Forward(double* data, double factor) = 0;
    // data: a packed spectrum in, the plain inverse DFT times `factor` out (n real samples).
    virtual void Inverse(double* data, double factor) = 0;

    // Forward, the callback on the packed spectrum, then Inverse unless it answered 0 (the
    // spectrum then stays in data). A transform may hand the callback a spectrum buffer of its
    // own, as long as data ends as it would.
    virtual void Process(double* data, int32_t n, double forwardFactor, double inverseFactor,
                         OdSigSpectrumCallback callback, void* user)
    {
        Forward(data, forwardFactor);
        if (callback && callback(0, data, n, user) == 0)
            return;
        Inverse(data, inverseFactor);
    }
};

// Our own transform; null when memory runs out. `n` is a power of two, at least 2.
std::unique_ptr<RealTransform> MakeOwnRealTransform(int32_t n);

// FFTW's transform, planned once here; null where FFTW is not built in or planning failed.
std::unique_ptr<RealTransform> MakeFftwRealTransform(int32_t n);
