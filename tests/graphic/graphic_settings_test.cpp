// The Graphic settings core: normalisation, the band drops by sample rate, the conversion into a
// design request, the presets and the payload's text form as the host's store reads it.
#include <gtest/gtest.h>

#include <string.h>

#include "graphic/graphic_presets.h"
#include "graphic/graphic_request.h"
#include "odl_ui_script.h"
#include "abi/preset_dialog_request.h"

namespace {

TEST(NormaliseGraphic, ClampsAccuracyAndEveryBand)
{
    GraphicSettings s{5, {-700, 201, 200, -600, 0, 15, -5, 300, -601, 7}};
    EXPECT_EQ(NormaliseGraphic(&s), 1);
    const GraphicSettings expected{2, {-600, 200, 200, -600, 0, 15, -5, 200, -600, 7}};
    EXPECT_EQ(memcmp(&s, &expected, sizeof s), 0);
    s.accuracy = -1;
    NormaliseGraphic(&s);
    EXPECT_EQ(s.accuracy, 0);
}

TEST(GraphicRequest, BandsDropNearTheNyquistFrequency)
{
    struct Case {
        uint32_t rate;
        int bandsTakingPart;
    } cases[] = {{44100, 10}, {37800, 10}, {37799, 9}, {32000, 9}, {22050, 9},
                 {22049, 8},  {11025, 8},  {11024, 7}, {8000, 7}};
    for (const Case& c : cases) {
        FilterDesignSpec spec{};
        SignalFormat format{};
        BuildGraphicRequest(GraphicDefaults(), c.rate, 2, 2, &spec, &format);
        for (int set = 0; set < EQ_BAND_SETS; ++set) {
            for (int k = 0; k < GRAPHIC_BAND_COUNT; ++k) {
                EXPECT_EQ(spec.bands[set][k].enabled, k < c.bandsTakingPart ? 1 : 0)
                    << c.rate << " Hz, set " << set << ", band " << k;
                EXPECT_EQ(GraphicBandAvailable(k, c.rate), k < c.bandsTakingPart);
            }
        }
    }
}

TEST(GraphicRequest, GainsCentresAndTheCurveFields)
{
    GraphicSettings s = GraphicDefaults();
    s.accuracy = 2;
    s.bandLevel[0] = 15;
    s.bandLevel[1] = -5;
    s.bandLevel[9] = -600;
    FilterDesignSpec spec{};
    SignalFormat format{};
    BuildGraphicRequest(s, 48000, 1, 0, &spec, &format);
    EXPECT_EQ(spec.mainType, DESIGN_EQ_CURVE);
    EXPECT_EQ(spec.gridTable, 2);
    EXPECT_EQ(spec.accuracy, 2) << "the payload's accuracy, unchanged";
    EXPECT_EQ(spec.channelSelect, 0);
    EXPECT_EQ(format.mono, 1);
    EXPECT_EQ(format.sampleRate, 48000.0f);
    for (int set = 0; set < EQ_BAND_SETS; ++set) {
        EXPECT_DOUBLE_EQ(spec.bands[set][0].gainDb, 1.5);
        EXPECT_DOUBLE_EQ(spec.bands[set][1].gainDb, -0.5);
        EXPECT_DOUBLE_EQ(spec.bands[set][9].gainDb, -60.0);
        EXPECT_EQ(spec.bands[set][2].gainDb, 0.0) << "a flat band takes part all the same";
        EXPECT_EQ(spec.bands[set][2].enabled, 1);
        for (int k = 0; k < GRAPHIC_BAND_COUNT; ++k)
            EXPECT_EQ(spec.bands[set][k].frequency, static_cast<float>(31.25 * (1 << k)));
    }
    EXPECT_EQ(spec.f1, 0.0f) << "the parametric fields are not filled";
}

TEST(GraphicPresets, NamesAndFetching)
{
    const char* names[] = {nullptr,
                           "Cut low frequencies below 125 dB by -60 dB",
                           "Boost bass around 125 Hz by 6 dB",
                           "Boost high frequencies above 4 kHz by 6 dB",
                           "Boost mid-range around 1 kHz by 6 dB",
                           "Cut high frequencies above 4 kHz by 12 dB",
                           "Cut mid-range around 1 kHz by 6 dB"};
    for (int k = 0; k < GRAPHIC_PRESET_COUNT; ++k) {
        if (names[k])
            EXPECT_STREQ(kGraphicPresets[k].name, names[k]);
        else
            EXPECT_EQ(kGraphicPresets[k].name, nullptr);
    }
    GraphicSettings payload{};
    payload.accuracy = 9;
    char name[PRESET_NAME_CAPACITY];
    strcpy(name, "as it was");
    EXPECT_FALSE(FetchGraphicPreset(7, &payload, name, sizeof name));
    EXPECT_EQ(payload.accuracy, 9);
    EXPECT_TRUE(FetchGraphicPreset(0, &payload, name, sizeof name));
    EXPECT_STREQ(name, "as it was");
    EXPECT_EQ(memcmp(&payload, &GraphicDefaults(), sizeof payload), 0);
    EXPECT_TRUE(FetchGraphicPreset(5, &payload, name, sizeof name));
    EXPECT_STREQ(name, names[5]);
    EXPECT_EQ(payload.bandLevel[9], -120);
}

TEST(GraphicPayloadText, ReadsBackThroughTheHostsStore)
{
    char text[128];
    ASSERT_GT(OdUi_FormatPayloadText(GRAPHIC_PAYLOAD_FORMAT, &kGraphicPresets[2].settings, sizeof(GraphicSettings),
                                     text, sizeof text),
              0);
    EXPECT_STREQ(text, "2 0 15 60 15 0 0 0 0 0 0");
    GraphicSettings parsed{};
    ASSERT_EQ(OdUi_ParsePayloadText(GRAPHIC_PAYLOAD_FORMAT, text, &parsed, sizeof parsed), 0);
    EXPECT_EQ(memcmp(&parsed, &kGraphicPresets[2].settings, sizeof parsed), 0);
    EXPECT_LT(OdUi_ParsePayloadText(GRAPHIC_PAYLOAD_FORMAT, "1 0 0 0", &parsed, sizeof parsed), 0);
}

}  // namespace
