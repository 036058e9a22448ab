// Settings payload: normalisation, the preset table and the text form.
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "paragraphic/paragraphic_presets.h"
#include "paragraphic/paragraphic_settings.h"
#include "paragraphic/paragraphic_text.h"

namespace {

bool SameSettings(const ParagraphicSettings& a, const ParagraphicSettings& b)
{
    return memcmp(&a, &b, sizeof a) == 0;
}

std::string TextOf(const ParagraphicSettings& settings)
{
    char text[PARAGRAPHIC_TEXT_CAPACITY];
    FormatParagraphicText(settings, text, sizeof text);
    return text;
}

ParagraphicSettings Normalised(ParagraphicSettings settings)
{
    EXPECT_EQ(NormaliseParagraphic(nullptr, &settings), 1);
    return settings;
}

TEST(ParagraphicNormalise, ClampsEachRangedFieldToItsOwnBounds)
{
    ParagraphicSettings s = ParagraphicDefaults();
    s.bandFrequency[0] = 10;
    s.bandFrequency[1] = 16000;
    s.lowShelfFrequency = 16000;
    s.highShelfFrequency = 16000;
    s.bandWidth[2] = 0;
    s.bandWidth[3] = 40;
    s.wetLevel = 300;
    const ParagraphicSettings n = Normalised(s);
    EXPECT_EQ(n.bandFrequency[0], 20);
    EXPECT_EQ(n.bandFrequency[1], 15000);
    EXPECT_EQ(n.lowShelfFrequency, 15000);
    EXPECT_EQ(n.highShelfFrequency, 16000);  // the high shelf goes up to 20000
    EXPECT_EQ(n.bandWidth[2], 3);
    EXPECT_EQ(n.bandWidth[3], 25);
    EXPECT_EQ(n.wetLevel, 250);
}

TEST(ParagraphicNormalise, LeavesDryLevelAndFlagsAsTheyAre)
{
    ParagraphicSettings s = ParagraphicDefaults();
    s.dryLevel = -300;
    s.lowShelfOn = 7;
    s.highShelfOn = -2;
    const ParagraphicSettings n = Normalised(s);
    EXPECT_EQ(n.dryLevel, -300);
    EXPECT_EQ(n.lowShelfOn, 7);
    EXPECT_EQ(n.highShelfOn, -2);
}

TEST(ParagraphicNormalise, BringsARecordWithEveryFieldOutOfRangeIntoRange)
{
    ParagraphicSettings low, high;
    int32_t* lowWords = reinterpret_cast<int32_t*>(&low);
    int32_t* highWords = reinterpret_cast<int32_t*>(&high);
    for (int i = 0; i < 20; ++i) {
        lowWords[i] = INT32_MIN;
        highWords[i] = INT32_MAX;
    }
    const ParagraphicSettings nLow = Normalised(low), nHigh = Normalised(high);
    EXPECT_EQ(nLow.wetLevel, -250);
    EXPECT_EQ(nHigh.wetLevel, 250);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(nLow.bandGain[k], -250);
        EXPECT_EQ(nHigh.bandGain[k], 250);
        EXPECT_EQ(nLow.bandFrequency[k], 20);
        EXPECT_EQ(nHigh.bandFrequency[k], 15000);
        EXPECT_EQ(nLow.bandWidth[k], 3);
        EXPECT_EQ(nHigh.bandWidth[k], 25);
    }
    EXPECT_EQ(nLow.lowShelfFrequency, 20);
    EXPECT_EQ(nHigh.lowShelfFrequency, 15000);
    EXPECT_EQ(nLow.highShelfFrequency, 20);
    EXPECT_EQ(nHigh.highShelfFrequency, 20000);
    EXPECT_EQ(nLow.lowShelfGain, -250);
    EXPECT_EQ(nHigh.highShelfGain, 250);
    EXPECT_EQ(nLow.dryLevel, INT32_MIN);
    EXPECT_EQ(nHigh.lowShelfOn, INT32_MAX);
}

TEST(ParagraphicPresets, LookupCoversRowsZeroToTwentySixOnly)
{
    EXPECT_EQ(ParagraphicPresetAt(-1), nullptr);
    EXPECT_EQ(ParagraphicPresetAt(27), nullptr);
    const ParagraphicPreset* first = ParagraphicPresetAt(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, nullptr);
    EXPECT_TRUE(SameSettings(first->settings, ParagraphicDefaults()));
    ASSERT_NE(ParagraphicPresetAt(26), nullptr);
    EXPECT_STREQ(ParagraphicPresetAt(26)->name, "*ASF MPEG L3 24kbit/s");
}

TEST(ParagraphicPresets, ResetRepeatsTheDefaultsAndEveryRowIsAlreadyNormal)
{
    EXPECT_STREQ(ParagraphicPresetAt(1)->name, "Reset");
    EXPECT_TRUE(SameSettings(ParagraphicPresetAt(1)->settings, ParagraphicDefaults()));
    for (int32_t row = 0; row < PARAGRAPHIC_PRESET_COUNT; ++row)
        EXPECT_TRUE(SameSettings(Normalised(ParagraphicPresetAt(row)->settings), ParagraphicPresetAt(row)->settings))
            << "row " << row;
}

