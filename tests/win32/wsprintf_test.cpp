// wsprintfA: each conversion with the flags, widths and precisions that the format allows.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

template <typename... Arguments>
std::string Format(const char* format, Arguments... arguments)
{
    char buffer[1100];
    int length = wsprintfA(buffer, format, arguments...);
    EXPECT_EQ(length, static_cast<int>(std::string(buffer).size()));
    return buffer;
}

TEST(Wsprintf, IntegerConversions)
{
    EXPECT_EQ(Format("%d", -15), "-15");
    EXPECT_EQ(Format("%i|%u", 42, 4000000000u), "42|4000000000");
    EXPECT_EQ(Format("%x %X %#x", 255, 255, 255), "ff FF 0xff");
    EXPECT_EQ(Format("%ld %lu", -7, 7u), "-7 7");
    EXPECT_EQ(Format("%d#%d oct.", 2, 5), "2#5 oct.");
    EXPECT_EQ(Format("%hd", 70000), "4464");
}

TEST(Wsprintf, WidthsFlagsAndPrecision)
{
    EXPECT_EQ(Format("[%5d]", 42), "[   42]");
    EXPECT_EQ(Format("[%-5d]", 42), "[42   ]");
    EXPECT_EQ(Format("[%05d]", -42), "[-0042]");
    EXPECT_EQ(Format("[%.3d]", 7), "[007]");
    EXPECT_EQ(Format("[%08X]", 0xBEEFu), "[0000BEEF]");
}

TEST(Wsprintf, TextAndCharacters)
{
    EXPECT_EQ(Format("%s dB", "-15.0"), "-15.0 dB");
    EXPECT_EQ(Format("[%.3s]", "Parametric"), "[Par]");
    EXPECT_EQ(Format("[%6s][%-6s]", "ab", "cd"), "[    ab][cd    ]");
    EXPECT_EQ(Format("%c%c", 'E', 'Q'), "EQ");
    EXPECT_EQ(Format("100%%"), "100%");
    EXPECT_EQ(Format("%s", static_cast<const char*>(nullptr)), "(null)");
}

TEST(Wsprintf, OutputStopsAt1023Characters)
{
    std::string longText(2000, 'a');
    char buffer[1100];
    EXPECT_EQ(wsprintfA(buffer, "%s", longText.c_str()), 1023);
    EXPECT_EQ(std::string(buffer), std::string(1023, 'a'));
}

}  // namespace
