// Driving a Windows program under Wine's X11 driver as a person does: real mouse and keyboard
// input through xdotool (a Unix program, started from here), and what the windows show read
// back through Win32. Every wait is a bounded poll of a condition.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

namespace gui {

constexpr int kDefaultWaitMs = 20000;

// A name for this test run that no other run on the machine has, for its files in /tmp: the
// X11 session's (ODL_X11_SESSION), and with it the process's. (Process ids of programs of
// different Wine prefixes run at once are alike.)
std::string RunName();

// Polls `condition` until it holds or `timeoutMs` has passed; answers whether it held.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = kDefaultWaitMs);

// Runs a command line through the Unix /bin/sh and waits for it; its exit status, or -1 when it
// did not finish in time.
int RunUnix(const std::string& command, int timeoutMs = 120000);
// Quotes one argument for /bin/sh.
std::string ShellQuote(const std::string& text);

// xdotool ARGUMENTS; false when it failed.
bool Xdo(const std::string& arguments);
bool Keys(const std::string& keys);  // "ctrl+a", "alt+e Down Return"
bool Type(const std::string& text);
bool ClickAt(POINT screen, const std::string& modifiers = "");  // modifiers: "shift" and the like
bool DragBetween(POINT from, POINT to);

// Windows paths below Wine's drive Z: and the Unix paths they stand for.
std::string UnixPathOf(const std::string& windowsPath);

// A program started from here, with the windows it shows.
class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Start(const std::string& exe, const std::string& arguments);
    void Kill();
    bool Running() const;
    DWORD Id() const { return info_.dwProcessId; }

    // A visible top-level window of the program whose title is `title` (with a class, when given).
    HWND Window(const std::string& title, const char* className = nullptr) const;
    // Waits for such a window.
    HWND WaitWindow(const std::string& title, const char* className = nullptr, int timeoutMs = kDefaultWaitMs) const;
    // Visible top-level windows of the program of a class.
    std::vector<HWND> WindowsOfClass(const char* className) const;

    // The text of part `part` of a status bar of the program.
    std::string StatusText(HWND status, int part) const;
    // The right edges of a status bar's parts (-1: to the bar's end).
    std::vector<int> StatusPartEdges(HWND status) const;

private:
    // Sends a message whose lParam points to `bytes` bytes of the program's memory, which come
    // back in `answer`.
    LRESULT SendWithBuffer(HWND window, UINT message, WPARAM wParam, void* answer, SIZE_T bytes) const;

    PROCESS_INFORMATION info_ = {};
};

std::string TextOf(HWND window);
// The text of the chosen row of a combo box; "" without one.
std::string ChosenRowText(HWND combo);
std::string ClassOf(HWND window);
// The first child (at any depth) of a class, or with a control id.
HWND ChildOfClass(HWND parent, const char* className);
HWND ChildWithId(HWND parent, int id);
// The texts of a message box's static controls, joined by newlines.
std::string MessageBoxText(HWND box);

// Saves what the screen shows of a window (its frame included) at a Unix path, as a PNG file or,
// for a path ending in .ppm, as a binary PPM.
bool CaptureWindow(HWND window, const std::string& unixPath);

// A picture read back from a binary PPM file (P6, 8 bits).
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, rows from the top
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
bool ReadPpm(const std::string& path, Picture* picture);

// A point of a window's client area on the screen.
POINT ScreenPoint(HWND window, int x, int y);
// The centre of a window on the screen.
POINT CentreOf(HWND window);
// The centre of a window's close box in its caption; {-1, -1} without one.
POINT CloseBoxOf(HWND window);

}  // namespace gui
