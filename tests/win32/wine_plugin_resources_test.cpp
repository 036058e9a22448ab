// The real ODLFLT32.dll under Windows (Wine in the cross build): its string table, the icon
// strip and the three dialog templates as the system's own dialog manager creates them.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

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

INT_PTR CALLBACK QuietProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

class PluginDll : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        module = LoadLibraryA((DirectoryOfThisProgram() + "ODLFLT32.dll").c_str());
        ASSERT_NE(module, nullptr) << "LoadLibrary failed: " << GetLastError();
        EnsureHostControlClasses();
    }
    static void TearDownTestSuite()
    {
        if (module)
            FreeLibrary(module);
    }
    static HMODULE module;
};
HMODULE PluginDll::module = nullptr;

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

TEST_P(PluginDllDialogs, EveryControlOfTheTemplateIsCreatedInOrder)
{
    const ExpectedDialog& expected = *GetParam();
    HWND dialog = CreateDialogParamA(module, MAKEINTRESOURCEA(expected.id), nullptr, QuietProc, 0);
    ASSERT_NE(dialog, nullptr) << "CreateDialogParam failed: " << GetLastError();
    EXPECT_EQ(WindowText(dialog), expected.caption);
    ExpectControlsOf(dialog, expected, false);
    DestroyWindow(dialog);
}

INSTANTIATE_TEST_SUITE_P(Templates, PluginDllDialogs,
                         ::testing::Values(&ExpectedParametricDialog(), &ExpectedGraphicDialog(),
                                           &ExpectedParagraphicDialog()),
                         [](const ::testing::TestParamInfo<const ExpectedDialog*>& info) {
                             return "Dialog" + std::to_string(info.param->id);
                         });

}  // namespace
