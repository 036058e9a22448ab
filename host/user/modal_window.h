// Windows only: running a window of the library modally, and the controls its windows share.
#pragma once

#include <windows.h>

// Shows `window` and dispatches messages, with the dialog keys (Tab, Enter, Escape, mnemonics),
// until `*done` turns true. The owner's top-level window is disabled meanwhile. A WM_QUIT ends
// the loop and is posted again for the caller's own loop.
void RunModalWindow(HWND window, HWND owner, const bool* done);

// Dispatches what is waiting without blocking, with the dialog keys for `window`.
void PumpWaitingMessages(HWND window);

// A child control in `parent` with the parent's font.
HWND AddChildControl(HWND parent, const char* className, const char* text, DWORD style, int x, int y, int width,
                     int height, int id, HFONT font);

// A length in pixels at 96 dots per inch, at the screen's resolution.
int ScreenScaled(int pixelsAt96);

// A font for the library's own windows: the system's message font.
HFONT LibraryWindowFont();

// A top-level window of a class the library registers once, sized so that its client area is
// `width` by `height`, centred on `owner` (or the screen).
HWND CreateLibraryWindow(const char* className, WNDPROC procedure, const char* title, HWND owner, int width, int height,
                         void* state);
// Resizes a window of the library to a client area of `width` by `height`, centred as before.
void SizeLibraryWindow(HWND window, int width, int height);
// The state pointer given to CreateLibraryWindow.
void* LibraryWindowState(HWND window);
