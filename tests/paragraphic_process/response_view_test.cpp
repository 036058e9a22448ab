// The response sketch: its scales, the three shapes it adds, and what a paint leaves on the
// view's pixels, on the page built from template 8.
#include <functional>
#include <vector>

#include "memory_canvas.h"
#include "paragraphic/paragraphic_process.h"
#include "paragraphic/response_view.h"
#include "paragraphic_fixture.h"

namespace {

TEST(ResponseScales, PositionsRunAHundredPerOctaveFrom20Hz)
{
    struct Case {
        int32_t hertz, position;
    } cases[] = {{20, 0},      {40, 99},     {80, 199}, {100, 232}, {1000, 564}, {15000, 955},
                 {20000, 996}, {20480, 999}, {10, -99}, {0, 0},     {-5, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(FrequencyToPosition(c.hertz), c.position) << c.hertz << " Hz";
    EXPECT_EQ(GainToUnits(250), 2048);
    EXPECT_EQ(GainToUnits(-60), -491);
    EXPECT_EQ(GainToUnits(1), 8);
}

TEST(ResponseScales, TheRaisedCosineRisesFromZeroToJustBelowItsAmplitude)
{
    std::vector<int32_t> table(1000);
    FillRaisedCosine(table.data(), 1000, 2048);
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[14], 0);
    EXPECT_EQ(table[15], 1);
    EXPECT_EQ(table[500], 1024);
    EXPECT_EQ(table[999], 2047);
    for (size_t i = 1; i < table.size(); ++i)
        ASSERT_LE(table[i - 1], table[i]) << i;
}

// A curve of 1001 positions between guard values that nothing may touch.
class ResponseShapes : public testing::Test {
protected:
    void SetUp() override
    {
        FillRaisedCosine(table_.data(), 1000, 2048);
        gRaisedCosineTable = table_.data();
        buffer_.assign(1001 + 2 * kGuard, kGuardValue);
        for (int32_t i = 0; i < 1001; ++i)
            Curve()[i] = 0;
    }
    void TearDown() override
    {
        gRaisedCosineTable = nullptr;
        for (int32_t i = 0; i < kGuard; ++i) {
            EXPECT_EQ(buffer_[static_cast<size_t>(i)], kGuardValue) << "written below position 0";
            EXPECT_EQ(buffer_[buffer_.size() - 1 - static_cast<size_t>(i)], kGuardValue) << "written past 1000";
        }
    }
    int32_t* Curve() { return buffer_.data() + kGuard; }
    // Positions holding a non-zero value.
    std::pair<int32_t, int32_t> Extent()
    {
        int32_t low = -1, high = -1;
        for (int32_t i = 0; i < 1001; ++i) {
            if (Curve()[i] != 0) {
                if (low < 0)
                    low = i;
                high = i;
            }
        }
        return {low, high};
    }

    static constexpr int32_t kGuard = 3000;
    static constexpr int32_t kGuardValue = 0x5A5A5A5A;
    std::vector<int32_t> table_ = std::vector<int32_t>(1000);
    std::vector<int32_t> buffer_;
};

TEST_F(ResponseShapes, ABandIsABumpOfItsWidthPeakingAtItsCentre)
{
    AddBandBump(Curve(), 1001, 1000, 250, 10);
    EXPECT_EQ(Curve()[564], 2047);
    // The bump spans 514 to 614, whose ends are the table's zero.
    EXPECT_EQ(Extent(), std::make_pair(515, 613));
    EXPECT_EQ(Curve()[539], Curve()[589]);
    EXPECT_EQ(Curve()[539], 250 * table_[500] / 250);

    ResponseShapes::SetUp();
    AddBandBump(Curve(), 1001, 60, -250, 3);
    EXPECT_EQ(Curve()[158], -2047);
    EXPECT_GE(Extent().first, 143);
    EXPECT_LE(Extent().second, 173);
    EXPECT_LT(Curve()[144], 0);
    EXPECT_LT(Curve()[172], 0);
}

TEST_F(ResponseShapes, BumpsAtTheEdgesLoseWhatFallsOutside)
{
    AddBandBump(Curve(), 1001, 21, 250, 25);     // half its width lies below 20 Hz
    AddBandBump(Curve(), 1001, 20000, 250, 25);  // most of it above 20480 Hz
    AddBandBump(Curve(), 1001, 5, 250, 10);      // typed before normalisation: wholly below
    AddBandBump(Curve(), 1001, 90000, -250, 10);
    EXPECT_EQ(Curve()[0], 0) << "position 0 takes nothing from a bump's rising side";
    EXPECT_EQ(Curve()[996], 2047);
    EXPECT_GT(Curve()[1000], 0);
}

TEST_F(ResponseShapes, AShelfIsARampFromItsCornerThatLevelsOff)
{
    AddHighShelfRamp(Curve(), 1001, 8000, -60);
    EXPECT_EQ(Extent(), std::make_pair(865, 1000));
    EXPECT_EQ(Curve()[864], 0);
    EXPECT_EQ(Curve()[865], -14);
    EXPECT_EQ(Curve()[899], -490);
    for (int32_t i = 900; i <= 1000; ++i)
        ASSERT_EQ(Curve()[i], -504) << i;

    ResponseShapes::SetUp();
    AddLowShelfRamp(Curve(), 1001, 80, -250);  // minus infinity: no plateau inside the view
    for (int32_t k = 0; k <= 199; ++k)
        ASSERT_EQ(Curve()[199 - k], -14 * k) << 199 - k;
    EXPECT_EQ(Extent(), std::make_pair(0, 198));

    ResponseShapes::SetUp();
    AddLowShelfRamp(Curve(), 1001, 300, 0);
    AddHighShelfRamp(Curve(), 1001, 300, 0);
    EXPECT_EQ(Extent(), std::make_pair(-1, -1)) << "a gain of 0 ramps nowhere";
}

TEST_F(ResponseShapes, ShelvesWithCornersOffTheAxisGrowOutsideIt)
{
    // From 28000 Hz (position 1045) the low shelf of +2 dB has reached its plateau of 168 units
    // (limit 163) before it enters the view.
    ASSERT_EQ(FrequencyToPosition(28000), 1045);
    AddLowShelfRamp(Curve(), 1001, 28000, 20);
    EXPECT_EQ(Curve()[1000], 168);
    EXPECT_EQ(Curve()[0], 168);

    ResponseShapes::SetUp();
    AddHighShelfRamp(Curve(), 1001, 10, 250);  // corner at -99: 99 steps taken outside
    EXPECT_EQ(Curve()[0], 1386);
    EXPECT_EQ(Curve()[1], 1400);

    ResponseShapes::SetUp();
    AddLowShelfRamp(Curve(), 1001, 10, 250);      // a corner below the axis: no low shelf
    AddHighShelfRamp(Curve(), 1001, 90000, 250);  // a corner above it: no high shelf
    EXPECT_EQ(Extent(), std::make_pair(-1, -1));
}

TEST_F(ResponseShapes, TheCurveAddsBandsThatAreOnAndShelvesThatAreEnabled)
{
    ParagraphicSettings s = ParagraphicDefaults();
    s.bandGain[1] = 100;
    s.bandFrequency[1] = 1000;
    s.highShelfOn = 1;
    s.highShelfFrequency = 8000;
    s.highShelfGain = -60;
    s.lowShelfOn = 0;  // a gain without its switch draws nothing
    s.lowShelfGain = 250;
    std::vector<int32_t> built(1001, 77);
    BuildResponseCurve(&s, built.data(), 1000);

    AddBandBump(Curve(), 1001, 1000, 100, 10);
    AddHighShelfRamp(Curve(), 1001, 8000, -60);
    EXPECT_EQ(built, std::vector<int32_t>(Curve(), Curve() + 1001));
}

// The view painted on the shown page: into a bitmap through PaintResponse on both builds, and,
// natively, onto the window by its own WM_PAINT.
struct Painting {
    int32_t width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF At(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

Painting PaintIntoBitmap(HWND view)
{
    Painting painting;
    RECT client;
    GetClientRect(view, &client);
    painting.width = client.right;
    painting.height = client.bottom;
    HDC windowDc = GetDC(view);
    HDC dc = CreateCompatibleDC(windowDc);
    HBITMAP bitmap = CreateCompatibleBitmap(windowDc, client.right, client.bottom);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    PaintResponse(&gDisplaySettings, view, dc, &client);
    for (int32_t y = 0; y < painting.height; ++y)
        for (int32_t x = 0; x < painting.width; ++x)
            painting.pixels.push_back(GetPixel(dc, x, y));
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(view, windowDc);
    return painting;
}

struct PaintPlan {
    std::function<void(HWND page)> act;  // the user's part before the paint
    bool compareWindow = true;           // the window's own paint must match
    bool refuseBackBuffer = false;       // natively: the window's paint gets no bitmap
};

void CompareWithWindowPaint(HWND view, const Painting& reference, bool refuseBackBuffer);

struct PaintCapture {
    const PaintPlan* plan;
    Painting painting;
};

void ODLAPI PaintOnShownPage(HWND page, void* context)
{
    auto* capture = static_cast<PaintCapture*>(context);
    if (capture->plan->act)
        capture->plan->act(page);
    HWND view = GetDlgItem(page, 800);
    capture->painting = PaintIntoBitmap(view);
    if (capture->plan->compareWindow)
        CompareWithWindowPaint(view, capture->painting, capture->plan->refuseBackBuffer);
}

class ResponsePaint : public ParagraphicFixture {
protected:
    // Shows the settings in the page, plays `plan.act` on it and paints the view.
    Painting PaintOnPage(const char* settingsText, const PaintPlan& plan = {})
    {
        EditContext* ctx = MakeSound(2, 1);
        PaintCapture capture{&plan, {}};
        OdUiScript_PresetChooseText(settingsText);
        OdUiScript_PresetOnShown(PaintOnShownPage, &capture);
        OdUiScript_PresetCancel();
        EXPECT_EQ(ParagraphicProcess(ctx), -1);
        OdHostSound_Destroy(sound_);
        sound_ = nullptr;
        return capture.painting;
    }

    static int32_t ColumnOf(const Painting& p, int32_t position) { return 1 + position * (p.width - 3) / 1000; }
    // Rows of column x in colour c, from the top.
    static std::vector<int32_t> RowsIn(const Painting& p, int32_t x, COLORREF c)
    {
        std::vector<int32_t> rows;
        for (int32_t y = 0; y < p.height; ++y)
            if (p.At(x, y) == c)
                rows.push_back(y);
        return rows;
    }
    static std::vector<int32_t> Span(int32_t from, int32_t to)
    {
        std::vector<int32_t> rows;
        for (int32_t y = from; y <= to; ++y)
            rows.push_back(y);
        return rows;
    }

    const COLORREF black_ = RGB(0, 0, 0);
    const COLORREF curve_ = OdGetUIColor(138);
    const COLORREF marker_ = OdGetUIColor(141);
};

// What the view shows on its window after its own WM_PAINT.
Painting WindowPixels(HWND view)
{
    Painting shown;
#if defined(_WIN32)
    RECT client;
    GetClientRect(view, &client);
    shown.width = client.right;
    shown.height = client.bottom;
    HDC dc = GetDC(view);
    for (int32_t y = 0; y < shown.height; ++y)
        for (int32_t x = 0; x < shown.width; ++x)
            shown.pixels.push_back(GetPixel(dc, x, y));
    ReleaseDC(view, dc);
#else
    HeadlessPixels pixels{};
    EXPECT_TRUE(HeadlessGetPixels(view, &pixels));
    shown.width = pixels.width;
    shown.height = pixels.height;
    for (int32_t y = 0; y < pixels.height; ++y)
        for (int32_t x = 0; x < pixels.width; ++x)
            shown.pixels.push_back(HeadlessPixelColor(pixels.pixels[y * pixels.stride + x]));
#endif
    return shown;
}

// The window's own WM_PAINT, through its back buffer or (natively, when its bitmap is refused)
// straight onto the window, leaves the same pixels as the paint into a bitmap, and every GDI
// object it made is gone again.
void CompareWithWindowPaint(HWND view, const Painting& reference, bool refuseBackBuffer)
{
#if !defined(_WIN32)
    const uint64_t liveBefore = HeadlessGdiLiveObjects();
    const uint64_t requestsBefore = HeadlessGdiRequests();
    if (refuseBackBuffer)
        HeadlessGdiFailRequest(2);  // the memory context is granted, its bitmap refused
#endif
    InvalidateRect(view, nullptr, TRUE);
    UpdateWindow(view);
#if !defined(_WIN32)
    HeadlessGdiFailRequest(0);
    EXPECT_EQ(HeadlessGdiRequests() - requestsBefore, 2u);
    EXPECT_EQ(HeadlessGdiLiveObjects(), liveBefore);
#endif
    const Painting shown = WindowPixels(view);
    ASSERT_EQ(shown.width, reference.width);
    ASSERT_EQ(shown.height, reference.height);
    for (int32_t y = 0; y < shown.height; ++y)
        for (int32_t x = 0; x < shown.width; ++x)
            ASSERT_EQ(shown.At(x, y), reference.At(x, y)) << x << ", " << y;
}

constexpr char kDefaults[] = "0 -250 0 0 0 0 100 300 1000 5000 10 10 10 10 0 300 0 0 5000 0";

// Rows of a column at 0 dB: background above the middle, the black line, the curve's colour
// from just below it to the bottom edge.
TEST_F(ResponsePaint, FlatSettingsFillEveryColumnUpToTheBlackMiddleLine)
{
    const Painting p = PaintOnPage(kDefaults);
    ASSERT_GT(p.width, 100);
    ASSERT_GT(p.height, 40);
    const int32_t half = p.height / 2;
    const COLORREF background = p.At(p.width - 1, 0);
    EXPECT_NE(background, curve_);
    EXPECT_NE(background, black_);
    EXPECT_EQ(RowsIn(p, 0, black_), Span(0, p.height - 1)) << "the left edge";
    for (int32_t x = 1; x <= p.width - 2; ++x) {
        ASSERT_EQ(RowsIn(p, x, background), Span(0, half - 1)) << "column " << x;
        ASSERT_EQ(RowsIn(p, x, black_), std::vector<int32_t>{half}) << "column " << x;
        ASSERT_EQ(RowsIn(p, x, curve_), Span(half + 1, p.height - 1)) << "column " << x;
    }
    EXPECT_EQ(RowsIn(p, p.width - 1, background), Span(0, p.height - 1)) << "the right edge";
}

TEST_F(ResponsePaint, ABoostReachesTheTopAndItsMarkerRisesFromTheMiddle)
{
    // Band 3 at 1000 Hz one octave wide, moved by its fader from +24.9 to +25 dB: it is marked.
    PaintPlan plan;
    plan.act = [](HWND page) { OdUiScript_ScrollControl(GetDlgItem(page, 302), SB_LINEUP, 0); };
    const Painting p = PaintOnPage("0 -250 0 0 249 0 100 300 1000 5000 10 10 10 10 0 300 0 0 5000 0", plan);
    const int32_t half = p.height / 2;
    const int32_t x = ColumnOf(p, 564);
    // The curve column rises by half + 2047 * half / 2048 pixels, one short of the top; the
    // marker (2048 units) covers it from the top edge down to the middle line.
    const int32_t rise = half + 2047 * half / 2048;
    EXPECT_EQ(RowsIn(p, x, marker_), Span(0, half - 1));
    EXPECT_EQ(RowsIn(p, x, curve_), Span(half + 1, p.height - 1));
    EXPECT_EQ(RowsIn(p, x, black_), std::vector<int32_t>{half});
    // Beside it the bump, unmarked, rises nearly as high; far from it the curve is flat.
    const std::vector<int32_t> beside = RowsIn(p, x + 1, curve_);
    EXPECT_TRUE(RowsIn(p, x + 1, marker_).empty());
    EXPECT_LE(beside.front(), p.height - rise + 2);
    EXPECT_EQ(RowsIn(p, ColumnOf(p, 300), curve_), Span(half + 1, p.height - 1));
}

TEST_F(ResponsePaint, ABandMovedToNoGainIsMarkedOnTheMiddleLine)
{
    // Band 3 at 1000 Hz moved by its fader from +0.1 dB to 0: selected, and flat.
    PaintPlan plan;
    plan.act = [](HWND page) { OdUiScript_ScrollControl(GetDlgItem(page, 302), SB_LINEDOWN, 0); };
    const Painting p = PaintOnPage("0 -250 0 0 1 0 100 300 1000 5000 10 10 10 10 0 300 0 0 5000 0", plan);
    const int32_t half = p.height / 2;
    const int32_t x = ColumnOf(p, 564);
    EXPECT_EQ(RowsIn(p, x, marker_), std::vector<int32_t>{half});
    EXPECT_TRUE(RowsIn(p, x, black_).empty());
    EXPECT_EQ(RowsIn(p, x, curve_), Span(half + 1, p.height - 1));
    EXPECT_EQ(RowsIn(p, x + 1, black_), std::vector<int32_t>{half});
}

TEST_F(ResponsePaint, ACutBelowMinus25dBLeavesItsColumnsEmpty)
{
    // A low shelf at minus infinity from 80 Hz: columns far below the corner fall out of view.
    const Painting p = PaintOnPage("0 -250 0 0 0 0 100 300 1000 5000 10 10 10 10 1 80 -250 0 5000 0");
    const int32_t half = p.height / 2;
    EXPECT_TRUE(RowsIn(p, ColumnOf(p, 20), curve_).empty());
    EXPECT_EQ(RowsIn(p, ColumnOf(p, 20), black_), std::vector<int32_t>{half});
    EXPECT_EQ(RowsIn(p, ColumnOf(p, 600), curve_), Span(p.height - half, p.height - 1));
}

TEST_F(ResponsePaint, AMarkerOfABandWithoutGainIsOnePixelOnTheMiddleLine)
{
    RECT area{1, 0, 201, 60};
    MemoryCanvas canvas(202, 60);
    HDC dc = canvas.Dc();
    PatBlt(dc, 0, 0, 202, 60, WHITENESS);
    SetBkColor(dc, RGB(0, 0, 255));
    DrawBandMarker(dc, &area, 500, 0);
    DrawBandMarker(dc, &area, 1000, -2048);
    int32_t blue = 0;
    for (int32_t y = 0; y < 60; ++y)
        for (int32_t x = 0; x < 202; ++x)
            blue += GetPixel(dc, x, y) == RGB(0, 0, 255);
    EXPECT_EQ(GetPixel(dc, 1 + 500 * 199 / 1000, 30), RGB(0, 0, 255));
    // The full cut reaches from just below the middle to the bottom edge: 29 pixels.
    EXPECT_EQ(GetPixel(dc, 200, 31), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 200, 59), RGB(0, 0, 255));
    EXPECT_EQ(blue, 1 + 29);
}

#if ODL_HEAP_SCRIPT
TEST_F(ResponsePaint, WithoutItsCurveTheViewShowsOnlyTheFrame)
{
    PaintPlan plan;
    plan.act = [](HWND) { HeadlessHeapFailRequest(1); };  // the paint's curve array
    plan.compareWindow = false;
    const Painting p = PaintOnPage("0 -250 0 0 249 0 100 300 1000 5000 10 10 10 10 0 300 0 0 5000 0", plan);
    HeadlessHeapFailRequest(0);
    const int32_t half = p.height / 2;
    EXPECT_EQ(RowsIn(p, 0, black_), Span(0, p.height - 1));
    for (int32_t x = 1; x <= p.width - 2; ++x) {
        ASSERT_TRUE(RowsIn(p, x, curve_).empty()) << x;
        ASSERT_EQ(RowsIn(p, x, black_), std::vector<int32_t>{half}) << x;
    }
}

TEST_F(ResponsePaint, WithoutABackBufferTheViewPaintsStraightOntoTheWindow)
{
    PaintPlan plan;
    plan.refuseBackBuffer = true;
    const Painting p = PaintOnPage("0 -250 0 0 -120 0 100 300 1000 5000 10 10 10 10 1 200 60 1 8000 60", plan);
    EXPECT_FALSE(p.pixels.empty());
}
#endif

}  // namespace
