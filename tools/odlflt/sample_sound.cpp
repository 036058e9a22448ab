#include "sample_sound.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kToneHz[] = {110.0, 440.0, 1000.0, 3000.0, 7000.0, 12000.0};
constexpr double kToneLevel = 0.07;
constexpr double kNoiseLevel = 0.2;

// A small linear congruential generator: the same noise on every machine.
class Noise {
public:
    double Next()
    {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53) * 2.0 - 1.0;
    }

private:
    uint64_t state_ = 0x0d1f17;
};

int16_t ToSample(double value)
{
    return static_cast<int16_t>(std::lround(std::fmax(-1.0, std::fmin(1.0, value)) * 32767.0));
}

}  // namespace

std::vector<int16_t> MakeSampleSound(int32_t sampleRate, int32_t frames)
{
    std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
    Noise noise;
    for (int32_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / sampleRate;
        double chord = 0.0;
        for (double hz : kToneHz) {
            if (hz < sampleRate / 2.0)
                chord += kToneLevel * std::sin(2.0 * kPi * hz * t);
        }
        samples[2 * i] = ToSample(chord);
        samples[2 * i + 1] = ToSample(chord + kNoiseLevel * noise.Next());
    }
    return samples;
}
