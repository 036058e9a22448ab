// odlhost: a small editor around the filter plug-in. `odlhost [file.wav]`.
#include <windows.h>
#include <commctrl.h>

#include <stdlib.h>

#include "editor_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    const std::string path = __argc > 1 ? __argv[1] : "";
    HWND window = CreateEditorWindow(instance, path, show);
    if (!window)
        return 1;
    HACCEL keys = CreateEditorAccelerators();
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (TranslateAcceleratorA(window, keys, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    DestroyAcceleratorTable(keys);
    return static_cast<int>(message.wParam);
}
