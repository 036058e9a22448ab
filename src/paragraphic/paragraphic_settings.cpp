#include "paragraphic_settings.h"

namespace {

constexpr int32_t kLevelLimit = 250;  // tenths of a dB, both ways
constexpr int32_t kLowestFrequency = 20;
constexpr int32_t kHighestBandFrequency = 15000;
constexpr int32_t kHighestHighShelfFrequency = 20000;
constexpr int32_t kNarrowestWidth = 3;
constexpr int32_t kWidestWidth = 25;

void Clamp(int32_t* value, int32_t lowest, int32_t highest)
{
    if (*value < lowest)
        *value = lowest;
    else if (*value > highest)
        *value = highest;
}

}  // namespace

int32_t NormaliseParagraphic(HWND, ParagraphicSettings* settings)
{
    Clamp(&settings->wetLevel, -kLevelLimit, kLevelLimit);
    for (int band = 0; band < PARAGRAPHIC_BAND_COUNT; ++band) {
        Clamp(&settings->bandGain[band], -kLevelLimit, kLevelLimit);
        Clamp(&settings->bandFrequency[band], kLowestFrequency, kHighestBandFrequency);
        Clamp(&settings->bandWidth[band], kNarrowestWidth, kWidestWidth);
    }
    Clamp(&settings->lowShelfFrequency, kLowestFrequency, kHighestBandFrequency);
    Clamp(&settings->lowShelfGain, -kLevelLimit, kLevelLimit);
    Clamp(&settings->highShelfFrequency, kLowestFrequency, kHighestHighShelfFrequency);
    Clamp(&settings->highShelfGain, -kLevelLimit, kLevelLimit);
    return 1;
}
