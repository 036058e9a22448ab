// Inputs the benchmarks share: noise of a fixed seed, a FIR kernel of the kind the designs make,
// and the Paragraphic filter with every section in use.
#pragma once

#include <math.h>
#include <stdint.h>
#include <string.h>

#include <random>
#include <vector>

#include "paragraphic/biquad_design.h"
#include "paragraphic/paragraphic_presets.h"
#include "paragraphic_sections.h"
#include "test_math.h"

// `count` samples of uniform noise within ±amplitude, the same on every run.
inline std::vector<int16_t> NoiseSamples(size_t count, int32_t amplitude)
{
    std::mt19937 generator(1);
    std::uniform_int_distribution<int32_t> value(-amplitude, amplitude);
    std::vector<int16_t> samples(count);
    for (int16_t& s : samples)
        s = static_cast<int16_t>(value(generator));
    return samples;
}

// A low-pass-like kernel: a windowed sinc.
inline std::vector<float> SincTaps(int32_t count)
{
    std::vector<float> taps(static_cast<size_t>(count));
    const double centre = (count - 1) / 2.0;
    for (int32_t k = 0; k < count; ++k) {
        const double t = (k - centre) * 0.25;
        const double sinc = t == 0 ? 1.0 : sin(kTestPi * t) / (kTestPi * t);
        const double window = 0.54 - 0.46 * cos(2 * kTestPi * k / (count - 1));
        taps[k] = static_cast<float>(0.25 * sinc * window);
    }
    return taps;
}

// All four bands and both shelves in use, as bench/paragraphic_vs_sox.sh sets them, at 44.1 kHz;
// or, with `floor`, the first band alone and the shelves off, as bench/paragraphic_floor.sh
// sets its floor.
inline ChannelFilter FullParagraphicFilter(bool floor = false)
{
    ParagraphicSettings s = ParagraphicDefaults();
    TurnEverySectionOn(s);
    if (floor) {
        for (int k = 1; k < 4; ++k)
            s.bandGain[k] = 0;
        s.lowShelfOn = 0;
        s.highShelfOn = 0;
    }
    EditContext context;
    memset(&context, 0, sizeof context);
    context.sampleRate = 44100;
    ChannelFilter filter;
    DesignParagraphicFilter(&context, &s, &filter);
    return filter;
}
