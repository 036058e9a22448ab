// A window class that records the messages it receives, for tests of the window system.
#pragma once

#include <windows.h>

#include <vector>

struct LoggedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message a recorder window received, in order.
std::vector<LoggedMessage>& MessageLog();
// The messages with the given number, in order.
std::vector<LoggedMessage> LoggedOf(UINT message);

// "HeadlessRecorder": 32 extra bytes, DefWindowProcA behaviour after logging.
const char* RecorderClass();
HWND CreateRecorder(HWND parent = nullptr, int id = 0, DWORD style = 0);
