// The stand-in host for the Paragraphic process: a sound whose samples a filter visibly changes,
// the plug-in's module for its dialog template, and the filter run once over a whole selection
// as the reference a streamed run must reproduce.
#pragma once

#include <gtest/gtest.h>

#include <math.h>

#include <vector>

#include "heap_watch.h"
#include "host_fixture.h"
#include "loaded_plugin.h"
#include "paragraphic/biquad_design.h"
#include "paragraphic/biquad_kernel.h"
#include "paragraphic/paragraphic_presets.h"
#include "paragraphic/paragraphic_stream.h"
#include "paragraphic_sections.h"
#include "glue/plugin_module.h"
#include "glue/undo.h"

// Every band and both shelves in use, with a dry trace under the filtered sound.
inline ParagraphicSettings EverySectionOn()
{
    ParagraphicSettings s = ParagraphicDefaults();
    s.wetLevel = -20;
    s.dryLevel = -120;
    TurnEverySectionOn(s);
    return s;
}

class ParagraphicFixture : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        ASSERT_TRUE(plugin_.Loaded()) << plugin_.Error();
        PluginAttach(static_cast<HINSTANCE>(plugin_.Handle()));
        heapBefore_ = LiveHeapBlocks();
    }
    void TearDown() override
    {
        PluginDetach();
        HostFixture::TearDown();
    }

    // Two tones and a square step, loud enough that every section leaves its mark.
    EditContext* MakeMusic(int32_t channels, int32_t frames, uint32_t rate = 44100)
    {
        std::vector<int16_t> samples(static_cast<size_t>(channels * frames));
        for (int32_t i = 0; i < frames; ++i) {
            for (int32_t c = 0; c < channels; ++c) {
                const double t = i / static_cast<double>(rate);
                const double tone = 9000.0 * sin(2 * 3.14159265358979 * (220.0 + 3000.0 * c) * t) +
                                    6000.0 * sin(2 * 3.14159265358979 * 5200.0 * t);
                const double step = (i / 37) % 2 ? 5000.0 : -5000.0;
                samples[static_cast<size_t>(i * channels + c)] = static_cast<int16_t>(tone + step);
            }
        }
        sound_ = OdHostSound_Create(channels, rate, frames, samples.data());
        EXPECT_NE(sound_, nullptr);
        return OdHostSound_Context(sound_);
    }

    std::vector<int16_t> Samples() const
    {
        const int16_t* data = OdHostSound_Data(sound_);
        return std::vector<int16_t>(data, data + OdHostSound_Frames(sound_) * OdHostSound_Channels(sound_));
    }

    // `samples` with frames first .. first + count - 1 of the masked channels filtered in one
    // pass per channel, from freshly designed filters.
    static std::vector<int16_t> FilteredOnce(EditContext* ctx, const ParagraphicSettings& settings,
                                             std::vector<int16_t> samples, int32_t first, int32_t count, uint32_t mask)
    {
        const int32_t channels = static_cast<int32_t>(ctx->channelCount);
        ChannelFilter filter;
        DesignParagraphicFilter(ctx, &settings, &filter);
        OutputMix mix;
        mix.wet = pow(10.0, settings.wetLevel * 0.005);
        mix.dry = settings.dryLevel == -250 ? 0.0 : pow(10.0, settings.dryLevel * 0.005);
        for (int32_t c = 0; c < channels; ++c) {
            if (!(mask & (1u << c)))
                continue;
            ChannelFilter own = filter;
            FilterFrames(samples.data() + static_cast<size_t>(first) * channels + c, channels, &mix, own.bands,
                         &own.lowShelf, &own.highShelf, count);
        }
        return samples;
    }

    // Frames [from, to) of `actual` and `expected`, all channels, equal.
    static ::testing::AssertionResult SameFrames(const std::vector<int16_t>& actual,
                                                 const std::vector<int16_t>& expected, int32_t channels, int32_t from,
                                                 int32_t to)
    {
        for (int32_t i = from * channels; i < to * channels; ++i) {
            if (actual[static_cast<size_t>(i)] != expected[static_cast<size_t>(i)])
                return ::testing::AssertionFailure()
                       << "frame " << i / channels << " channel " << i % channels << ": "
                       << actual[static_cast<size_t>(i)] << " instead of " << expected[static_cast<size_t>(i)];
        }
        return ::testing::AssertionSuccess();
    }

    void ExpectNoLeaks()
    {
        EXPECT_EQ(OdScript_StreamsOpened(), OdScript_StreamsClosed());
        EXPECT_EQ(LiveHeapBlocks(), heapBefore_);
    }

    LoadedPlugin plugin_;
    uint64_t heapBefore_ = 0;
};
