// The editor's main window: menu, waveform view and status bar over one sound.
#pragma once

#include <windows.h>

#include <string>

// Registers the window classes, creates and shows the window, opens `path` when it is not empty.
// Null when the window cannot be made.
HWND CreateEditorWindow(HINSTANCE instance, const std::string& path, int show);

// The keyboard shortcuts of the editor's menu.
HACCEL CreateEditorAccelerators();
