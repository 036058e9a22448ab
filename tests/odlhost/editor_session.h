// One odlhost.exe session of a test: a scratch folder on drive Z:, the editor started on a file,
// and the steps a person takes in it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "gui_driver.h"
#include "test_waves.h"

// The editor's status bar parts.
enum { kStartPart, kEndPart, kLengthPart, kChannelPart, kFormatPart, kOutcomePart };

// The preset frame and its controls.
constexpr char kPresetFrameClass[] = "OdPresetFrameWindow";
enum { kFramePresetList = 1001, kFramePreview = 1002, kFrameSaveAs = 1003, kFrameDelete = 1004, kFrameStatus = 1005 };

class EditorSession : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A path in the scratch folder (Windows form, below Z:).
    std::string Scratch(const std::string& name) const { return folder_ + name; }
    // The store of the user's presets, which the editor is started with.
    std::string PresetStore() const { return Scratch("presets.txt"); }
    // Writes the test sound there and answers its path.
    std::string WriteTestSound(const std::string& name, int channels = 2, int frames = 11025);

    // Starts the editor, with a file on its command line when `path` is not empty; waits for the
    // window whose title is `title` and finds its view and status bar. A program's start is what
    // a busy machine slows most: its first window gets a minute.
    void StartEditor(const std::string& path, const std::string& title, int timeoutMs = 60000);
    // The editor's window title.
    std::string Title() const { return gui::TextOf(window_); }
    bool WaitTitle(const std::string& title) const;

    std::string Status(int part) const { return program_.StatusText(status_, part); }
    // The number after the label of a selection part ("Start 1200 (0.054 s)" -> 1200); -1 without one.
    long StatusNumber(int part) const;

    // Client width of the view, and the frame under its column x (the editor's own rule).
    int ViewWidth() const;
    POINT ViewPoint(int x) const;
    // Brings the editor's window to the front by a click on its view's left edge. Placing the
    // caret there, it changes the selection.
    void FocusEditor();
    // Selects by a drag in the view between two columns (neither of them 0), and waits until the
    // editor has taken it in.
    void DragColumns(int fromX, int toX);

    // A message box of the editor (title "odlhost"); its text.
    HWND WaitMessageBox(int timeoutMs = gui::kDefaultWaitMs) const;
    // Answers a message box by a click on its button of that id, and waits for it to go.
    void PressButton(HWND dialog, int id);

    // File > Save As through the common dialog, typed like a person; waits for the title to
    // carry the new name (or, when `expectTitle` is false, only for the dialog to go).
    void SaveAs(const std::string& path, bool expectTitle = true);
    // Until the editor is the foreground window again (a dialog that went gives it back a moment
    // later), so that the keys of a shortcut go to it and are not lost.
    void WaitKeyboard() const;
    void OpenThroughDialog(const std::string& path);

    // Opens the menu group "EQ" from the keyboard and chooses its item `row` (0 is the first).
    void ChooseProcess(int row);

    // The preset frame around a process's page: its list of presets (built-in rows first, row 0
    // the defaults), chosen from with the mouse and the keyboard; true once the row is chosen.
    bool ChoosePreset(HWND frame, int row);
    // The frame of a process, once it shows.
    HWND WaitFrame(const char* title) const { return program_.WaitWindow(title, kPresetFrameClass); }
    // Opens the frame of the process at `menuRow`, chooses a built-in preset and presses OK.
    void RunPreset(int menuRow, const char* frameTitle, int preset);
    // Saves as `name` in the scratch folder (which the editor does only after every key before
    // it) and reads the samples back.
    std::vector<int16_t> SavedSamples(const std::string& name);
    // Preview played (x11_session.sh gives a silent output device), then stopped.
    void Preview(HWND frame);

    std::string folder_;
    gui::Program program_;
    HWND window_ = nullptr;
    HWND view_ = nullptr;
    HWND status_ = nullptr;
};

// odlhost.exe beside the test program.
std::string EditorProgramPath();
