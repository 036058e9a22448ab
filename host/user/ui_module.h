// The library's own module and the window class of the preset dialog's frame.
#pragma once

#include <windows.h>

HINSTANCE UiModule();
void RegisterPresetFrameClass(HINSTANCE module);
void UnregisterPresetFrameClass(HINSTANCE module);
