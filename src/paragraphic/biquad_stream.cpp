#include "biquad_stream.h"

#include "abi/edit_context.h"
#include "kernel_sections.h"
#include "output_mix.h"

namespace {

using namespace paragraphic_kernel;

// 16-bit samples pass through the kernel in runs of this many frames.
constexpr int32_t kRunFrames = 256;

// The sections of a ChannelFilter on one value, in the kernel's order and with its formulas.
double FilterValue(ChannelFilter& f, double x, const OutputMix& mix)
{
    double v = x;
    for (int k = 0; k < PARAGRAPHIC_BAND_COUNT && f.bands[k].active != 0; ++k) {
        BandState band = LoadBand(f.bands[k].coefficients);
        v = RunBand(v, band);
        StoreBand(band, &f.bands[k].coefficients);
    }
    if (f.lowShelf.kind != ShelfOff) {
        for (ShelfCoefficients* stage : {&f.lowShelf.first, &f.lowShelf.second}) {
            StageState state = LoadStage(*stage, false);
            v = f.lowShelf.kind == ShelfBoost ? RunLowStage<LowForm::Boost>(v, state)
                                              : RunLowStage<LowForm::Cut>(v, state);
            StoreStage(state, stage);
        }
    }
    if (f.highShelf.kind != ShelfOff) {
        RunHighShelfStage(&v, &f.highShelf.first);
        RunHighShelfStage(&v, &f.highShelf.second);
    }
    return mix.wet * v + mix.dry * x;
}

void RunFloat(BiquadStream* s, const float* in, float* out, ChannelFilter& filter, int32_t frames)
{
    for (int32_t i = 0; i < frames; ++i)
        out[i] = StreamOutputSample(FilterValue(filter, StreamInputSample(in[i], StreamPrecision::Float), s->mix),
                                    StreamPrecision::Float);
}

void RunSixteen(BiquadStream* s, const float* in, float* out, ChannelFilter& filter, int32_t frames)
{
    int16_t samples[kRunFrames];
    for (int32_t done = 0; done < frames; done += kRunFrames) {
        const int32_t run = frames - done < kRunFrames ? frames - done : kRunFrames;
        for (int32_t i = 0; i < run; ++i)
            samples[i] = static_cast<int16_t>(StreamInputSample(in[done + i], StreamPrecision::Sixteen));
        FilterFrames(samples, 1, &s->mix, filter.bands, &filter.lowShelf, &filter.highShelf, run);
        for (int32_t i = 0; i < run; ++i)
            out[done + i] = StreamOutputSample(samples[i], StreamPrecision::Sixteen);
    }
}

}  // namespace

void PrepareBiquadStream(BiquadStream* s, const ParagraphicSettings& settings, uint32_t sampleRate, int32_t channels,
                         StreamPrecision precision)
{
    EditContext context{};
    context.sampleRate = sampleRate;
    DesignParagraphicFilter(&context, &settings, &s->filters[0]);
    for (int32_t c = 1; c < BIQUAD_STREAM_MAX_CHANNELS; ++c)
        s->filters[c] = s->filters[0];
    s->mix = ParagraphicOutputMix(settings);
    s->channels = channels < 1 ? 1 : (channels > BIQUAD_STREAM_MAX_CHANNELS ? BIQUAD_STREAM_MAX_CHANNELS : channels);
    s->precision = precision;
}

void RunBiquadStream(BiquadStream* s, const float* const* in, float* const* out, int32_t frames)
{
    for (int32_t c = 0; c < s->channels; ++c) {
        if (s->precision == StreamPrecision::Sixteen)
            RunSixteen(s, in[c], out[c], s->filters[c], frames);
        else
            RunFloat(s, in[c], out[c], s->filters[c], frames);
    }
}
