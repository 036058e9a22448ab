// The plug-in's own resources as the headless layer serves them from the loaded ODLFLT32
// shared object: strings, bitmaps and the three dialog templates.
#include <windows.h>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <set>

#include "expected_resources.h"
#include "headless_script.h"
#include "host_control_classes.h"
#include "template_check.h"

namespace {

class PluginResources : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        library_ = dlopen(ODLFLT32_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr) << dlerror();
        EnsureHostControlClasses();
    }
    static void TearDownTestSuite()
    {
        if (library_)
            dlclose(library_);
    }
    static HINSTANCE Module() { return static_cast<HINSTANCE>(library_); }

    static INT_PTR CALLBACK QuietProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

    static void* library_;
};
void* PluginResources::library_ = nullptr;

uint32_t Pixel(const HeadlessPixels& pixels, int x, int y)
{
    return pixels.pixels[y * pixels.stride + x];
}

// The colours used inside one cell of the icon strip.
std::set<uint32_t> CellColours(const HeadlessPixels& strip, int cell)
{
    std::set<uint32_t> colours;
    for (int y = 16 * cell; y < 16 * cell + 16; ++y)
        for (int x = 0; x < 16; ++x)
            colours.insert(Pixel(strip, x, y));
    return colours;
}

TEST_F(PluginResources, EveryMessageAndHelpStringHasItsText)
{
    for (const ExpectedString& expected : ExpectedStrings()) {
        char text[129];
        int length = LoadStringA(Module(), expected.id, text, sizeof text);
        EXPECT_EQ(std::string(text), expected.text) << "string " << expected.id;
        EXPECT_EQ(length, static_cast<int>(expected.text.size())) << "string " << expected.id;
    }
}

TEST_F(PluginResources, StringTwentyNineDoesNotExist)
{
    char text[129] = "stale";
    EXPECT_EQ(LoadStringA(Module(), 29, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(LoadStringA(Module(), 39, text, sizeof text), 0);
}

TEST_F(PluginResources, LongStringsAreCutToTheBuffer)
{
    char text[11];
    EXPECT_EQ(LoadStringA(Module(), 5500, text, sizeof text), 10);
    EXPECT_STREQ(text, "Ondrel Fil");
}

TEST_F(PluginResources, TheProgramItselfHasNoneOfThePluginsStrings)
{
    char text[129];
    EXPECT_EQ(LoadStringA(GetModuleHandleA(nullptr), 5500, text, sizeof text), 0);
}

TEST_F(PluginResources, TheIconStripHoldsThreeIconsInItsCells)
{
    HBITMAP strip = LoadBitmapA(Module(), MAKEINTRESOURCEA(10));
    ASSERT_NE(strip, nullptr);
    BITMAP description{};
    GetObjectA(strip, sizeof description, &description);
    EXPECT_EQ(description.bmWidth, 37);
    EXPECT_EQ(description.bmHeight, 659);
    HeadlessPixels pixels{};
    ASSERT_TRUE(HeadlessGetPixels(strip, &pixels));
    uint32_t ground = Pixel(pixels, 0, 0);
    for (int cell = 0; cell < 41; ++cell) {
        bool icon = cell >= 19 && cell <= 21;
        EXPECT_EQ(CellColours(pixels, cell).size() > 1, icon) << "cell " << cell;
    }
    // Each icon's letters sit above its response drawing, which is in another colour.
    for (int cell = 19; cell <= 21; ++cell) {
        EXPECT_EQ(CellColours(pixels, cell).size(), 3u) << "cell " << cell;
        EXPECT_NE(Pixel(pixels, 4, 16 * cell + 1), ground) << "the E of cell " << cell;
    }
    DeleteObject(strip);
}

TEST_F(PluginResources, StyleSketchesShowTheirResponse)
{
    // Probes at the left and right ends of the red line: low then high for high-pass, and so on.
    struct Sketch {
        int id;
        bool leftHigh;
        bool rightHigh;
        int edges;
    };
    const Sketch sketches[] = {
        {110, false, true, 2}, {111, true, false, 2}, {112, false, false, 4}, {113, true, true, 4}};
    for (const Sketch& sketch : sketches) {
        SCOPED_TRACE("bitmap " + std::to_string(sketch.id));
        HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(Module(), MAKEINTRESOURCEA(sketch.id), IMAGE_BITMAP, 0, 0, 0));
        ASSERT_NE(bitmap, nullptr);
        HeadlessPixels pixels{};
        ASSERT_TRUE(HeadlessGetPixels(bitmap, &pixels));
        EXPECT_EQ(pixels.width, 128);
        EXPECT_EQ(pixels.height, 64);
        auto redRow = [&](int x) {
            for (int y = 0; y < 64; ++y)
                if (Pixel(pixels, x, y) == 0xFF0000u)
                    return y;
            return -1;
        };
        int left = redRow(2), right = redRow(125);
        ASSERT_GE(left, 0);
        ASSERT_GE(right, 0);
        EXPECT_EQ(left < 32, sketch.leftHigh);
        EXPECT_EQ(right < 32, sketch.rightHigh);
        int blackColumns = 0;
        for (int x = 0; x < 128; ++x)
            blackColumns += Pixel(pixels, x, 8) == 0;
        EXPECT_EQ(blackColumns, sketch.edges);
        DeleteObject(bitmap);
    }
}

TEST_F(PluginResources, MissingBitmapsAndDialogsAreRefused)
{
    EXPECT_EQ(LoadBitmapA(Module(), MAKEINTRESOURCEA(114)), nullptr);
    EXPECT_EQ(CreateDialogParamA(Module(), MAKEINTRESOURCEA(51), nullptr, QuietProc, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

class PluginDialogs : public PluginResources, public ::testing::WithParamInterface<const ExpectedDialog*> {};

TEST_P(PluginDialogs, EveryControlOfTheTemplateIsCreatedInOrder)
{
    const ExpectedDialog& expected = *GetParam();
    uint64_t windowsBefore = HeadlessLiveWindows();
    HWND dialog = CreateDialogParamA(Module(), MAKEINTRESOURCEA(expected.id), nullptr, QuietProc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(WindowText(dialog), expected.caption);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)), expected.style);
    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.right, MulDiv(expected.width, HEADLESS_DIALOG_BASE_X, 4));
    EXPECT_EQ(client.bottom, MulDiv(expected.height, HEADLESS_DIALOG_BASE_Y, 8));
    ExpectControlsOf(dialog, expected, true);
    DestroyWindow(dialog);
    EXPECT_EQ(HeadlessLiveWindows(), windowsBefore);
}

INSTANTIATE_TEST_SUITE_P(Templates, PluginDialogs,
                         ::testing::Values(&ExpectedParametricDialog(), &ExpectedGraphicDialog(),
                                           &ExpectedParagraphicDialog()),
                         [](const ::testing::TestParamInfo<const ExpectedDialog*>& info) {
                             return "Dialog" + std::to_string(info.param->id);
                         });

}  // namespace
