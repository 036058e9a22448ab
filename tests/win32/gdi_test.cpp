// GDI on pixel surfaces, and painting through the invalid region.
#include <windows.h>

#include <gtest/gtest.h>

#include "headless_script.h"
#include "message_log.h"

namespace {

uint32_t PixelOf(const void* windowOrBitmap, int x, int y)
{
    HeadlessPixels pixels{};
    EXPECT_TRUE(HeadlessGetPixels(windowOrBitmap, &pixels));
    return pixels.pixels[y * pixels.stride + x];
}

class GdiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        HeadlessGdiFailRequest(0);
        liveAtStart = HeadlessGdiLiveObjects();
        window = CreateRecorder();
        MessageLog().clear();
    }
    void TearDown() override
    {
        DestroyWindow(window);
        HeadlessGdiFailRequest(0);
        EXPECT_EQ(HeadlessGdiLiveObjects(), liveAtStart);
    }
    uint64_t liveAtStart = 0;
    HWND window = nullptr;
};

TEST_F(GdiTest, FillsInAMemoryBitmapReachTheWindowThroughBitBlt)
{
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 100, 50);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    ASSERT_NE(previous, nullptr);

    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all{0, 0, 100, 50}, corner{90, 40, 100, 50};
    FillRect(memory, &all, red);
    FillRect(memory, &corner, reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1)));
    EXPECT_EQ(PixelOf(bitmap, 0, 0), 0xFF0000u);
    EXPECT_EQ(GetPixel(memory, 95, 45), RGB(255, 255, 255));

    EXPECT_TRUE(BitBlt(screen, 0, 0, 100, 50, memory, 0, 0, SRCCOPY));
    EXPECT_EQ(PixelOf(window, 10, 10), 0xFF0000u);
    EXPECT_EQ(PixelOf(window, 99, 49), 0xFFFFFFu);

    SelectObject(memory, previous);
    DeleteObject(red);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
}

TEST_F(GdiTest, PatBltWithANegativeHeightFillsUpwardsFromY)
{
    HDC dc = GetDC(window);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HGDIOBJ old = SelectObject(dc, blue);
    EXPECT_TRUE(PatBlt(dc, 5, 40, 1, -10, PATCOPY));
    EXPECT_EQ(PixelOf(window, 5, 30), 0x0000FFu);
    EXPECT_EQ(PixelOf(window, 5, 39), 0x0000FFu);
    EXPECT_EQ(PixelOf(window, 5, 40), 0u);
    EXPECT_EQ(PixelOf(window, 5, 29), 0u);
    EXPECT_EQ(PixelOf(window, 6, 35), 0u);
    SelectObject(dc, old);
    DeleteObject(blue);
    ReleaseDC(window, dc);
}

TEST_F(GdiTest, OpaqueTextOutFillsWithTheBackgroundColour)
{
    HDC dc = GetDC(window);
    EXPECT_EQ(SetBkColor(dc, RGB(1, 2, 3)), RGB(255, 255, 255));
    EXPECT_EQ(GetBkColor(dc), RGB(1, 2, 3));
    RECT line{0, 25, 100, 26};
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &line, nullptr, 0, nullptr);
    EXPECT_EQ(PixelOf(window, 50, 25), 0x010203u);
    EXPECT_EQ(PixelOf(window, 50, 24), 0u);
    ReleaseDC(window, dc);
}

TEST_F(GdiTest, ObjectsSelectedIntoADcCannotBeDeleted)
{
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(memory, 4, 4);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    EXPECT_FALSE(DeleteObject(bitmap));
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, bitmap), nullptr);  // one DC at a time
    SelectObject(memory, previous);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));  // stock objects stay
    DeleteDC(other);
    DeleteDC(memory);
}

TEST_F(GdiTest, RefusedBackBufferRequestsAnswerNull)
{
    HDC screen = GetDC(window);
    HeadlessGdiFailRequest(2);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 10, 10);
    EXPECT_NE(memory, nullptr);
    EXPECT_EQ(bitmap, nullptr);
    DeleteDC(memory);
    ReleaseDC(window, screen);
}

TEST_F(GdiTest, BitmapsDescribeThemselves)
{
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 37, 659);
    BITMAP description{};
    ASSERT_EQ(GetObjectA(bitmap, sizeof description, &description), static_cast<int>(sizeof description));
    EXPECT_EQ(description.bmWidth, 37);
    EXPECT_EQ(description.bmHeight, 659);
    DeleteObject(bitmap);
    ReleaseDC(nullptr, screen);
}

LRESULT CALLBACK PaintingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MessageLog().push_back({window, message, wParam, lParam});
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        SetBkColor(dc, RGB(0, 128, 0));
        RECT client;
        GetClientRect(window, &client);
        ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &client, nullptr, 0, nullptr);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(GdiTest, InvalidWindowsArePaintedOnceByUpdateWindow)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = PaintingProc;
    windowClass.lpszClassName = "HeadlessPainting";
    RegisterClassA(&windowClass);
    HWND view = CreateWindowExA(0, "HeadlessPainting", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 10, window, nullptr,
                                nullptr, nullptr);
    UpdateWindow(view);  // a new window starts invalid
    ValidateRect(view, nullptr);
    MessageLog().clear();
    EXPECT_FALSE(GetUpdateRect(view, nullptr, FALSE));
    UpdateWindow(view);
    EXPECT_TRUE(LoggedOf(WM_PAINT).empty());
    InvalidateRect(view, nullptr, TRUE);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(view, &update, FALSE));
    EXPECT_EQ(update.right, 20);
    HeadlessUpdateWindowTree(window);
    UpdateWindow(view);
    auto toView = [view](UINT message) {
        size_t count = 0;
        for (const LoggedMessage& logged : LoggedOf(message))
            count += logged.window == view;
        return count;
    };
    EXPECT_EQ(toView(WM_PAINT), 1u);
    EXPECT_EQ(toView(WM_ERASEBKGND), 1u);
    EXPECT_EQ(PixelOf(view, 19, 9), 0x008000u);
    DestroyWindow(view);
    UnregisterClassA("HeadlessPainting", nullptr);
}

}  // namespace
