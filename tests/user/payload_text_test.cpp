// Settings texts read and written with the payload formats of the three processes.
#include <gtest/gtest.h>

#include <string.h>

#include <vector>

#include "odl_ui_script.h"

namespace {

const char kParametricFormat[] = "%u, %u %u %u %u, %d %d %ld";
const char kGraphicFormat[] = "%d %d%d%d%d%d%d%d%d%d%d";
const char kSmallFormat[] = "%d %d %u";

std::vector<int32_t> Parse(const char* format, const char* text, size_t words, int32_t* status)
{
    std::vector<int32_t> payload(words, 77);
    *status = OdUi_ParsePayloadText(format, text, payload.data(), static_cast<int32_t>(words * 4));
    return payload;
}

TEST(PayloadTextTest, ReadsEachProcessFormat)
{
    int32_t status = -99;
    EXPECT_EQ(Parse(kParametricFormat, "2, 250 600 700 2000, -40 0 1", 8, &status),
              (std::vector<int32_t>{2, 250, 600, 700, 2000, -40, 0, 1}));
    EXPECT_EQ(status, 0);
    // Blanks are free around numbers and literals; a blank in the format may match none.
    EXPECT_EQ(Parse(kParametricFormat, "  2 ,250\t600 700 2000 ,-40 0 1 \n", 8, &status),
              (std::vector<int32_t>{2, 250, 600, 700, 2000, -40, 0, 1}));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Parse(kGraphicFormat, "2 -600 -600 -100 0 0 0 0 0 0 0", 11, &status),
              (std::vector<int32_t>{2, -600, -600, -100, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Parse("%d %x %i", "-2147483648 0xffffffff 0x10", 3, &status), (std::vector<int32_t>{INT32_MIN, -1, 16}));
    EXPECT_EQ(status, 0);
}

TEST(PayloadTextTest, RefusesTextThatDoesNotFitAndLeavesThePayload)
{
    const char* refused[] = {
        "1 2",             // too few numbers
        "1 2 3 4",         // too many
        "1 x 3",           // not a number
        "1 2 -3",          // a sign for an unsigned word
        "1 2 4294967296",  // beyond 32 bits
        "2147483648 0 0",  // beyond a signed word
        "",
        "1, 2 3",  // a literal the format does not have
    };
    for (const char* text : refused) {
        int32_t status = 0;
        EXPECT_EQ(Parse(kSmallFormat, text, 3, &status), (std::vector<int32_t>{77, 77, 77})) << text;
        EXPECT_LT(status, 0) << text;
    }
    int32_t status = 0;
    Parse(kParametricFormat, "2 250 600 700 2000 -40 0 1", 8, &status);
    EXPECT_LT(status, 0) << "the commas are part of the format";
    Parse("%d %d %d", "1 2 3", 2, &status);
    EXPECT_LT(status, 0) << "more words than the payload holds";
    Parse("%d %s", "1 x", 2, &status);
    EXPECT_LT(status, 0) << "only number conversions";
}

TEST(PayloadTextTest, WrittenTextReadsBack)
{
    const int32_t graphic[11] = {1, 0, 15, 60, 15, 0, 0, 0, -600, 0, 200};
    char text[200];
    ASSERT_GT(OdUi_FormatPayloadText(kGraphicFormat, graphic, sizeof graphic, text, sizeof text), 0);
    EXPECT_STREQ(text, "1 0 15 60 15 0 0 0 -600 0 200") << "adjacent conversions are kept apart";
    int32_t back[11] = {};
    ASSERT_EQ(OdUi_ParsePayloadText(kGraphicFormat, text, back, sizeof back), 0);
    EXPECT_EQ(memcmp(back, graphic, sizeof graphic), 0);

    const uint32_t parametric[8] = {3, 1200, 1400, 1600, 1800, static_cast<uint32_t>(-250), 0, 2};
    ASSERT_GT(OdUi_FormatPayloadText(kParametricFormat, parametric, sizeof parametric, text, sizeof text), 0);
    EXPECT_STREQ(text, "3, 1200 1400 1600 1800, -250 0 2");

    EXPECT_LT(OdUi_FormatPayloadText(kParametricFormat, parametric, sizeof parametric, text, 10), 0);
    EXPECT_LT(OdUi_FormatPayloadText(kParametricFormat, parametric, 28, text, sizeof text), 0)
        << "the format names more words than the payload has";
}

}  // namespace
