#include "message_recorder.h"

namespace {

const char kRecorderClass[] = "UserTestRecorder";

void RegisterRecorderClass(WNDPROC procedure)
{
    static bool registered = false;
    if (registered)
        return;
    WNDCLASSA recorderClass = {};
    recorderClass.lpfnWndProc = procedure;
    recorderClass.hInstance = GetModuleHandleA(nullptr);
    recorderClass.lpszClassName = kRecorderClass;
    registered = RegisterClassA(&recorderClass) != 0;
}

}  // namespace

MessageRecorder::MessageRecorder()
{
    RegisterRecorderClass(Procedure);
    window_ = CreateWindowExA(0, kRecorderClass, "recorder", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

MessageRecorder::~MessageRecorder()
{
    SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
}

HWND MessageRecorder::CreateChild(const char* className, int id)
{
    return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE, 10, 10, 40, 80, window_,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
}

LRESULT CALLBACK MessageRecorder::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* recorder = reinterpret_cast<MessageRecorder*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (recorder && (message == WM_VSCROLL || message == WM_HSCROLL || message == WM_COMMAND))
        recorder->messages_.push_back(RecordedMessage{message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}
