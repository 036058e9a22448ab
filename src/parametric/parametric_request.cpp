#include "parametric_request.h"

#include "fir/fir_signal_format.h"

namespace {

const double kTenthsToDb = 0.1;

}  // namespace

int32_t ParametricLengthDivisor(int32_t accuracy)
{
    switch (accuracy) {
    case PARAMETRIC_ACCURACY_LOW:
        return 15;
    case PARAMETRIC_ACCURACY_MEDIUM:
        return 4;
    default:
        return 1;
    }
}

int32_t ParametricDesignStyle(uint32_t payloadStyle)
{
    switch (payloadStyle) {
    case PARAMETRIC_HIGH_PASS:
        return STYLE_HIGH_PASS;
    case PARAMETRIC_LOW_PASS:
        return STYLE_LOW_PASS;
    case PARAMETRIC_BAND_PASS:
        return STYLE_BAND_PASS;
    default:
        return STYLE_BAND_REJECT;
    }
}

void BuildParametricRequest(const ParametricSettings& settings, uint32_t sampleRate, uint32_t channelCount,
                            uint32_t channelSelect, FilterDesignSpec* spec, SignalFormat* format)
{
    *format = FirSignalFormat(sampleRate, channelCount);
    spec->channelSelect = static_cast<int32_t>(channelSelect);
    spec->mainType = DESIGN_PARAMETRIC;
    spec->style = ParametricDesignStyle(settings.style);
    // All four edges for every style: the two-edge designs simply do not read f3 and f4.
    spec->f1 = static_cast<float>(settings.f1);
    spec->f2 = static_cast<float>(settings.f2);
    spec->f3 = static_cast<float>(settings.f3);
    spec->f4 = static_cast<float>(settings.f4);
    spec->totalGainDb = settings.gain * kTenthsToDb;
    spec->rejectDb = settings.reject * kTenthsToDb;
    spec->accuracy = ParametricLengthDivisor(settings.accuracy);
}
