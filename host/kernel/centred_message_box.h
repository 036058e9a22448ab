// Windows only: a message box centred on the window it speaks for, where the system would put it
// in the middle of the screen.
#pragma once

#include <windows.h>

// As MessageBoxA; centred on the owner's top-level window, or without an owner on the active
// window of the thread, when either shows.
int CentredMessageBox(HWND owner, const char* text, const char* title, UINT flags);
