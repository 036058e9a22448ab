// OdSig_PrepareFFT, OdSig_FFT, OdSig_FFTProcess and OdSig_UnprepareFFT: handles over one of the
// real transforms, fixed to one length and one transform for their lifetime.
#include <new>

#include "fft_backend.h"
#include "fft_script.h"
#include "fft_transform.h"
#include "abi/host_signal_fft.h"

struct OdSigFft {
    int32_t n;
    std::unique_ptr<RealTransform> transform;
};

namespace {

constexpr int32_t kLongestTransform = 1 << 26;

bool IsTransformLength(int32_t n)
{
    return n >= 2 && n <= kLongestTransform && (n & (n - 1)) == 0;
}

bool Fits(const OdSigFft* fft, const double* data, int32_t n)
{
    return fft && data && n == fft->n;
}

}  // namespace

extern "C" {

OdSigFft* ODLAPI OdSig_PrepareFFT(int32_t, int32_t n, int32_t)
{
    if (!IsTransformLength(n))
        return nullptr;
    OdSigFft* fft = new (std::nothrow) OdSigFft{n, nullptr};
    if (!fft)
        return nullptr;
    fft->transform = ChosenFftBackend() == OD_SIG_FFT_FFTW ? MakeFftwRealTransform(n) : MakeOwnRealTransform(n);
    if (!fft->transform) {
        delete fft;
        return nullptr;
    }
    CountFftHandlePrepared();
    return fft;
}

int32_t ODLAPI OdSig_FFT(OdSigFft* fft, double* data, int32_t n, double scale)
{
    if (!Fits(fft, data, n))
        return -1;
    fft->transform->Forward(data, scale / n);
    return 0;
}

int32_t ODLAPI OdSig_FFTProcess(OdSigFft* fft, double* data, int32_t n, double forwardScale, double inverseScale,
                                OdSigSpectrumCallback callback, void* user)
{
    if (!Fits(fft, data, n))
        return -1;
    fft->transform->Process(data, n, forwardScale / n, inverseScale, callback, user);
    return 0;
}

void ODLAPI OdSig_UnprepareFFT(OdSigFft* fft)
{
    if (!fft)
        return;
    delete fft;
    CountFftHandleReleased();
}

}  // extern "C"
