// The real ODLFLT32.dll under Windows (Wine in the cross build): its string table, the icon
// strip and the three dialog templates as the system's own dialog manager creates them.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_templates.h"
#include "expected_resources.h"
#include "host_control_classes.h"
#include "template_check.h"

namespace {

std::string DirectoryOfThisProgram()
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string program(path, length);
    return program.substr(0, program.find_last_of("\\/") + 1);
}

INT_PTR CALLBACK QuietProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

// Loaded once for the whole run, as a host keeps its plug-ins.
HMODULE LoadPlugin()
{
    static HMODULE module = LoadLibraryA((DirectoryOfThisProgram() + "ODLFLT32.dll").c_str());
    return module;
}

class PluginDll : public ::testing::Test {
protected:
    void SetUp() override
    {
        module = LoadPlugin();
        ASSERT_NE(module, nullptr) << "LoadLibrary failed: " << GetLastError();
        EnsureHostControlClasses();
    }
    HMODULE module = nullptr;
};

TEST_F(PluginDll, EveryMessageAndHelpStringHasItsText)
{
    for (const ExpectedString& expected : ExpectedStrings()) {
        char text[129] = "";
        LoadStringA(module, expected.id, text, sizeof text);
        EXPECT_EQ(std::string(text), expected.text) << "string " << expected.id;
    }
}

TEST_F(PluginDll, StringTwentyNineDoesNotExist)
{
    char text[129] = "";
    EXPECT_EQ(LoadStringA(module, 29, text, sizeof text), 0);
}

TEST_F(PluginDll, TheIconStripHasItsSize)
{
    HBITMAP strip = LoadBitmapA(module, MAKEINTRESOURCEA(10));
    ASSERT_NE(strip, nullptr);
    BITMAP description{};
    ASSERT_NE(GetObjectA(strip, sizeof description, &description), 0);
    EXPECT_EQ(description.bmWidth, 37);
    EXPECT_EQ(description.bmHeight, 659);
    DeleteObject(strip);
}

TEST_F(PluginDll, StyleSketchesHaveTheirSize)
{
    for (int id = 110; id <= 113; ++id) {
        HBITMAP sketch = LoadBitmapA(module, MAKEINTRESOURCEA(id));
        ASSERT_NE(sketch, nullptr) << id;
        BITMAP description{};
        GetObjectA(sketch, sizeof description, &description);
        EXPECT_EQ(description.bmWidth, 128) << id;
        EXPECT_EQ(description.bmHeight, 64) << id;
        DeleteObject(sketch);
    }
}

class PluginDllDialogs : public PluginDll, public ::testing::WithParamInterface<const ExpectedDialog*> {};

// The template's bytes in the DLL, read with the layer's own template reader.
TEST_P(PluginDllDialogs, TheTemplateHoldsEveryControlExactly)
{
    const ExpectedDialog& expected = *GetParam();
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(expected.id), MAKEINTRESOURCEA(5));  // RT_DIALOG
    ASSERT_NE(found, nullptr);
    auto* bytes = static_cast<const DLGTEMPLATE*>(LockResource(LoadResource(module, found)));
    headless::ParsedDialogTemplate parsed;
    ASSERT_TRUE(headless::ParseDialogTemplate(bytes, parsed));
    const HeadlessDialogResource& dialog = parsed.Resource();
    EXPECT_EQ(std::string(dialog.caption), expected.caption);
    EXPECT_EQ(dialog.style, expected.style);
    EXPECT_EQ(dialog.width, expected.width);
    EXPECT_EQ(dialog.height, expected.height);
    EXPECT_EQ(dialog.pointSize, 8);
    EXPECT_EQ(std::string(dialog.faceName ? dialog.faceName : ""), "MS Sans Serif");
    ASSERT_EQ(dialog.controlCount, expected.controls.size());
    for (size_t i = 0; i < expected.controls.size(); ++i) {
        const ExpectedControl& want = expected.controls[i];
        const HeadlessDialogControl& have = dialog.controls[i];
        SCOPED_TRACE("control " + std::to_string(i) + " (id " + std::to_string(want.id) + ")");
        EXPECT_EQ(static_cast<short>(have.id), want.id);
        EXPECT_PRED2(SameClass, std::string(have.className), want.className);
        EXPECT_EQ(std::string(have.text), want.text);
        EXPECT_EQ(have.style & want.styleMask, want.style & want.styleMask);
        EXPECT_EQ(have.x, want.x);
        EXPECT_EQ(have.y, want.y);
        EXPECT_EQ(have.width, want.width);
        EXPECT_EQ(have.height, want.height);
    }
}

// The system's dialog manager creates every control; it moves an edit's border to its extended
// style and takes the scroll bar off a combo box, so those two bits are not compared here.
TEST_P(PluginDllDialogs, TheSystemCreatesEveryControlInOrder)
{
    ExpectedDialog expected = *GetParam();
    for (ExpectedControl& control : expected.controls)
        control.styleMask &= ~static_cast<uint32_t>(WS_BORDER | WS_VSCROLL);
    HWND dialog = CreateDialogParamA(module, MAKEINTRESOURCEA(expected.id), nullptr, QuietProc, 0);
    ASSERT_NE(dialog, nullptr) << "CreateDialogParam failed: " << GetLastError();
    EXPECT_EQ(WindowText(dialog), expected.caption);
    ExpectControlsOf(dialog, expected, false);
    DestroyWindow(dialog);
}

struct LabelSearch {
    std::vector<HWND> labels;
};

BOOL CALLBACK CollectLabel(HWND child, LPARAM data)
{
    char className[32] = "";
    GetClassNameA(child, className, sizeof className);
    if (lstrcmpiA(className, "Static") == 0 && GetWindowTextLengthA(child) > 0)
        reinterpret_cast<LabelSearch*>(data)->labels.push_back(child);
    return TRUE;
}

// In the template's own font, as the system lays it out, no label loses a line or the end of a
// word to its rectangle.
TEST_P(PluginDllDialogs, EveryLabelShowsItsWholeText)
{
    const ExpectedDialog& expected = *GetParam();
    HWND dialog = CreateDialogParamA(module, MAKEINTRESOURCEA(expected.id), nullptr, QuietProc, 0);
    ASSERT_NE(dialog, nullptr);
    LabelSearch search;
    EnumChildWindows(dialog, CollectLabel, reinterpret_cast<LPARAM>(&search));
    EXPECT_GT(search.labels.size(), 3u);
    HDC dc = GetDC(dialog);
    for (HWND label : search.labels) {
        const std::string text = WindowText(label);
        RECT room;
        GetClientRect(label, &room);
        RECT needed = {0, 0, room.right, 0};
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(label, WM_GETFONT, 0, 0)));
        DrawTextA(dc, text.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK);
        SelectObject(dc, old);
        EXPECT_LE(needed.right, room.right) << "\"" << text << "\" is cut on the right";
        EXPECT_LE(needed.bottom, room.bottom) << "\"" << text << "\" loses a line";
    }
    ReleaseDC(dialog, dc);
    DestroyWindow(dialog);
}

INSTANTIATE_TEST_SUITE_P(Templates, PluginDllDialogs,
                         ::testing::Values(&ExpectedParametricDialog(), &ExpectedGraphicDialog(),
                                           &ExpectedParagraphicDialog()),
                         [](const ::testing::TestParamInfo<const ExpectedDialog*>& info) {
                             return "Dialog" + std::to_string(info.param->id);
                         });

}  // namespace
