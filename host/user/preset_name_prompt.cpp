#include "preset_name_prompt.h"

#include "modal_window.h"

namespace {

const char kPromptClass[] = "OdPresetNamePrompt";
constexpr int kNameEditId = 100;
// At 96 dots per inch.
constexpr int kWidth = 300;
constexpr int kHeight = 96;

struct Prompt {
    HWND edit = nullptr;
    bool done = false;
    bool accepted = false;
    std::string name;
};

void Finish(Prompt* prompt, bool accepted)
{
    if (accepted) {
        // All of it, however long: a name the store cannot take is refused, never cut.
        std::string text(static_cast<size_t>(GetWindowTextLengthA(prompt->edit)) + 1, '\0');
        text.resize(static_cast<size_t>(GetWindowTextA(prompt->edit, &text[0], static_cast<int>(text.size()))));
        prompt->name = text;
    }
    prompt->accepted = accepted;
    prompt->done = true;
}

LRESULT CALLBACK PromptProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* prompt = static_cast<Prompt*>(LibraryWindowState(window));
    if (prompt && message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        Finish(prompt, LOWORD(wParam) == IDOK);
        return 0;
    }
    if (prompt && message == WM_CLOSE) {
        Finish(prompt, false);
        return 0;
    }
    if (message == DM_GETDEFID)
        return MAKELONG(IDOK, DC_HASDEFID);
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

bool AskPresetName(HWND owner, std::string* name)
{
    Prompt prompt;
    const int width = ScreenScaled(kWidth), height = ScreenScaled(kHeight);
    HWND window = CreateLibraryWindow(kPromptClass, PromptProc, "Save Preset", owner, width, height, &prompt);
    if (!window)
        return false;
    HFONT font = LibraryWindowFont();
    const auto at = ScreenScaled;
    AddChildControl(window, "STATIC", "Preset &name:", 0, at(10), at(12), width - at(20), at(16), -1, font);
    prompt.edit = AddChildControl(window, "EDIT", name->c_str(), WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, at(10),
                                  at(30), width - at(20), at(22), kNameEditId, font);
    AddChildControl(window, "BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, width - at(180), at(62), at(80), at(24),
                    IDOK, font);
    AddChildControl(window, "BUTTON", "Cancel", WS_TABSTOP | BS_PUSHBUTTON, width - at(90), at(62), at(80), at(24),
                    IDCANCEL, font);
    SendMessageA(prompt.edit, EM_SETSEL, 0, -1);
    SetFocus(prompt.edit);
    RunModalWindow(window, owner, &prompt.done);
    DestroyWindow(window);
    if (prompt.accepted)
        *name = prompt.name;
    return prompt.accepted;
}
