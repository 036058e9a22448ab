// The Parametric settings core: normalisation chains, the page's edge rules, the conversion into
// a design request, the presets and the payload's text form as the host's store reads it.
#include <gtest/gtest.h>

#include <string.h>

#include "odl_ui_script.h"
#include "parametric/parametric_edge_rules.h"
#include "parametric/parametric_presets.h"
#include "parametric/parametric_request.h"
#include "abi/preset_dialog_request.h"

namespace {

struct Edges {
    uint32_t f1, f2, f3, f4;
};

ParametricSettings WithEdges(uint32_t style, Edges e)
{
    ParametricSettings s = ParametricDefaults();
    s.style = style;
    s.f1 = e.f1;
    s.f2 = e.f2;
    s.f3 = e.f3;
    s.f4 = e.f4;
    return s;
}

void ExpectEdges(const ParametricSettings& s, Edges e, const std::string& what)
{
    EXPECT_EQ(s.f1, e.f1) << what;
    EXPECT_EQ(s.f2, e.f2) << what;
    EXPECT_EQ(s.f3, e.f3) << what;
    EXPECT_EQ(s.f4, e.f4) << what;
}

TEST(NormaliseParametric, EdgeChainsForEveryStyleAndRate)
{
    struct Case {
        const char* what;
        uint32_t rate, style;
        Edges in, out;
    } cases[] = {
        {"defaults at 44.1 kHz", 44100, PARAMETRIC_BAND_PASS, {250, 600, 700, 2000}, {250, 600, 700, 2000}},
        {"hiss preset at 8 kHz", 8000, PARAMETRIC_LOW_PASS, {4000, 6000, 6001, 6668}, {3700, 3999, 6001, 6668}},
        {"lifted lower bounds", 44100, PARAMETRIC_BAND_PASS, {0, 10, 20, 30}, {1, 15, 30, 45}},
        {"two edges leave f3, f4 lifted only", 44100, PARAMETRIC_HIGH_PASS, {0, 5, 3, 50000}, {1, 15, 30, 50000}},
        {"f1 kept below f2", 44100, PARAMETRIC_HIGH_PASS, {900, 800, 0, 0}, {799, 800, 30, 45}},
        {"two-edge f2 at the top", 44100, PARAMETRIC_LOW_PASS, {1000, 30000, 0, 0}, {1000, 22049, 30, 45}},
        {"each band edge kept below its upper neighbour",
         44100,
         PARAMETRIC_BAND_REJECT,
         {500, 400, 300, 200},
         {399, 299, 199, 200}},
        {"band caps lower each edge alone",
         8000,
         PARAMETRIC_BAND_PASS,
         {3800, 3900, 3950, 3990},
         {3700, 3800, 3900, 3990}},
        {"band f4 at the top", 8000, PARAMETRIC_BAND_REJECT, {100, 200, 300, 9000}, {100, 200, 300, 3999}},
    };
    for (const Case& c : cases) {
        ParametricSettings s = WithEdges(c.style, c.in);
        EXPECT_EQ(NormaliseParametric(c.rate, &s), 1);
        ExpectEdges(s, c.out, c.what);
    }
}

TEST(NormaliseParametric, ClampsStyleLevelsAndAccuracy)
{
    struct Case {
        uint32_t style;
        int32_t reject, gain, accuracy;
        uint32_t styleOut;
        int32_t rejectOut, gainOut, accuracyOut;
    } cases[] = {
        {7, 50, 300, -5, 3, 0, 200, 0},
        {3, -700, -700, 9, 3, -600, -600, 2},
        {0, -600, 200, 2, 0, -600, 200, 2},
    };
    for (const Case& c : cases) {
        ParametricSettings s = ParametricDefaults();
        s.style = c.style;
        s.reject = c.reject;
        s.gain = c.gain;
        s.accuracy = c.accuracy;
        NormaliseParametric(44100, &s);
        EXPECT_EQ(s.style, c.styleOut);
        EXPECT_EQ(s.reject, c.rejectOut);
        EXPECT_EQ(s.gain, c.gainOut);
        EXPECT_EQ(s.accuracy, c.accuracyOut);
    }
}

// The page's rules, applied in the order its show runs them (f1, f2, f3, f4).
ParametricSettings Shown(uint32_t rate, uint32_t style, Edges e)
{
    ParametricSettings s = WithEdges(style, e);
    for (int k = 1; k <= 4; ++k)
        KeepParametricEdgeApart(&s, k, rate >> 1);
    return s;
}

TEST(ParametricEdgeRules, NeighboursKeepATenToNineRatio)
{
    struct Case {
        const char* what;
        uint32_t rate, style;
        Edges in, out;
    } cases[] = {
        {"band-pass 1000/1050", 44100, PARAMETRIC_BAND_PASS, {1000, 1050, 2000, 3000}, {945, 1051, 2000, 3000}},
        {"f1 0 becomes 1", 44100, PARAMETRIC_BAND_PASS, {0, 600, 700, 2000}, {1, 600, 700, 2000}},
        {"f3 above f2, below 9/10 of f4",
         44100,
         PARAMETRIC_BAND_REJECT,
         {100, 600, 2000, 2000},
         {100, 600, 1800, 2001}},
        {"f4 at most 48000 at 192 kHz", 192000, PARAMETRIC_BAND_PASS, {250, 600, 700, 60000}, {250, 600, 700, 48000}},
        {"f4 at most n - 1 at 44.1 kHz", 44100, PARAMETRIC_BAND_PASS, {250, 600, 700, 60000}, {250, 600, 700, 22049}},
        // The rules hold for f3 and f4 whatever the style, so showing a two-edge style lifts them.
        {"two-edge f2 past n - 300 jumps to n - 1",
         44100,
         PARAMETRIC_LOW_PASS,
         {4000, 21900, 30, 45},
         {4000, 22049, 21950, 22049}},
        {"two-edge f2 at exactly n - 300 stays",
         44100,
         PARAMETRIC_LOW_PASS,
         {4000, 21750, 30, 45},
         {4000, 21750, 21751, 22049}},
        {"two-edge f2 at n - 299 jumps to n - 1",
         44100,
         PARAMETRIC_HIGH_PASS,
         {4000, 21751, 30, 45},
         {4000, 22049, 21950, 22049}},
        {"band f2 capped at n - 200",
         44100,
         PARAMETRIC_BAND_PASS,
         {250, 21900, 21990, 30000},
         {250, 21850, 21950, 22049}},
        {"f1 capped at n - 300", 8000, PARAMETRIC_HIGH_PASS, {3800, 8000, 30, 45}, {3700, 3999, 3900, 3999}},
    };
    for (const Case& c : cases)
        ExpectEdges(Shown(c.rate, c.style, c.in), c.out, c.what);
}

TEST(ParametricRequest, MapsStylesAccuracyAndLevels)
{
    struct Case {
        uint32_t style;
        int32_t accuracy;
        int32_t designStyle, divisor;
    } cases[] = {
        {PARAMETRIC_HIGH_PASS, 0, STYLE_HIGH_PASS, 15},
        {PARAMETRIC_LOW_PASS, 1, STYLE_LOW_PASS, 4},
        {PARAMETRIC_BAND_PASS, 2, STYLE_BAND_PASS, 1},
        {PARAMETRIC_BAND_REJECT, 7, STYLE_BAND_REJECT, 1},
    };
    for (const Case& c : cases) {
        ParametricSettings s = ParametricDefaults();
        s.style = c.style;
        s.accuracy = c.accuracy;
        s.reject = -155;
        s.gain = 35;
        FilterDesignSpec spec{};
        SignalFormat format{};
        BuildParametricRequest(s, 48000, 2, 1, &spec, &format);
        EXPECT_EQ(spec.style, c.designStyle) << "payload style " << c.style;
        EXPECT_EQ(spec.accuracy, c.divisor) << "payload accuracy " << c.accuracy;
        EXPECT_EQ(spec.mainType, DESIGN_PARAMETRIC);
        EXPECT_EQ(spec.channelSelect, 1);
        EXPECT_DOUBLE_EQ(spec.rejectDb, -15.5);
        EXPECT_DOUBLE_EQ(spec.totalGainDb, 3.5);
        // All four edges for every style.
        EXPECT_EQ(spec.f1, 250.0f);
        EXPECT_EQ(spec.f4, 2000.0f);
        EXPECT_EQ(format.mono, 0);
        EXPECT_EQ(format.sampleRate, 48000.0f);
        EXPECT_EQ(spec.bands[0][0].enabled, 0) << "the band table is not filled";
    }
}

TEST(ParametricRequest, EveryChannelCountButTwoIsMono)
{
    for (uint32_t channels : {1u, 2u, 3u}) {
        FilterDesignSpec spec{};
        SignalFormat format{};
        BuildParametricRequest(ParametricDefaults(), 22050, channels, 0, &spec, &format);
        EXPECT_EQ(format.mono, channels == 2 ? 0 : 1) << channels << " channels";
    }
}

TEST(ParametricPresets, EveryRowValueByValue)
{
    const ParametricSettings rows[PARAMETRIC_PRESET_COUNT] = {
        {2, 250, 600, 700, 2000, -40, 0, 1},     {0, 100, 200, 301, 335, -150, 0, 2},
        {1, 4000, 6000, 6001, 6668, -300, 0, 2}, {2, 250, 600, 700, 2000, -250, 0, 1},
        {3, 1200, 1400, 1600, 1800, -250, 0, 2},
    };
    for (int k = 0; k < PARAMETRIC_PRESET_COUNT; ++k) {
        const ParametricSettings& s = kParametricPresets[k].settings;
        const ParametricSettings& row = rows[k];
        EXPECT_EQ(s.style, row.style) << "row " << k;
        EXPECT_EQ(s.f1, row.f1) << "row " << k;
        EXPECT_EQ(s.f2, row.f2) << "row " << k;
        EXPECT_EQ(s.f3, row.f3) << "row " << k;
        EXPECT_EQ(s.f4, row.f4) << "row " << k;
        EXPECT_EQ(s.reject, row.reject) << "row " << k;
        EXPECT_EQ(s.gain, row.gain) << "row " << k;
        EXPECT_EQ(s.accuracy, row.accuracy) << "row " << k;
    }
}

TEST(ParametricPresets, NamesAndFetching)
{
    const char* names[] = {nullptr, "200 Hz high-pass", "Hiss removal (cut frequencies above 6 kHz by 40 dB)",
                           "Phone line effect", "Remove frequencies around 1500 Hz by 25 dB"};
    for (int k = 0; k < PARAMETRIC_PRESET_COUNT; ++k) {
        if (names[k])
            EXPECT_STREQ(kParametricPresets[k].name, names[k]);
        else
            EXPECT_EQ(kParametricPresets[k].name, nullptr);
    }
    EXPECT_EQ(kParametricPresets[2].settings.reject, -300) << "30 dB, whatever the name says";

    ParametricSettings payload{};
    payload.f1 = 12345;
    char name[PRESET_NAME_CAPACITY];
    strcpy(name, "as it was");
    EXPECT_FALSE(FetchParametricPreset(5, &payload, name, sizeof name));
    EXPECT_FALSE(FetchParametricPreset(-1, &payload, name, sizeof name));
    EXPECT_EQ(payload.f1, 12345u);
    EXPECT_TRUE(FetchParametricPreset(0, &payload, name, sizeof name));
    EXPECT_STREQ(name, "as it was") << "the defaults have no name";
    EXPECT_EQ(memcmp(&payload, &ParametricDefaults(), sizeof payload), 0);
    EXPECT_TRUE(FetchParametricPreset(4, &payload, name, sizeof name));
    EXPECT_STREQ(name, names[4]);
    EXPECT_EQ(payload.style, static_cast<uint32_t>(PARAMETRIC_BAND_REJECT));
}

TEST(ParametricPayloadText, ReadsBackThroughTheHostsStore)
{
    char text[128];
    ASSERT_GT(OdUi_FormatPayloadText(PARAMETRIC_PAYLOAD_FORMAT, &ParametricDefaults(), sizeof(ParametricSettings), text,
                                     sizeof text),
              0);
    EXPECT_STREQ(text, "2, 250 600 700 2000, -40 0 1");

    ParametricSettings parsed{};
    ASSERT_EQ(
        OdUi_ParsePayloadText(PARAMETRIC_PAYLOAD_FORMAT, "3, 1200 1400 1600 1800, -250 -15 2", &parsed, sizeof parsed),
        0);
    EXPECT_EQ(parsed.style, 3u);
    EXPECT_EQ(parsed.f4, 1800u);
    EXPECT_EQ(parsed.gain, -15);
    EXPECT_EQ(parsed.accuracy, 2);
}

}  // namespace
