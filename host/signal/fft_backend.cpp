// The choice of transform for new FFT handles, made by a scripting call or the environment.
#include "fft_backend.h"

#include <stdlib.h>
#include <string.h>

#include "fft_script.h"

namespace {

#if defined(ODL_HAVE_FFTW)
constexpr bool kHasFftw = true;
#else
constexpr bool kHasFftw = false;
#endif

int32_t gScriptedBackend = OD_SIG_FFT_DEFAULT;
int32_t gLiveHandles = 0;

int32_t BackendFromEnvironment()
{
    const char* choice = getenv("ODLSIG_FFT");
    if (choice && strcmp(choice, "own") == 0)
        return OD_SIG_FFT_OWN;
    return kHasFftw ? OD_SIG_FFT_FFTW : OD_SIG_FFT_OWN;
}

}  // namespace

int32_t ChosenFftBackend()
{
    return gScriptedBackend == OD_SIG_FFT_DEFAULT ? BackendFromEnvironment() : gScriptedBackend;
}

void CountFftHandlePrepared()
{
    ++gLiveHandles;
}
void CountFftHandleReleased()
{
    --gLiveHandles;
}

extern "C" {

int32_t ODLAPI OdSigScript_SetFftBackend(int32_t backend)
{
    const bool known =
        backend == OD_SIG_FFT_DEFAULT || backend == OD_SIG_FFT_OWN || (backend == OD_SIG_FFT_FFTW && kHasFftw);
    if (!known)
        return -1;
    gScriptedBackend = backend;
    return 0;
}

int32_t ODLAPI OdSigScript_FftBackend(void)
{
    return ChosenFftBackend();
}

int32_t ODLAPI OdSigScript_HasFftw(void)
{
    return kHasFftw ? 1 : 0;
}

int32_t ODLAPI OdSigScript_LiveFftHandles(void)
{
    return gLiveHandles;
}

}  // extern "C"
