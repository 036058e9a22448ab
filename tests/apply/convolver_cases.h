// What the direct and FFT convolver tests run over: random kernels and the four ways a
// selection can take the channels of a sound.
#pragma once

#include <stdint.h>

#include <random>
#include <vector>

// `count` taps reproducible from `seed`, small enough that their sum stays near one tap's size,
// plus 0.9 on tap `boosted`: enough gain that full-scale input saturates.
inline std::vector<float> RandomTaps(int32_t count, unsigned seed, int32_t boosted)
{
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> tap(-1.0f, 1.0f);
    std::vector<float> taps(static_cast<size_t>(count));
    for (float& t : taps)
        t = tap(generator) * 2.0f / static_cast<float>(count);
    taps[boosted] += 0.9f;
    return taps;
}

struct Layout {
    const char* name;
    int32_t channels;
    uint32_t channelSelect;
};

inline const Layout kLayouts[] = {
    {"mono", 1, 0}, {"stereo first", 2, 0}, {"stereo second", 2, 1}, {"stereo both", 2, 2}};

inline bool Processes(const Layout& layout, int32_t channel)
{
    return layout.channelSelect == 2 || static_cast<int32_t>(layout.channelSelect) == channel;
}
