// Interface colours and fonts, and the background fill.
#include <gtest/gtest.h>

#include "memory_canvas.h"
#include "odl_ui_script.h"

namespace {

TEST(UiLookTest, CurveAndMarkerColoursDiffer)
{
    EXPECT_NE(OdGetUIColor(138), OdGetUIColor(141));
    EXPECT_EQ(OdGetUIColor(138), OdGetUIColor(138));
    for (COLORREF colour : {OdGetUIColor(138), OdGetUIColor(141)}) {
        EXPECT_NE(colour, RGB(255, 255, 255)) << "must show on a window background";
        EXPECT_NE(colour, RGB(0, 0, 0)) << "must differ from the black axis lines";
    }
}

TEST(UiLookTest, FontsAreKeptByTheHost)
{
    HFONT small = OdGetUIFont(100);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(OdGetUIFont(100), small) << "the same font on every call";
    EXPECT_NE(OdGetUIFont(7), nullptr);
}

// Reads back what PatBltBk painted, through a memory context of 8 x 8 pixels.
class PatBltBkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RECT all = {0, 0, 8, 8};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    bool Painted(int x, int y) { return GetPixel(dc, x, y) == RGB(0, 0, 255); }

    MemoryCanvas canvas{8, 8};
    HDC dc = canvas.Dc();
};

TEST_F(PatBltBkTest, FillsWithTheBackgroundColourAndExtendsUpwardsForNegativeHeights)
{
    SetBkColor(dc, RGB(0, 0, 255));
    ASSERT_TRUE(PatBltBk(dc, 2, 7, 1, -3));  // a bar rising from the bottom edge at y 7
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(Painted(2, y), y >= 4 && y <= 6) << y;
    EXPECT_FALSE(Painted(1, 5));
    EXPECT_FALSE(Painted(3, 5));

    ASSERT_TRUE(PatBltBk(dc, 5, 1, 2, 2));
    EXPECT_TRUE(Painted(5, 1));
    EXPECT_TRUE(Painted(6, 2));
    EXPECT_FALSE(Painted(7, 2));
    EXPECT_FALSE(Painted(5, 3));
}

}  // namespace
