// Steering the signal library's FFT from tests, benchmarks and the command-line tool: which
// transform new handles use, and how many handles are alive.
//
// Natively both transforms are built in: FFTW's (the default) and our own, which is the only one
// in the Windows build. Without a choice made here, the environment variable ODLSIG_FFT ("fftw"
// or "own") decides, read when each handle is prepared.
#pragma once

#include <stdint.h>

#include "abi/host_signal.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    OD_SIG_FFT_DEFAULT = 0,  // follow ODLSIG_FFT, else FFTW where it is built in
    OD_SIG_FFT_FFTW = 1,
    OD_SIG_FFT_OWN = 2,
};

// Chooses the transform of handles prepared from now on. 0 done; -1 (choice unchanged) for an
// unknown value or FFTW where it is not built in.
ODLSIG_API int32_t ODLAPI OdSigScript_SetFftBackend(int32_t backend);
// The transform the next handle gets: OD_SIG_FFT_FFTW or OD_SIG_FFT_OWN.
ODLSIG_API int32_t ODLAPI OdSigScript_FftBackend(void);
// 1 when FFTW is built in.
ODLSIG_API int32_t ODLAPI OdSigScript_HasFftw(void);
// Handles prepared and not yet released.
ODLSIG_API int32_t ODLAPI OdSigScript_LiveFftHandles(void);

enum {
    OD_SIG_FFTW_NOT_PLANNED = -1,
    OD_SIG_FFTW_ESTIMATED = 0,    // from FFTW's heuristics
    OD_SIG_FFTW_MEASURED = 1,     // timed now (and kept in the cache when there is one)
    OD_SIG_FFTW_FROM_WISDOM = 2,  // measured in an earlier run, or earlier in this one
};
// How the latest FFTW handle's plans were made.
ODLSIG_API int32_t ODLAPI OdSigScript_LastFftwPlanning(void);

#ifdef __cplusplus
}
#endif
