// Compares a dialog created from a template with what the template must hold.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "expected_resources.h"

inline std::string WindowText(HWND window)
{
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

inline std::string ClassOf(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

inline bool SameClass(const std::string& actual, const std::string& expected)
{
    return actual.size() == expected.size() && lstrcmpiA(actual.c_str(), expected.c_str()) == 0;
}

// Controls in template (tab) order, each with its id, class, text and style; with
// `checkGeometry`, also where it sits, in pixels from the dialog's own base units.
inline void ExpectControlsOf(HWND dialog, const ExpectedDialog& expected, bool checkGeometry)
{
    HWND child = GetWindow(dialog, GW_CHILD);
    for (size_t i = 0; i < expected.controls.size(); ++i, child = GetWindow(child, GW_HWNDNEXT)) {
        const ExpectedControl& control = expected.controls[i];
        SCOPED_TRACE("dialog " + std::to_string(expected.id) + ", control " + std::to_string(i) + " (id " +
                     std::to_string(control.id) + ")");
        ASSERT_NE(child, nullptr);
        EXPECT_EQ(static_cast<short>(GetDlgCtrlID(child)), control.id);
        EXPECT_PRED2(SameClass, ClassOf(child), control.className);
        EXPECT_EQ(WindowText(child), control.text);
        DWORD style = static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE));
        EXPECT_EQ(style & control.styleMask, control.style & control.styleMask);
        if (checkGeometry) {
            RECT units{control.x, control.y, control.x + control.width, control.y + control.height};
            MapDialogRect(dialog, &units);
            RECT actual;
            GetWindowRect(child, &actual);
            RECT origin;
            GetWindowRect(dialog, &origin);
            EXPECT_EQ(actual.left - origin.left, units.left);
            EXPECT_EQ(actual.top - origin.top, units.top);
            EXPECT_EQ(actual.right - actual.left, units.right - units.left);
            EXPECT_EQ(actual.bottom - actual.top, units.bottom - units.top);
        }
    }
    EXPECT_EQ(child, nullptr) << "the dialog has more controls than its template";
}
