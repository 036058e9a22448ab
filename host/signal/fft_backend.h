// Which real transform a new FFT handle gets, and the count of live handles.
#pragma once

#include <stdint.h>

// OD_SIG_FFT_FFTW or OD_SIG_FFT_OWN (fft_script.h), from the scripting choice, else from
// ODLSIG_FFT, else FFTW where it is built in.
int32_t ChosenFftBackend();

void CountFftHandlePrepared();
void CountFftHandleReleased();
