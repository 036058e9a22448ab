#include "impulse_response.h"

#include <cmath>
#include <complex>
#include <cstdlib>

#include "abi/process_result.h"
#include "odl_host_sound.h"
#include "preset_choice.h"

namespace {

// The first run finds the filter's peak at a moderate level; the measured run then uses an
// impulse as loud as keeps the output below full scale, so that the output's rounding to 16 bits
// lies as far below the response as it can.
constexpr int32_t kProbeAmplitude = 1024;
constexpr int32_t kTargetPeak = 30000;
constexpr int32_t kFullScale = 32767;
constexpr int32_t kLeastFrames = 8192;
constexpr double kSilenceDb = -300.0;

// At least a second of sound, so that a slowly decaying (recursive) response fits.
int32_t ResponseFrames(uint32_t sampleRate)
{
    int32_t frames = kLeastFrames;
    while (frames < static_cast<int64_t>(sampleRate))
        frames *= 2;
    return frames;
}

int32_t Peak(const std::vector<int16_t>& samples)
{
    int32_t peak = 0;
    for (int16_t s : samples)
        peak = std::max(peak, std::abs(static_cast<int32_t>(s)));
    return peak;
}

std::string DescribeFailure(const PluginLibrary& plugin, int32_t code)
{
    switch (code) {
    case PROCESS_FAILED:
        return "the preset dialog did not take the choice, or memory ran out";
    case PROCESS_FILTERING_CANCELLED:
    case PROCESS_NOTHING_CHANGED:
        return "cancelled";
    default:
        return plugin.StopReason(code);
    }
}

// One run of the process over an impulse of `amplitude`.
bool RunOnImpulse(const ToolOptions& options, const PluginLibrary& plugin, const PluginProcess& process,
                  uint32_t sampleRate, int32_t amplitude, std::vector<int16_t>& samples, std::string& error)
{
    std::vector<int16_t> impulse(static_cast<size_t>(ResponseFrames(sampleRate)), 0);
    impulse[0] = static_cast<int16_t>(amplitude);
    OdHostSound* sound =
        OdHostSound_Create(kResponseChannels, sampleRate, static_cast<int32_t>(impulse.size()), impulse.data());
    if (!sound) {
        error = "the host cannot make a sound of " + std::to_string(sampleRate) + " Hz";
        return false;
    }
    bool ran = ScriptPresetChoice(options, process, kResponseChannels, sampleRate, error);
    if (ran) {
        const int32_t result = process.entry->process(OdHostSound_Context(sound));
        ran = result == PROCESS_DONE;
        if (!ran)
            error = process.name + ": " + DescribeFailure(plugin, result);
    }
    if (ran) {
        const int16_t* data = OdHostSound_Data(sound);
        samples.assign(data, data + impulse.size());
    }
    OdHostSound_Destroy(sound);
    return ran;
}

}  // namespace

bool MeasureImpulseResponse(const ToolOptions& options, const PluginLibrary& plugin, const PluginProcess& process,
                            uint32_t sampleRate, ImpulseResponse& response, std::string& error)
{
    // A filter with much gain saturates even the probe: quieter probes until one does not.
    int32_t probe = kProbeAmplitude;
    std::vector<int16_t> samples;
    for (;;) {
        if (!RunOnImpulse(options, plugin, process, sampleRate, probe, samples, error))
            return false;
        if (Peak(samples) < kFullScale || probe == 1)
            break;
        probe = std::max(1, probe / 16);
    }
    const int32_t peak = std::max(1, Peak(samples));
    int32_t amplitude = static_cast<int32_t>(std::min<int64_t>(kFullScale, int64_t{probe} * kTargetPeak / peak));
    amplitude = std::max(1, amplitude);
    if (amplitude != probe && !RunOnImpulse(options, plugin, process, sampleRate, amplitude, samples, error))
        return false;
    response.sampleRate = sampleRate;
    response.amplitude = amplitude;
    response.samples = samples;
    return true;
}

double MagnitudeDb(const ImpulseResponse& response, double frequency)
{
    // Only the frames up to the last nonzero one contribute.
    size_t length = response.samples.size();
    while (length > 0 && response.samples[length - 1] == 0)
        --length;
    const double omega = 2.0 * std::acos(-1.0) * frequency / response.sampleRate;
    const std::complex<double> step = std::polar(1.0, -omega);
    std::complex<double> phasor = 1.0, sum = 0.0;
    for (size_t n = 0; n < length; ++n) {
        sum += static_cast<double>(response.samples[n]) * phasor;
        phasor *= step;
    }
    const double magnitude = std::abs(sum) / response.amplitude;
    return magnitude > 0 ? 20.0 * std::log10(magnitude) : kSilenceDb;
}
