#include "biquad_design.h"

#include <limits>

namespace {

constexpr double kLowShelfBoostShape = 0.7;
constexpr double kLowShelfCutShape = 0.1;
constexpr double kHighShelfBoostShape = 0.7;
constexpr double kHighShelfCutShape = 0.3;

// value / by, where a zero divisor gives infinity as the floating-point division would: the
// coefficient functions turn that into a section that passes the signal on.
double Ratio(double value, double by)
{
    return by != 0.0 ? value / by : std::numeric_limits<double>::infinity();
}

using ShelfDesigner = int32_t(ODLAPI*)(ShelfCoefficients*, const SectionDesignParams*);

void DesignShelf(int32_t on, int32_t frequency, int32_t gain, double sampleRate, ShelfDesigner boost, double boostShape,
                 ShelfDesigner cut, double cutShape, ShelfSection* shelf)
{
    shelf->kind = ShelfOff;
    if (on == 0 || gain == 0)
        return;
    SectionDesignParams params;
    params.normalisedFrequency = Ratio(frequency, sampleRate);
    params.gainDb = gain * 0.1;
    if (gain > 0) {
        params.shape = boostShape;
        boost(&shelf->first, &params);
        shelf->kind = ShelfBoost;
    } else {
        params.shape = cutShape;
        cut(&shelf->first, &params);
        shelf->kind = ShelfCut;
    }
    shelf->second = shelf->first;
}

}  // namespace

int32_t DesignPeakingBand(int32_t gain, int32_t width, int32_t frequency, double sampleRate, BandSection* section)
{
    section->active = gain * 0.1 != 0.0;
    if (!section->active)
        return 0;
    SectionDesignParams params;
    params.normalisedFrequency = Ratio(frequency, sampleRate);
    params.gainDb = gain * 0.1;
    params.shape = Ratio(10.0, width);
    OdSig_FindBandPassCoeffs(&section->coefficients, &params);
    return section->active;
}

int32_t DesignParagraphicFilter(const EditContext* context, const ParagraphicSettings* settings, ChannelFilter* filter)
{
    const double sampleRate = static_cast<double>(static_cast<uint32_t>(context->sampleRate));
    DesignShelf(settings->lowShelfOn, settings->lowShelfFrequency, settings->lowShelfGain, sampleRate,
                OdSig_FindLowShelfBoostCoeffs, kLowShelfBoostShape, OdSig_FindLowShelfCutCoeffs, kLowShelfCutShape,
                &filter->lowShelf);
    DesignShelf(settings->highShelfOn, settings->highShelfFrequency, settings->highShelfGain, sampleRate,
                OdSig_FindHiShelfBoostCoeffs, kHighShelfBoostShape, OdSig_FindHiShelfCutCoeffs, kHighShelfCutShape,
                &filter->highShelf);
    int write = 0;
    for (int band = 0; band < PARAGRAPHIC_BAND_COUNT; ++band) {
        filter->bands[band].active = 0;
        if (DesignPeakingBand(settings->bandGain[band], settings->bandWidth[band], settings->bandFrequency[band],
                              sampleRate, &filter->bands[write]))
            ++write;
    }
    return 1;
}