TEST(ParagraphicPresets, EveryNamedRowIsFoundByItsExactName)
{
    for (int32_t row = 1; row < PARAGRAPHIC_PRESET_COUNT; ++row)
        EXPECT_EQ(FindParagraphicPreset(ParagraphicPresetAt(row)->name), row) << ParagraphicPresetAt(row)->name;
    EXPECT_EQ(FindParagraphicPreset("reset"), -1);
    EXPECT_EQ(FindParagraphicPreset("Anti-DTMF talkoff "), -1);
    EXPECT_EQ(FindParagraphicPreset(""), -1);
}

TEST(ParagraphicPresets, EveryRowCarriesItsNameAndSettingsInRecordOrder)
{
    struct Row {
        const char* name;
        const char* values;
    } rows[PARAGRAPHIC_PRESET_COUNT] = {
        {nullptr, "0 -250 0 0 0 0 100 300 1000 5000 10 10 10 10 0 300 0 0 5000 0"},
        {"Reset", "0 -250 0 0 0 0 100 300 1000 5000 10 10 10 10 0 300 0 0 5000 0"},
        {"Boost frequencies above 7 kHz", "0 -250 0 0 0 0 100 300 1000 5000 10 10 10 10 0 300 1 1 7000 30"},
        {"Remove low rumble below 80 Hz", "0 -250 0 0 0 0 100 300 1000 5000 10 10 10 10 1 80 -250 0 5000 0"},
        {"Fletcher-Munson curve (low volume compensation)",
         "0 -250 0 0 -120 0 100 6495 4000 5000 10 10 10 10 1 200 60 1 8000 60"},
        {"Anti-DTMF talkoff", "0 -250 -250 -250 -250 -250 1209 1336 1477 1633 3 3 3 3 0 300 0 0 5000 0"},
        {"Boost bass frequencies below 250 Hz by 4 dB",
         "0 -250 0 0 0 0 100 300 1000 5000 10 10 10 10 1 250 40 0 5000 0"},
        {"15 dB notch centered at 1000 Hz", "0 -250 0 0 -150 0 100 300 1000 5000 10 10 10 10 0 300 0 0 5000 0"},
        {"60 Hz hum notch using four stacked filters",
         "0 -250 -250 -250 -250 -250 60 60 60 60 3 3 3 3 0 300 0 0 5000 0"},
        {"Add air (3 dB peak at 15 kHz)", "0 -250 0 0 0 30 100 300 1000 15000 10 10 10 7 0 300 0 0 20 0"},
        {"Add air (boost above 16k by 6 dB)", "0 -250 0 0 0 0 100 300 1000 5000 10 10 10 10 0 300 0 1 16000 60"},
        {"Hiss cut (cut above 8 kHz by 6 dB)", "0 -250 0 0 0 0 100 300 1000 5000 10 10 10 10 0 300 0 1 8000 -60"},
        {"Remove very low and inaudible frequencies below 20 Hz",
         "0 -250 0 0 0 0 100 300 1000 5000 10 10 10 10 1 20 -250 0 5000 0"},
        {"*ASF ACELP 8.5", "-15 -250 0 0 34 40 260 630 2200 3400 4 7 18 14 1 100 -250 1 4000 -250"},
        {"*ASF ACELP 6.5", "-15 -250 0 0 37 35 260 1000 2200 3400 4 11 25 13 1 100 -250 1 4000 -250"},
        {"*ASF Vox AC06", "-10 -250 36 0 0 48 1000 500 2200 3300 9 21 12 22 1 150 -250 1 4000 -250"},
        {"*ASF Vox AC08", "-10 -250 0 0 14 40 1000 630 2200 3400 5 10 12 14 1 125 -250 1 4500 -250"},
        {"*ASF Vox AC10", "-10 -250 0 0 0 -18 1000 630 2200 4800 5 10 12 16 1 100 -250 1 5500 -250"},
        {"*ASF Vox AC16", "-10 -250 0 0 -13 -28 1000 630 3000 6791 5 10 14 25 1 100 -250 1 8000 -250"},
        {"*ASF Vox AC24", "-10 -250 0 0 -48 0 100 300 5000 8700 10 10 13 21 1 100 -250 1 10000 -250"},
        {"*ASF Vox AC32", "-20 -250 0 0 -48 -25 100 300 5000 8700 10 10 10 20 1 80 -250 1 15000 -250"},
        {"*ASF Vox AC40", "-20 -250 0 0 -32 0 100 300 5000 8700 10 10 7 20 1 80 -250 1 15000 -250"},
        {"*ASF MPEG L3 8kbit/s", "-10 -250 26 -27 27 38 1000 225 2500 4709 6 25 25 19 1 175 -250 1 5500 -250"},
        {"*ASF MPEG L3 16kbit/s", "-15 -250 0 0 23 -30 100 1000 3600 5000 10 10 18 8 1 100 -250 1 5500 -250"},
        {"*ASF MPEG L3 18kbit/s", "-15 -250 0 0 23 -20 100 1000 3600 5000 10 10 22 9 1 100 -250 1 5500 -250"},
        {"*ASF MPEG L3 20kbit/s", "-15 -250 0 0 18 -22 100 1000 3600 5000 10 10 22 9 1 85 -250 1 5500 -250"},
        {"*ASF MPEG L3 24kbit/s", "-15 -250 0 -28 -26 -45 100 1000 9000 5000 10 5 22 8 1 85 -250 1 11025 -250"},
    };
    for (int32_t row = 0; row < PARAGRAPHIC_PRESET_COUNT; ++row) {
        const ParagraphicPreset* preset = ParagraphicPresetAt(row);
        ASSERT_NE(preset, nullptr) << "row " << row;
        EXPECT_EQ(TextOf(preset->settings), rows[row].values) << "row " << row;
        if (rows[row].name) {
            EXPECT_STREQ(preset->name, rows[row].name) << "row " << row;
        } else {
            EXPECT_EQ(preset->name, nullptr) << "row " << row;
        }
    }
}

