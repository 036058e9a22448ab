/*
 * Turns a settings payload into a running filter: an FIR stream for the parametric and graphic
 * processes, a biquad stream for the paragraphic one. DesignEqFilter allocates the record and lets
 * DesignFir or DesignBiquads fill it, and RunEqFilter later picks the path by which stream pointer
 * is set. A refused design still yields a record, with a status code and neither stream, and its
 * input is then copied to its output. Design and destruction share one lock but running takes
 * none, so a filter must have stopped playing before it is destroyed.
 */
#include "eq_filter.h"

#include <string.h>

#include <mutex>

#include "apply/fir_stream.h"
#include "design/design_codes.h"
#include "design/design_filter.h"
#include "fir/fir_pipeline.h"
#include "graphic/graphic_request.h"
#include "base/heap_block.h"
#include "paragraphic/biquad_stream.h"
#include "parametric/parametric_edge_rules.h"
#include "parametric/parametric_request.h"

struct EqFilter {
    int32_t channels;
    int32_t status;
    int32_t latency;
    int32_t settle;
    FirStream* fir;
    BiquadStream* biquad;
};

namespace {

// The narrowest bands (0.3 octave at 60 Hz) ring down by 60 dB in about a tenth of a second.
constexpr uint32_t kBiquadSettleDivisor = 10;

// The design front end keeps its state in globals, and FFTW's planner (behind the host library's
// FFT handles) may not be entered twice at once: one design, creation or release at a time.
std::mutex& DesignTurns()
{
    // Not recursive: code that holds a turn must not call DesignEqFilter or DestroyEqFilter, or it
    // would wait for itself.
    static std::mutex turns;
    return turns;
}

// Copies the leading words into the process's own struct, the reverse of PayloadOf in
// eq_controls.cpp; words past the struct's size are ignored.
template <typename Settings>
Settings SettingsOf(const EqSettings& settings)
{
    Settings s;
    static_assert(sizeof s <= sizeof settings.words, "a payload fits the record");
    memcpy(&s, settings.words, sizeof s);
    return s;
}

// The request the process makes of a sound of `channels` channels, all of them selected.
bool BuildRequest(EqProcess process, const EqSettings& settings, uint32_t rate, int32_t channels,
                  FilterDesignSpec* spec, SignalFormat* format)
{
    const uint32_t channelSelect = channels == 2 ? 2 : 0;
    if (process == EqProcess::Parametric) {
        ParametricSettings s = SettingsOf<ParametricSettings>(settings);
        SettleParametricAsDialog(&s, rate);
        BuildParametricRequest(s, rate, static_cast<uint32_t>(channels), channelSelect, spec, format);
        return true;
    }
    // Whatever is not Parametric is taken as Graphic here; DesignEqFilter sends Paragraphic to
    // DesignBiquads instead.
    GraphicSettings s = SettingsOf<GraphicSettings>(settings);
    NormaliseGraphic(&s);
    BuildGraphicRequest(s, rate, static_cast<uint32_t>(channels), channelSelect, spec, format);
    return true;
}

// The FIR process's kernel as a stream; the design's code where it refuses.
void DesignFir(EqFilter* filter, EqProcess process, const EqSettings& settings, uint32_t rate)
{
    FilterDesignSpec spec{};
    SignalFormat format{};
    BuildRequest(process, settings, rate, filter->channels, &spec, &format);
    // Set after the request is built, so that this is the ripple the design gets.
    spec.passRippleDb = FIR_PASS_RIPPLE_DB;
    FirKernel* kernel = nullptr;
    const int32_t designed = DesignFilter(&spec, format, &kernel);
    if (designed != 0) {
        filter->status = designed;
        return;
    }
    filter->fir =
        CreateFirStream(kernel->floatTaps, kernel->tapCount, filter->channels, settings.precision, kFirPipelineLevels);
    if (filter->fir) {
        // A parametric kernel of 101 taps adds 50 frames to the stream's own delay. The graphic
        // kernel adds none, though its full length still counts towards the settling time below.
        const int32_t linearPhase = process == EqProcess::Parametric ? (kernel->tapCount - 1) / 2 : 0;
        filter->latency = FirStreamDelay(filter->fir) + linearPhase;
        filter->settle = FirStreamDelay(filter->fir) + kernel->tapCount;
    } else {
        filter->status = DESIGN_NO_MEMORY;
    }
    ReleaseKernel(&kernel);
}

void DesignBiquads(EqFilter* filter, const EqSettings& settings, uint32_t rate)
{
    filter->biquad = static_cast<BiquadStream*>(AllocHeapBlock(sizeof(BiquadStream)));
    if (!filter->biquad) {
        filter->status = DESIGN_NO_MEMORY;
        return;
    }
    ParagraphicSettings s = SettingsOf<ParagraphicSettings>(settings);
    NormaliseParagraphic(nullptr, &s);
    PrepareBiquadStream(filter->biquad, s, rate, filter->channels, settings.precision);
    // At 48000 Hz this is 4800 frames. Latency is left at 0 on this path.
    filter->settle = static_cast<int32_t>(rate / kBiquadSettleDivisor);
}

}  // namespace

bool EqSettings::operator==(const EqSettings& other) const
{
    // The count is compared first, so memcmp covers the same words on both sides; words past it
    // don't matter. Precision counts as a difference because it is fixed when the stream is made,
    // so a change of it needs a new filter.
    return wordCount == other.wordCount && precision == other.precision &&
           memcmp(words, other.words, sizeof(int32_t) * static_cast<size_t>(wordCount)) == 0;
}

EqFilter* DesignEqFilter(EqProcess process, const EqSettings& settings, uint32_t sampleRate, int32_t channels)
{
    std::lock_guard<std::mutex> turn(DesignTurns());
    // Only some fields are written below, so the rest rely on the block arriving zeroed: status 0,
    // no latency, both streams null.
    EqFilter* filter = static_cast<EqFilter*>(AllocHeapBlock(sizeof(EqFilter)));
    if (!filter)
        return nullptr;
    filter->channels = channels == 2 ? 2 : 1;
    if (process == EqProcess::Paragraphic)
        DesignBiquads(filter, settings, sampleRate);
    else
        DesignFir(filter, process, settings, sampleRate);
    return filter;
}

void DestroyEqFilter(EqFilter* filter)
{
    if (!filter)
        return;
    // May wait for a design under way on another thread, so an audio thread does better to hand
    // the release to a worker.
    std::lock_guard<std::mutex> turn(DesignTurns());
    DestroyFirStream(filter->fir);
    FreeHeapBlock(filter->biquad);
    FreeHeapBlock(filter);
}

int32_t EqFilterStatus(const EqFilter* filter)
{
    return filter->status;
}

int32_t EqFilterLatency(const EqFilter* filter)
{
    return filter->latency;
}

int32_t EqFilterSettleFrames(const EqFilter* filter)
{
    return filter->settle;
}

void RunEqFilter(EqFilter* filter, const float* const* in, float* const* out, int32_t frames)
{
    if (filter->fir) {
        RunFirStream(filter->fir, in, out, frames);
    } else if (filter->biquad) {
        RunBiquadStream(filter->biquad, in, out, frames);
    } else {
        // No stream means a refusal. Output may be the input buffer itself, which needs no copy;
        // memmove also copes with a partial overlap.
        for (int32_t c = 0; c < filter->channels; ++c)
            if (out[c] != in[c])
                memmove(out[c], in[c], sizeof(float) * static_cast<size_t>(frames));
    }
}
