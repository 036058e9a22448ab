// The host's dialog control classes, for tests that create the plug-in's dialogs without the
// host library having registered them: plain stand-ins where a class is missing.
#pragma once

#include <windows.h>

inline void EnsureHostControlClasses()
{
    for (const char* name : {"OdFader", "OdSpinner", "OdTrackbar", "OdStatic"}) {
        WNDCLASSA existing;
        if (GetClassInfoA(nullptr, name, &existing))
            continue;
        WNDCLASSA windowClass{};
        windowClass.style = CS_GLOBALCLASS;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = name;
        RegisterClassA(&windowClass);
    }
}
