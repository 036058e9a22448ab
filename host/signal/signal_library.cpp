// ODLSIG32: the host's signal library. The FFT behind OdSig_PrepareFFT/OdSig_FFT/OdSig_FFTProcess
// and the biquad coefficient functions are added here with the processes that call them.
#include "abi/host_signal.h"
