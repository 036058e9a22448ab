// A test's stand-in host: a fresh in-memory sound and every script reset to its defaults.
#pragma once

#include <gtest/gtest.h>

#include "host_scripts.h"
#include "odl_host_script.h"
#include "odl_host_sound.h"
#include "odl_ui_script.h"

class HostFixture : public ::testing::Test {
protected:
    void SetUp() override { ResetHostScripts(); }
    void TearDown() override
    {
        if (sound_)
            OdHostSound_Destroy(sound_);
    }

    // A sound whose sample k (interleaved) holds 100 + k, so every position has its own value.
    EditContext* MakeSound(int32_t channels, int32_t frames, uint32_t rate = 44100)
    {
        std::vector<int16_t> samples(static_cast<size_t>(channels * frames));
        for (size_t k = 0; k < samples.size(); ++k)
            samples[k] = static_cast<int16_t>(100 + k);
        sound_ = OdHostSound_Create(channels, rate, frames, samples.data());
        EXPECT_NE(sound_, nullptr);
        return OdHostSound_Context(sound_);
    }

    OdHostSound* sound_ = nullptr;
};
