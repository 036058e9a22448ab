// Every kernel test starts from a reset kernel that keeps its messages off the test's output.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "abi/host_kernel.h"
#include "odl_host_script.h"
#include "odl_host_sound.h"

class KernelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OdScript_Reset();
        OdScript_SetMessageEcho(0);
    }

    void TearDown() override
    {
        for (OdHostSound* sound : sounds_)
            OdHostSound_Destroy(sound);
        OdScript_Reset();
    }

    // A sound whose sample k (interleaved) is k + 1, so every sample tells where it came from.
    OdHostSound* MakeRamp(int32_t channels, int32_t frames)
    {
        std::vector<int16_t> samples(static_cast<size_t>(channels) * frames);
        for (size_t k = 0; k < samples.size(); ++k)
            samples[k] = static_cast<int16_t>(k + 1);
        return Keep(OdHostSound_Create(channels, 44100, frames, samples.data()));
    }

    OdHostSound* Keep(OdHostSound* sound)
    {
        if (sound != nullptr)
            sounds_.push_back(sound);
        return sound;
    }

private:
    std::vector<OdHostSound*> sounds_;
};
