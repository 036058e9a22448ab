// The high-shelf stage.
//
// The kernel runs it as
//     w = b v + a1 w1 - a2 w2,   out = d v + e (w - 2 w1 + w2),
// so with D(z) = 1 - a1 z^-1 + a2 z^-2 the stage is
//     H(z) = d + e b (1 - z^-1)^2 / D(z),
// a constant plus a two-pole highpass with its double zero at DC. That highpass is exactly the
// bilinear transform s = (1 - z^-1) / (1 + z^-1) of the analog highpass s^2 / (s^2 + (W/Q) s + W^2):
//     b (1 - z^-1)^2 / D(z),   a0 = 1 + W/Q + W^2,   a1 = 2 (1 - W^2) / a0,
//     a2 = (1 - W/Q + W^2) / a0,   b = 1 / a0 = D(-1) / 4,
// so the stage is the analog shelf 1 + (g - 1) s^2 / (s^2 + (W/Q) s + W^2) seen through the
// frequency map O = tan(w/2), with everything that holds for it holding exactly here. With d = 1
// and e = g - 1 the stage passes DC unchanged and has the gain g at half the rate.
//
// Corner. At O = x W the analog stage has
//     |H|^2 = ((1 - g x^2)^2 + x^2/Q^2) / ((1 - x^2)^2 + x^2/Q^2),
// and |H|^2 = g reduces to g x^4 - x^2/Q^2 - 1 = 0, so
//     x^2 = (1/Q^2 + sqrt(1/Q^4 + 4 g)) / (2 g),
// and W = tan(pi f) / x puts the half-gain point exactly on the corner frequency f, for any f
// below half the rate.
#include <math.h>

#include "section_support.h"
#include "shelf_design.h"
#include "signal_math.h"

void DesignHighShelfStage(ShelfCoefficients* out, const SectionDesignParams& params)
{
    const double g = StageGain(params.gainDb);
    const double q = StagePoleQ(params.shape, g);
    const double inverseQ2 = 1.0 / (q * q);
    const double x2 = (inverseQ2 + sqrt(inverseQ2 * inverseQ2 + 4.0 * g)) / (2.0 * g);
    const double w = tan(kPi * params.normalisedFrequency) / sqrt(x2);
    const double damping = w / q;
    const double a0 = 1.0 + damping + w * w;
    out->a1 = 2.0 * (1.0 - w * w) / a0;
    out->a2 = 1.0 - 2.0 * damping / a0;
    // b from the stored feedback, so that the highpass has exactly unit gain at half the rate.
    out->bHigh = ((1.0 + out->a1) + out->a2) / 4.0;
    out->d = 1.0;
    out->e = g - 1.0;
}