TEST(ParagraphicText, DefaultsAreTwentyNumbersWithSingleBlanks)
{
    EXPECT_EQ(TextOf(ParagraphicDefaults()), "0 -250 0 0 0 0 100 300 1000 5000 10 10 10 10 0 300 0 0 5000 0");
}

TEST(ParagraphicText, EveryPresetSurvivesTheTextForm)
{
    for (int32_t row = 0; row < PARAGRAPHIC_PRESET_COUNT; ++row) {
        ParagraphicSettings back{};
        ASSERT_EQ(ParseParagraphicText(TextOf(ParagraphicPresetAt(row)->settings).c_str(), &back),
                  ParagraphicTextResult::Ok);
        EXPECT_TRUE(SameSettings(back, ParagraphicPresetAt(row)->settings)) << "row " << row;
    }
}

TEST(ParagraphicText, ExtremeValuesAndLooseBlanksParse)
{
    ParagraphicSettings s{};
    ASSERT_EQ(ParseParagraphicText("  -2147483648 2147483647 +3 0 0 0 1 2 3 4 5 6 7 8 9\t10 11 12 13 14\n", &s),
              ParagraphicTextResult::Ok);
    EXPECT_EQ(s.wetLevel, INT32_MIN);
    EXPECT_EQ(s.dryLevel, INT32_MAX);
    EXPECT_EQ(s.bandGain[0], 3);
    EXPECT_EQ(s.highShelfGain, 14);
}

TEST(ParagraphicText, RejectsBadTextsAndLeavesTheSettingsAlone)
{
    const struct {
        const char* text;
        ParagraphicTextResult result;
    } cases[] = {
        {"", ParagraphicTextResult::TooFew},
        {"0 -250 0 0 0 0 100 300 1000 5000 10 10 10 10 0 300 0 0 5000", ParagraphicTextResult::TooFew},
        {"0 -250 0 0 0 0 100 300 1000 5000 10 10 10 10 0 300 0 0 5000 0 1", ParagraphicTextResult::TooMany},
        {"0 -250 0 0 0 0 100 300 1000 5000 10 10 10 10 0 300 0 0 5000 0 x", ParagraphicTextResult::NotANumber},
        {"0 -250 0 0 0 0 100 300 1000 5000 10 10 10 10 0 300 0 0 50x0 0", ParagraphicTextResult::NotANumber},
        {"0 -250 0 0 0 0 100 300 1000 5000 10 10 10 10 0 300 0 0 5000 0.5", ParagraphicTextResult::NotANumber},
        {"0,-250,0,0,0,0,100,300,1000,5000,10,10,10,10,0,300,0,0,5000,0", ParagraphicTextResult::NotANumber},
        {"- 250 0 0 0 0 100 300 1000 5000 10 10 10 10 0 300 0 0 5000 0 0", ParagraphicTextResult::NotANumber},
        {"2147483648 -250 0 0 0 0 100 300 1000 5000 10 10 10 10 0 300 0 0 5000 0", ParagraphicTextResult::OutOfRange},
        {"0 -2147483649 0 0 0 0 100 300 1000 5000 10 10 10 10 0 300 0 0 5000 0", ParagraphicTextResult::OutOfRange},
    };
    for (const auto& c : cases) {
        ParagraphicSettings s = ParagraphicPresetAt(13)->settings;
        EXPECT_EQ(ParseParagraphicText(c.text, &s), c.result) << c.text;
        EXPECT_TRUE(SameSettings(s, ParagraphicPresetAt(13)->settings)) << c.text;
    }
}

}  // namespace
