// The stand-in host as the FIR engine meets it: reset scripts, a silent progress display
// prepared on the library's record, and sounds of random samples that remember how they began.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "host_scripts.h"
#include "abi/host_user.h"
#include "odl_host_script.h"
#include "odl_host_sound.h"
#include "odl_ui_script.h"
#include "glue/plugin_progress.h"

enum class CacheWindow { Whole, Partial, Absent };

class ApplyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetHostScripts();
        ProgressPrepare(nullptr, &gProgressRecord, 0, 0, 0);
    }

    void TearDown() override
    {
        ProgressUnprepare(&gProgressRecord);
        for (OdHostSound* sound : sounds_)
            OdHostSound_Destroy(sound);
        sounds_.clear();
    }

    // Samples over the whole 16-bit range, full scale included, reproducible from `seed`.
    EditContext* MakeRandomSound(int32_t channels, int32_t frames, unsigned seed = 1)
    {
        std::mt19937 generator(seed);
        std::uniform_int_distribution<int32_t> value(-32768, 32767);
        std::vector<int16_t> samples(static_cast<size_t>(channels) * frames);
        for (int16_t& s : samples)
            s = static_cast<int16_t>(value(generator));
        if (samples.size() > 2) {
            samples[0] = 32767;
            samples[samples.size() / 2] = -32768;
        }
        return MakeSound(channels, samples);
    }

    EditContext* MakeSound(int32_t channels, const std::vector<int16_t>& samples)
    {
        const int32_t frames = static_cast<int32_t>(samples.size()) / channels;
        sound_ = OdHostSound_Create(channels, 44100, frames, samples.data());
        EXPECT_NE(sound_, nullptr);
        sounds_.push_back(sound_);
        original_ = samples;
        return OdHostSound_Context(sound_);
    }

    // Whole: every sample from the cache. Partial: the middle third of the selection, starting
    // at a second-channel sample in stereo, so the window ends fall inside frames. Absent: every
    // sample through the host calls.
    void PlaceCache(CacheWindow window)
    {
        EditContext* ctx = OdHostSound_Context(sound_);
        if (window == CacheWindow::Whole) {
            OdHostSound_CacheWholeSound(sound_);
        } else if (window == CacheWindow::Absent) {
            OdHostSound_CacheOff(sound_);
        } else {
            const int32_t length = ctx->selEnd - ctx->selStart + 1;
            const int32_t first = ctx->selStart + length / 3;
            const int32_t last = ctx->selStart + 2 * length / 3;
            const bool stereo = ctx->channelCount != 1;
            const int32_t firstByte = stereo ? 4 * first + 2 : 2 * first;
            const int32_t lastByte = stereo ? 4 * last : 2 * last;
            ASSERT_EQ(OdHostSound_SetCacheWindow(sound_, firstByte, lastByte), 0);
        }
    }

    int32_t Original(int32_t frame, int32_t channel) const
    {
        const int32_t channels = OdHostSound_Channels(sound_);
        return original_[static_cast<size_t>(frame) * channels + channel];
    }

    int32_t Now(int32_t frame, int32_t channel) const { return OdHostSound_GetSample(sound_, frame, channel); }

    // The selected frames of one channel as they were before the run.
    std::vector<int16_t> OriginalSelection(int32_t channel) const
    {
        const EditContext* ctx = OdHostSound_Context(sound_);
        std::vector<int16_t> x;
        for (int32_t f = ctx->selStart; f <= ctx->selEnd; ++f)
            x.push_back(static_cast<int16_t>(Original(f, channel)));
        return x;
    }

    bool Unchanged() const
    {
        const int16_t* now = OdHostSound_Data(sound_);
        return std::equal(original_.begin(), original_.end(), now);
    }

    OdHostSound* sound_ = nullptr;
    std::vector<int16_t> original_;

private:
    std::vector<OdHostSound*> sounds_;
};
