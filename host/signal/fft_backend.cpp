// The choice of transform for new FFT handles, made by a scripting call or the environment.
#include "fft_backend.h"

#include <stdlib.h>
#include <string.h>

#include "fft_script.h"
#if defined(ODL_HAVE_FFTW)
#include "fftw_library.h"
#endif

namespace {

// Whether FFTW is there to transform with: asked only when a transform is to be made.
bool HasFftw()
{
#if defined(ODL_HAVE_FFTW)
    return Fftw() != nullptr;
#else
    return false;
#endif
}

int32_t gScriptedBackend = OD_SIG_FFT_DEFAULT;
int32_t gLiveHandles = 0;

int32_t BackendFromEnvironment()
{
    const char* choice = getenv("ODLSIG_FFT");
    if (choice && strcmp(choice, "own") == 0)
        return OD_SIG_FFT_OWN;
    return HasFftw() ? OD_SIG_FFT_FFTW : OD_SIG_FFT_OWN;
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
        backend == OD_SIG_FFT_DEFAULT || backend == OD_SIG_FFT_OWN || (backend == OD_SIG_FFT_FFTW && HasFftw());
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
    return HasFftw() ? 1 : 0;
}

int32_t ODLAPI OdSigScript_LiveFftHandles(void)
{
    return gLiveHandles;
}

}  // extern "C"
