#include "graphic_settings.h"

namespace {

// The lowest sample rate at which each band takes part.
const uint32_t kLowestRateOfBand[GRAPHIC_BAND_COUNT] = {0, 0, 0, 0, 0, 0, 0, 11025, 22050, 37800};

void Clamp(int32_t& value, int32_t lowest, int32_t highest)
{
    if (value < lowest)
        value = lowest;
    else if (value > highest)
        value = highest;
}

}  // namespace

const double kGraphicBandCentres[GRAPHIC_BAND_COUNT] = {31.25, 62.5, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};

int32_t NormaliseGraphic(GraphicSettings* settings)
{
    Clamp(settings->accuracy, GRAPHIC_ACCURACY_LOW, GRAPHIC_ACCURACY_HIGH);
    for (int32_t& level : settings->bandLevel)
        Clamp(level, -600, 200);
    return 1;
}

bool GraphicBandAvailable(int band, uint32_t sampleRate)
{
    return band >= 0 && band < GRAPHIC_BAND_COUNT && sampleRate >= kLowestRateOfBand[band];
}
