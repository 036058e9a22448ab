// Numbers written for display and read back from what the user typed.
#include <limits.h>
#include <stdio.h>
#include <string.h>

#include <string>

#include "kernel_fixture.h"

namespace {

using NumberTextTest = KernelTest;

std::string Pretty(const char* format, long long value)
{
    char text[40];
    snprintf(text, sizeof text, format, value);
    PrettyNumber(text);
    return text;
}

TEST_F(NumberTextTest, UnsignedValuesSurviveTheRoundTrip)
{
    struct Case {
        uint32_t value;
        const char* shown;
    };
    const Case cases[] = {{0, "0"},
                          {7, "7"},
                          {999, "999"},
                          {1000, "1,000"},
                          {22050, "22,050"},
                          {100000, "100,000"},
                          {1000000, "1,000,000"},
                          {4294967295u, "4,294,967,295"}};
    for (const Case& c : cases) {
        const std::string shown = Pretty("%u", c.value);
        EXPECT_EQ(shown, c.shown);
        uint32_t back = 12345;
        EXPECT_EQ(myatow(shown.c_str(), &back), 0) << shown;
        EXPECT_EQ(back, c.value) << shown;
    }
}

TEST_F(NumberTextTest, SignedValuesSurviveTheRoundTrip)
{
    struct Case {
        int32_t value;
        const char* shown;
    };
    const Case cases[] = {
        {INT_MIN, "-2,147,483,648"}, {-1234567, "-1,234,567"},  {-1000, "-1,000"}, {-999, "-999"}, {-1, "-1"}, {0, "0"},
        {22050, "22,050"},           {INT_MAX, "2,147,483,647"}};
    for (const Case& c : cases) {
        const std::string shown = Pretty("%d", c.value);
        EXPECT_EQ(shown, c.shown);
        int32_t back = 12345;
        EXPECT_EQ(myatoi(shown.c_str(), &back), 0) << shown;
        EXPECT_EQ(back, c.value) << shown;
    }
}

TEST_F(NumberTextTest, PlainDigitsBlanksAndSignsAreAccepted)
{
    uint32_t w = 0;
    EXPECT_EQ(myatow("12345", &w), 0);
    EXPECT_EQ(w, 12345u);
    EXPECT_EQ(myatow("  1,000\t ", &w), 0);
    EXPECT_EQ(w, 1000u);
    EXPECT_EQ(myatow("007", &w), 0);
    EXPECT_EQ(w, 7u);

    int32_t i = 0;
    EXPECT_EQ(myatoi("+42", &i), 0);
    EXPECT_EQ(i, 42);
    EXPECT_EQ(myatoi(" -0 ", &i), 0);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(myatoi("-2147483648", &i), 0);
    EXPECT_EQ(i, INT_MIN);
}

TEST_F(NumberTextTest, OtherTextIsRefusedAndNothingStored)
{
    const char* refused[] = {"",     "   ",  "abc",    "12a", "1.5",   "1,00", "10,00", "1,0000",  "1000,000",
                             ",100", "100,", "1,,000", "- 5", "1 000", "0x10", "1e3",   "\xd9\xa3"};
    for (const char* text : refused) {
        uint32_t w = 777;
        int32_t i = 777;
        EXPECT_EQ(myatow(text, &w), ODL_NUMBER_NOT_A_NUMBER) << '"' << text << '"';
        EXPECT_EQ(myatoi(text, &i), ODL_NUMBER_NOT_A_NUMBER) << '"' << text << '"';
        EXPECT_EQ(w, 777u);
        EXPECT_EQ(i, 777);
    }
}

TEST_F(NumberTextTest, SignsAreRefusedByTheUnsignedReader)
{
    uint32_t w = 777;
    EXPECT_NE(myatow("-1", &w), 0);
    EXPECT_NE(myatow("+1", &w), 0);
    EXPECT_NE(myatow("-0", &w), 0);
    EXPECT_EQ(w, 777u);
}

TEST_F(NumberTextTest, OverflowIsRefusedAndNothingStored)
{
    uint32_t w = 777;
    EXPECT_EQ(myatow("4294967296", &w), ODL_NUMBER_OUT_OF_RANGE);
    EXPECT_EQ(myatow("4,294,967,296", &w), ODL_NUMBER_OUT_OF_RANGE);
    EXPECT_EQ(myatow("99999999999999999999999", &w), ODL_NUMBER_OUT_OF_RANGE);
    EXPECT_EQ(w, 777u);

    int32_t i = 777;
    EXPECT_EQ(myatoi("2147483648", &i), ODL_NUMBER_OUT_OF_RANGE);
    EXPECT_EQ(myatoi("-2,147,483,649", &i), ODL_NUMBER_OUT_OF_RANGE);
    EXPECT_EQ(i, 777);
}

TEST_F(NumberTextTest, PrettyNumberLeavesOtherTextAlone)
{
    for (const char* text : {"", "abc", "1.5", "-", "12 dB", "1,000"}) {
        char buffer[40];
        strcpy(buffer, text);
        PrettyNumber(buffer);
        EXPECT_STREQ(buffer, text);
    }
}

TEST_F(NumberTextTest, GroupingFollowsTheLocale)
{
    ASSERT_EQ(OdScript_SetLocale(',', '.'), 0);
    EXPECT_EQ(Pretty("%u", 22050), "22.050");
    uint32_t w = 0;
    EXPECT_EQ(myatow("1.234.567", &w), 0);
    EXPECT_EQ(w, 1234567u);
    EXPECT_NE(myatow("22,050", &w), 0);

    ASSERT_EQ(OdScript_SetLocale('.', 0), 0);
    EXPECT_EQ(Pretty("%d", -1234567), "-1234567");
    EXPECT_NE(myatow("22,050", &w), 0);
    EXPECT_EQ(myatow("22050", &w), 0);
    EXPECT_EQ(w, 22050u);
}

TEST_F(NumberTextTest, SeparatorsThatWouldReadAsPartOfANumberAreRefused)
{
    for (char bad : {'5', '-', '+', '%', ' '}) {
        EXPECT_EQ(OdScript_SetLocale('.', bad), -1) << bad;
        EXPECT_EQ(OdScript_SetLocale(bad, ','), -1) << bad;
    }
    EXPECT_EQ(Pretty("%u", 1000), "1,000");
}

}  // namespace
