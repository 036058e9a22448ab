// The menu handle the export keeps from the host's window.
#include <gtest/gtest.h>

#include "abi/plugin_descriptor.h"

namespace {

// The record the host hands with the menu codes: its window sits where the EditContext has it.
intptr_t RecordFor(EditContext* record, HWND window)
{
    *record = EditContext{};
    record->window = window;
    return reinterpret_cast<intptr_t>(record);
}

TEST(MenuHandle, NullRecordsAndCloseCodesLeaveTheHeldMenuAlone)
{
    const HMENU before = HeldMenuHandle();
    EXPECT_EQ(OndrelPlugIn(5, 0, 0, 0), 0);
    EXPECT_EQ(OndrelPlugIn(7, 0, 0, 0), 0);
    EXPECT_EQ(OndrelPlugIn(4, 0, 0, 0), 0);
    EXPECT_EQ(OndrelPlugIn(6, 0, 0, 0), 0);
    EXPECT_EQ(HeldMenuHandle(), before);
}

// Only real windows carry menus.
#if defined(_WIN32)
TEST(MenuHandle, OpenCodesKeepTheMenuOfTheHostWindow)
{
    HMENU first = CreateMenu();
    HMENU second = CreateMenu();
    HWND window = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, first,
                                  GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(GetMenu(window), first);

    EditContext record;
    EXPECT_EQ(OndrelPlugIn(4, RecordFor(&record, window), 0, 0), 0);
    EXPECT_EQ(HeldMenuHandle(), first);
    EXPECT_EQ(OndrelPlugIn(4, 0, 0, 0), 0);
    EXPECT_EQ(HeldMenuHandle(), first) << "a null record keeps the menu";
    EXPECT_EQ(OndrelPlugIn(5, 0, 0, 0), 0);
    EXPECT_EQ(HeldMenuHandle(), first) << "closing never releases it";

    ASSERT_TRUE(SetMenu(window, second));
    EXPECT_EQ(OndrelPlugIn(6, RecordFor(&record, window), 0, 0), 0);
    EXPECT_EQ(HeldMenuHandle(), second) << "the next open with a record replaces it";

    DestroyWindow(window);
    DestroyMenu(first);
}
#endif

}  // namespace
