#include "message_log.h"

namespace {

LRESULT CALLBACK RecorderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MessageLog().push_back({window, message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

std::vector<LoggedMessage>& MessageLog()
{
    static std::vector<LoggedMessage> log;
    return log;
}

std::vector<LoggedMessage> LoggedOf(UINT message)
{
    std::vector<LoggedMessage> found;
    for (const LoggedMessage& logged : MessageLog())
        if (logged.message == message)
            found.push_back(logged);
    return found;
}

const char* RecorderClass()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = RecorderProc;
        windowClass.cbWndExtra = 32;
        windowClass.lpszClassName = "HeadlessRecorder";
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
        registered = RegisterClassA(&windowClass) != 0;
    }
    return "HeadlessRecorder";
}

HWND CreateRecorder(HWND parent, int id, DWORD style)
{
    return CreateWindowExA(0, RecorderClass(), "recorder", style | (parent ? WS_CHILD : WS_POPUP), 10, 20, 100, 50,
                           parent, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
}
