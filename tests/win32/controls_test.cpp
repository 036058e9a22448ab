// The standard controls by their behaviour: combo box lists, check boxes, edit notifications.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "headless_script.h"
#include "message_log.h"

namespace {

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent = CreateRecorder();
        ASSERT_NE(parent, nullptr);
    }
    void TearDown() override { DestroyWindow(parent); }

    HWND Control(const char* className, DWORD style, int id, const char* text = "")
    {
        HWND window = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 80, 20, parent,
                                      reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
        EXPECT_NE(window, nullptr) << className;
        MessageLog().clear();
        return window;
    }

    // The WM_COMMAND notifications the parent received, as (id, code) pairs.
    std::vector<std::pair<int, int>> Commands() const
    {
        std::vector<std::pair<int, int>> found;
        for (const LoggedMessage& logged : LoggedOf(WM_COMMAND))
            if (logged.window == parent)
                found.emplace_back(LOWORD(logged.wParam), HIWORD(logged.wParam));
        return found;
    }

    std::string ItemText(HWND combo, int index)
    {
        char text[64] = "";
        SendMessageA(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
        return text;
    }

    HWND parent = nullptr;
};

TEST_F(ControlsTest, ComboListKeepsItemsInOrderAndReportsThem)
{
    HWND combo = Control("COMBOBOX", CBS_DROPDOWNLIST, 105);
    for (const char* text : {"High-pass", "Low-pass", "Band-pass (peak)"})
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(ItemText(combo, 2), "Band-pass (peak)");
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXTLEN, 2, 0), 16);
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXTLEN, 3, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
    char shown[32];
    GetWindowTextA(combo, shown, sizeof shown);
    EXPECT_STREQ(shown, "Low-pass");
    EXPECT_TRUE(Commands().empty());  // a program's selection does not notify
}

TEST_F(ControlsTest, ComboSelectionOutOfRangeClearsIt)
{
    HWND combo = Control("COMBOBOX", CBS_DROPDOWNLIST, 400);
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Low"));
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 5, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(SendMessageA(combo, CB_RESETCONTENT, 0, 0), CB_OKAY);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
}

TEST_F(ControlsTest, SortedCombosInsertInPlaceAndFindExactText)
{
    HWND combo = Control("COMBOBOX", CBS_DROPDOWNLIST | CBS_SORT, 1);
    for (const char* text : {"pear", "Apple", "fig"})
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(ItemText(combo, 0), "Apple");
    EXPECT_EQ(ItemText(combo, 2), "pear");
    EXPECT_EQ(SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("FIG")), 1);
    EXPECT_EQ(SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("fi")), CB_ERR);
}

TEST_F(ControlsTest, AUserSelectionNotifiesTheParentWithSelChange)
{
    HWND combo = Control("COMBOBOX", CBS_DROPDOWNLIST, 105);
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a"));
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("b"));
    EXPECT_TRUE(HeadlessSelectComboItem(combo, 1));
    EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{105, CBN_SELCHANGE}}));
    EXPECT_EQ(reinterpret_cast<HWND>(LoggedOf(WM_COMMAND)[0].lParam), combo);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
    EXPECT_FALSE(HeadlessSelectComboItem(combo, 2));
    EnableWindow(combo, FALSE);
    EXPECT_FALSE(HeadlessSelectComboItem(combo, 0));
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
}

TEST_F(ControlsTest, AutoCheckBoxTogglesOnClickAndTakesStatesFromTheProgram)
{
    HWND box = Control("BUTTON", BS_AUTOCHECKBOX, 704, "Enable low-shelf");
    EXPECT_EQ(IsDlgButtonChecked(parent, 704), static_cast<UINT>(BST_UNCHECKED));
    CheckDlgButton(parent, 704, BST_CHECKED);
    EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(HeadlessClickButton(box));
    EXPECT_EQ(IsDlgButtonChecked(parent, 704), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{704, BN_CLICKED}}));
    EnableWindow(box, FALSE);
    EXPECT_FALSE(HeadlessClickButton(box));
    EXPECT_EQ(IsDlgButtonChecked(parent, 704), static_cast<UINT>(BST_UNCHECKED));
}

TEST_F(ControlsTest, PushButtonsClickWithoutAState)
{
    HWND button = Control("BUTTON", BS_PUSHBUTTON, 450, "&Reset Bands");
    SendMessageA(button, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    HeadlessClickButton(button);
    EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{450, BN_CLICKED}}));
}

TEST_F(ControlsTest, EditTextSetByTheProgramNotifiesChange)
{
    HWND edit = Control("EDIT", ES_AUTOHSCROLL, 160);
    SetDlgItemTextA(parent, 160, "1,000");
    EXPECT_EQ(Commands(), (std::vector<std::pair<int, int>>{{160, EN_UPDATE}, {160, EN_CHANGE}}));
    char text[20];
    EXPECT_EQ(GetDlgItemTextA(parent, 160, text, sizeof text), 5u);
    EXPECT_STREQ(text, "1,000");
    EXPECT_FALSE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
}

TEST_F(ControlsTest, TypedTextMarksTheEditModified)
{
    HWND edit = Control("EDIT", ES_AUTOHSCROLL, 200);
    EXPECT_TRUE(HeadlessTypeText(edit, "250"));
    EXPECT_TRUE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
    EXPECT_EQ(Commands().back(), std::make_pair(200, int(EN_CHANGE)));
    SetWindowTextA(edit, "20");
    EXPECT_FALSE(SendMessageA(edit, EM_GETMODIFY, 0, 0));
    EXPECT_EQ(GetDlgItemInt(parent, 200, nullptr, FALSE), 20u);
}

TEST_F(ControlsTest, StaticTextAndFontAreKept)
{
    HWND label = Control("STATIC", SS_CENTER, 200, "-60.0 dB");
    HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0)), font);
    char text[16];
    GetWindowTextA(label, text, sizeof text);
    EXPECT_STREQ(text, "-60.0 dB");
    char className[16];
    GetClassNameA(label, className, sizeof className);
    EXPECT_STREQ(className, "Static");
    DestroyWindow(label);
    EXPECT_TRUE(DeleteObject(font));
}

}  // namespace
