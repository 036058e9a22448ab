#include "reference_kernel.h"

#include <math.h>

namespace {

bool StrictlyInsideQuietBand(double value)
{
    return value > -0.01 && value < 0.01;
}

}  // namespace

double ReferenceBand(double v, BandCoefficients* c)
{
    const double y = c->b0 * v + c->a1 * c->y1 - c->a2 * c->y2;
    const double out = v + c->g * (y - c->y1);
    c->y2 = c->y1;
    c->y1 = StrictlyInsideQuietBand(y) ? 0.0 : y;
    return out;
}

double ReferenceLowStage(double v, ShelfKind kind, ShelfCoefficients* c)
{
    double w = c->bLow * v + c->a1 * c->w1 - c->a2 * c->w2;
    if (StrictlyInsideQuietBand(w))
        w = 0.0;
    const double out = kind == ShelfBoost ? c->d * v + c->e * w : c->d * v + c->e * (v - w);
    c->w2 = c->w1;
    c->w1 = w;
    return out;
}

double ReferenceHighStage(double v, ShelfCoefficients* c)
{
    double w = c->bHigh * v + c->a1 * c->w1 - c->a2 * c->w2;
    if (StrictlyInsideQuietBand(w))
        w = 0.0;
    const double out = c->d * v + c->e * (w - 2.0 * c->w1 + c->w2);
    c->w2 = c->w1;
    c->w1 = w;
    return out;
}

void ReferenceFilterFrames(int16_t* samples, int32_t stride, const OutputMix& mix, ChannelFilter* filter,
                           int32_t frames)
{
    for (int32_t n = 0; n < frames; ++n) {
        int16_t* sample = samples + static_cast<intptr_t>(n) * stride;
        const double x = *sample;
        double v = x;
        for (int k = 0; k < 4 && filter->bands[k].active != 0; ++k)
            v = ReferenceBand(v, &filter->bands[k].coefficients);
        ShelfSection& low = filter->lowShelf;
        if (low.kind != ShelfOff) {
            v = ReferenceLowStage(v, low.kind, &low.first);
            v = ReferenceLowStage(v, low.kind, &low.second);
        }
        ShelfSection& high = filter->highShelf;
        if (high.kind != ShelfOff) {
            v = ReferenceHighStage(v, &high.first);
            v = ReferenceHighStage(v, &high.second);
        }
        const double truncated = trunc(mix.wet * v + mix.dry * x);
        *sample = static_cast<int16_t>(truncated > 32767.0    ? 32767
                                       : truncated < -32768.0 ? -32768
                                                              : static_cast<int32_t>(truncated));
    }
}
