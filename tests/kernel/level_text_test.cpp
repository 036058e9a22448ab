// Levels, format templates and channel masks as the dialogs and the stream loop use them.
#include <limits.h>
#include <stdio.h>

#include <string>

#include "kernel_fixture.h"

namespace {

using LevelTextTest = KernelTest;

std::string Level(int32_t tenths, int32_t style, int32_t withUnit, int32_t floor)
{
    char text[40];
    OdFormatdBPercent(text, tenths, style, withUnit, floor);
    return text;
}

std::string Template(const char* templ)
{
    char out[40];
    InternationalizeFmt(out, templ, '#', ',');
    return out;
}

TEST_F(LevelTextTest, LevelsReadLikeAGainControl)
{
    struct Case {
        int32_t tenths, style, withUnit, floor;
        const char* shown;
    };
    const Case cases[] = {
        {-150, 2, 1, 0, "-15.0 dB"},    {0, 2, 1, 0, "0.0 dB"},
        {35, 2, 1, 0, "+3.5 dB"},       {-5, 2, 1, 0, "-0.5 dB"},
        {-250, 2, 1, 0, "-25.0 dB"},    {-249, 2, 1, -250, "-24.9 dB"},
        {-250, 2, 1, -250, "-Inf. dB"}, {-400, 2, 1, -250, "-Inf. dB"},
        {-150, 2, 0, 0, "-15.0"},       {-250, 2, 0, -250, "-Inf."},
        {-250, 1, 1, 0, "-25 dB"},      {-15, 1, 1, 0, "-2 dB"},
        {4, 1, 1, 0, "0 dB"},           {INT_MIN, 2, 1, 0, "-214748364.8 dB"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Level(c.tenths, c.style, c.withUnit, c.floor), c.shown) << c.tenths << " floor " << c.floor;
}

TEST_F(LevelTextTest, LevelsUseTheUsersDecimalSeparator)
{
    ASSERT_EQ(OdScript_SetLocale(',', '.'), 0);
    EXPECT_EQ(Level(-150, 2, 1, 0), "-15,0 dB");
    ASSERT_EQ(OdScript_SetLocale(0, ','), 0);
    EXPECT_EQ(Level(-150, 2, 1, 0), "-15.0 dB");
}

TEST_F(LevelTextTest, TemplatesTakeTheUsersDecimalSeparator)
{
    EXPECT_EQ(Template("%d#%d oct."), "%d.%d oct.");
    EXPECT_EQ(Template("-%d#%d"), "-%d.%d");
    EXPECT_EQ(Template("%d Hz"), "%d Hz");
    ASSERT_EQ(OdScript_SetLocale(';', ','), 0);
    EXPECT_EQ(Template("#%d##"), ";%d;;");
}

TEST_F(LevelTextTest, ALocaleWithoutADecimalSeparatorGetsTheCallersFallback)
{
    ASSERT_EQ(OdScript_SetLocale(0, ','), 0);
    EXPECT_EQ(Template("%d#%d oct."), "%d,%d oct.");
}

TEST_F(LevelTextTest, TemplateOutputStillFormats)
{
    char format[40];
    char text[40];
    InternationalizeFmt(format, "-%d#%d", '#', ',');
    snprintf(text, sizeof text, format, 15 / 10, 15 % 10);
    EXPECT_STREQ(text, "-1.5");
}

TEST_F(LevelTextTest, ChannelSelectionBecomesAMask)
{
    EXPECT_EQ(OdChannelSelectToMask(0), 1u);
    EXPECT_EQ(OdChannelSelectToMask(1), 2u);
    EXPECT_EQ(OdChannelSelectToMask(2), 3u);
    EXPECT_EQ(OdChannelSelectToMask(3), 3u);
    EXPECT_EQ(OdChannelSelectToMask(0xFFFFFFFFu), 3u);
}

}  // namespace
