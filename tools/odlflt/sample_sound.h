// A sample sound to try the processes on: tones across the spectrum and noise, made here so
// that nothing has to be fetched.
#pragma once

#include <stdint.h>

#include <vector>

// Interleaved 16-bit stereo: the left channel a chord of tones from 110 Hz to 12 kHz, the right
// channel the same tones under white noise. Deterministic: the same call gives the same samples.
std::vector<int16_t> MakeSampleSound(int32_t sampleRate, int32_t frames);
