#include "output_mix.h"

#include <math.h>

namespace {

// The level that switches the dry path off.
constexpr int32_t kDryOff = -250;

}  // namespace

double LevelToFactor(int32_t tenthsDb)
{
    return pow(10.0, tenthsDb * 0.005);
}

OutputMix ParagraphicOutputMix(const ParagraphicSettings& settings)
{
    OutputMix mix;
    mix.wet = LevelToFactor(settings.wetLevel);
    mix.dry = settings.dryLevel == kDryOff ? 0.0 : LevelToFactor(settings.dryLevel);
    return mix;
}
