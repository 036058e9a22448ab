#include "graphic_request.h"

#include "fir/fir_signal_format.h"

namespace {

const double kTenthsToDb = 0.1;

}  // namespace

void BuildGraphicRequest(const GraphicSettings& settings, uint32_t sampleRate, uint32_t channelCount,
                         uint32_t channelSelect, FilterDesignSpec* spec, SignalFormat* format)
{
    *format = FirSignalFormat(sampleRate, channelCount);
    spec->channelSelect = static_cast<int32_t>(channelSelect);
    spec->mainType = DESIGN_EQ_CURVE;
    spec->gridTable = GRAPHIC_GRID_TABLE;
    spec->accuracy = settings.accuracy;
    for (auto& set : spec->bands) {
        for (int k = 0; k < GRAPHIC_BAND_COUNT; ++k) {
            set[k].frequency = static_cast<float>(kGraphicBandCentres[k]);
            set[k].gainDb = settings.bandLevel[k] * kTenthsToDb;
            set[k].enabled = GraphicBandAvailable(k, sampleRate) ? 1 : 0;
        }
    }
}
