// The two shelf designs behind the four shelf functions of ODLSIG32.
//
// A shelf is two identical stages, so one stage carries half the gain in dB: its linear gain is
// g = 10^(dB / 40). Every stage is a constant plus a two-pole filter of the stage input: the low
// shelf mixes in a two-pole lowpass, the high shelf a two-pole highpass.
//
// Steepness. The shape is the quality factor Q of the pole pair of a cut. A boost is designed as
// the mirror image of the cut by the same number of dB: its pole pair gets Q = shape / sqrt(g),
// which gives its zero pair the quality factor `shape` (the pairs of a boost and a cut trade
// places). A small shape spreads the two poles far apart, so that one of them nearly cancels
// against a zero and the stage turns first-order: a gentle transition of at most 6 dB per octave
// per stage, spread over several octaves. A larger shape brings the poles together and the
// transition becomes second-order, up to twice as steep. A constant plus a two-pole filter pays
// for steepness with a swing beyond the gain beside the transition (a boost dips slightly below
// unity on the far side, a cut rises slightly above it), which grows with the shape: the cuts' 0.1
// (low shelf) and 0.3 (high shelf) keep it within 1 % and 6 % of the cut, the boosts' 0.7 within
// a fifth of the boost (about 3 dB beside a 25 dB boost, 1 dB beside 6 dB). So the boosts are
// the steep shelves, and the cuts the gentle, clean ones, the high cut a little steeper than the
// low cut.
//
// Corner. The stage's gain in dB is half its gain, |H|^2 = g, at the corner frequency, so the two
// stages together give half the shelf's gain there.
#pragma once

#include "abi/host_signal.h"

// Fill one stage from parameters that IsDesignable accepts; gainDb is the whole shelf's gain.
// `boostForm`: fill the low-shelf record for the kernel's boost formula, else for its cut formula.
void DesignLowShelfStage(ShelfCoefficients* out, const SectionDesignParams& params, bool boostForm);
void DesignHighShelfStage(ShelfCoefficients* out, const SectionDesignParams& params);

// The linear gain of one of the two stages, and the quality factor of its pole pair (a stage
// gain above 1 is a boost).
double StageGain(double shelfGainDb);
double StagePoleQ(double shape, double stageGain);
