// Windows only: the progress display as a small window with the phase title, a bar and Cancel.
#pragma once

#include <windows.h>

#include <stdint.h>

// A hidden window over `owner` (or the active window), which stays disabled while it exists.
HWND CreateProgressWindow(HWND owner);
void DestroyProgressWindow(HWND window);
// Cancel hidden and the close box ignored: the work shown cannot be stopped.
void RemoveProgressCancel(HWND window);

// A new phase: the title (null keeps the one shown), the bar back at the start, the window shown.
void ShowProgressPhase(HWND window, const char* title);
void ShowProgressPercent(HWND window, int32_t percent);
// Lets the window work (paint, take clicks) and answers whether Cancel was pressed since the
// last call. With ODL_PROGRESS_HOLD="TITLE@PERCENT" set, the phase titled TITLE waits here at its
// first call at PERCENT or beyond until Cancel is pressed (or half a minute passes): tests cancel
// at a known point that way. A window without Cancel waits for Escape, which cancels nothing.
bool TakeProgressCancel(HWND window);
