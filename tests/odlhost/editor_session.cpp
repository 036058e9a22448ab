#include "editor_session.h"

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>

namespace {

const char kEditorClass[] = "OdlHostEditor";
const char kDialogClass[] = "#32770";
const char kAppName[] = "odlhost";

std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string EditorProgramPath()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of("\\/") + 1) + "odlhost.exe";
}

void EditorSession::SetUp()
{
    static std::atomic<int> counter{0};
    char folder[MAX_PATH];
    snprintf(folder, sizeof folder, "Z:\\tmp\\odlhost-gui-%s-%d\\", gui::RunName().c_str(), counter++);
    folder_ = folder;
    CreateDirectoryA(folder_.c_str(), nullptr);
    // The user's presets of this test alone, where the native tool finds them too.
    SetEnvironmentVariableA("ODL_PRESET_FILE", PresetStore().c_str());
}

void EditorSession::TearDown()
{
    // What the screen showed when a step failed, for the person reading the failure.
    if (HasFailure()) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string picture = std::string("/tmp/odlhost-failed-") + test->name() + ".png";
        std::replace(picture.begin() + 5, picture.end(), '/', '-');
        gui::RunUnix("import -window root " + gui::ShellQuote(picture));
        printf("screen at the failure: %s\n", picture.c_str());
    }
    program_.Kill();
    const std::string folder = gui::ShellQuote(gui::UnixPathOf(folder_));
    gui::RunUnix("chattr -R -i " + folder + "; chmod -R u+w " + folder + "; rm -rf " + folder);
}

std::string EditorSession::WriteTestSound(const std::string& name, int channels, int frames)
{
    const std::string path = Scratch(name);
    WriteWave(path, TestSound(channels, 22050, frames));
    return path;
}

void EditorSession::StartEditor(const std::string& path, const std::string& title, int timeoutMs)
{
    ASSERT_TRUE(program_.Start(EditorProgramPath(), path.empty() ? "" : "\"" + path + "\""));
    window_ = program_.WaitWindow(title, kEditorClass, timeoutMs);
    ASSERT_NE(window_, nullptr) << "no editor window titled \"" << title << "\"";
    view_ = gui::ChildOfClass(window_, "OdlWaveView");
    status_ = gui::ChildOfClass(window_, "msctls_statusbar32");
    ASSERT_NE(view_, nullptr);
    ASSERT_NE(status_, nullptr);
}

bool EditorSession::WaitTitle(const std::string& expected) const
{
    return gui::WaitUntil([&] { return Title() == expected; });
}

long EditorSession::StatusNumber(int part) const
{
    const std::string text = Status(part);
    const size_t space = text.find(' ');
    if (space == std::string::npos)
        return -1;
    char* end = nullptr;
    const long value = strtol(text.c_str() + space + 1, &end, 10);
    return end == text.c_str() + space + 1 ? -1 : value;
}

int EditorSession::ViewWidth() const
{
    RECT client;
    GetClientRect(view_, &client);
    return client.right;
}

POINT EditorSession::ViewPoint(int x) const
{
    RECT client;
    GetClientRect(view_, &client);
    return gui::ScreenPoint(view_, x, client.bottom / 4);
}

void EditorSession::FocusEditor()
{
    ASSERT_TRUE(gui::ClickAt(ViewPoint(0)));
    ASSERT_TRUE(gui::WaitUntil([&] { return GetForegroundWindow() == window_; }));
}

void EditorSession::DragColumns(int fromX, int toX)
{
    // Pressed at fromX, a step down the same column, then to toX: until the editor has taken in
    // the last motion its selection is the one frame under fromX, so the drag has landed once
    // the selection spans frames (a poll of the first frame alone could read it halfway).
    const POINT from = ViewPoint(fromX), down{from.x, from.y + 2}, to = ViewPoint(toX);
    const auto at = [](POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
    ASSERT_TRUE(gui::Xdo("mousemove " + at(from) + " mousedown 1 mousemove " + at(down) + " mousemove " + at(to) +
                         " mouseup 1"));
    ASSERT_TRUE(gui::WaitUntil([&] {
        const long first = StatusNumber(kStartPart);
        return first > 0 && StatusNumber(kEndPart) > first;
    })) << "the drag from column "
        << fromX << " to " << toX << " did not land: " << Status(kStartPart) << ", " << Status(kEndPart);
}

HWND EditorSession::WaitMessageBox(int timeoutMs) const
{
    return program_.WaitWindow(kAppName, kDialogClass, timeoutMs);
}

void EditorSession::PressButton(HWND dialog, int id)
{
    HWND button = GetDlgItem(dialog, id);
    ASSERT_NE(button, nullptr) << "no button " << id;
    ASSERT_TRUE(gui::ClickAt(gui::CentreOf(button)));
    ASSERT_TRUE(gui::WaitUntil([&] { return !IsWindow(dialog); }));
}

void EditorSession::WaitKeyboard() const
{
    ASSERT_TRUE(gui::WaitUntil([&] { return GetForegroundWindow() == window_; }))
        << "the editor did not get the keyboard back";
}

void EditorSession::SaveAs(const std::string& path, bool expectTitle)
{
    WaitKeyboard();
    ASSERT_TRUE(gui::Keys("ctrl+shift+s"));
    HWND dialog = program_.WaitWindow("Save As", kDialogClass);
    ASSERT_NE(dialog, nullptr) << "no Save As dialog";
    ASSERT_TRUE(gui::Type(path));
    ASSERT_TRUE(gui::Keys("Return"));
    // Over an existing file the dialog asks first; the answer is yes.
    HWND confirm = nullptr;
    ASSERT_TRUE(gui::WaitUntil([&] {
        for (HWND box : program_.WindowsOfClass(kDialogClass)) {
            if (box != dialog && gui::MessageBoxText(box).find("exists") != std::string::npos)
                confirm = box;
        }
        return confirm || !IsWindow(dialog);
    }));
    if (confirm)
        PressButton(confirm, IDYES);
    ASSERT_TRUE(gui::WaitUntil([&] { return !IsWindow(dialog); }));
    if (expectTitle) {
        ASSERT_TRUE(WaitTitle(FileNameOf(path) + " - odlhost")) << "title: " << Title();
    }
}

void EditorSession::OpenThroughDialog(const std::string& path)
{
    WaitKeyboard();
    ASSERT_TRUE(gui::Keys("ctrl+o"));
    HWND dialog = program_.WaitWindow("Open", kDialogClass);
    ASSERT_NE(dialog, nullptr) << "no Open dialog";
    ASSERT_TRUE(gui::Type(path));
    ASSERT_TRUE(gui::Keys("Return"));
    ASSERT_TRUE(gui::WaitUntil([&] { return !IsWindow(dialog); }));
}

void EditorSession::ChooseProcess(int row)
{
    // Alt+E opens Edit; Right moves on to the next group, "EQ", with its first item lit.
    std::string keys = "alt+e Right";
    for (int i = 0; i < row; ++i)
        keys += " Down";
    ASSERT_TRUE(gui::Keys(keys + " Return"));
}

bool EditorSession::ChoosePreset(HWND frame, int row)
{
    HWND list = GetDlgItem(frame, kFramePresetList);
    if (!list)
        return false;
    std::string keys = "Home";
    for (int i = 0; i < row; ++i)
        keys += " Down";
    // The combo box's window reaches down over its dropped list: the click goes to its field.
    RECT field;
    GetClientRect(list, &field);
    const int fieldHeight = static_cast<int>(SendMessageA(list, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
    const POINT onField = gui::ScreenPoint(list, field.right / 2, fieldHeight / 2 + 2);
    // A frame that has only just shown may let the first click go by: click until the list drops.
    bool dropped = false;
    for (int attempt = 0; attempt < 5 && !dropped; ++attempt) {
        if (!gui::ClickAt(onField))
            return false;
        dropped = gui::WaitUntil([&] { return SendMessageA(list, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 2000);
    }
    if (!dropped || !gui::Keys(keys + " Return"))
        return false;
    return gui::WaitUntil([&] { return SendMessageA(list, CB_GETCURSEL, 0, 0) == row; });
}

void EditorSession::RunPreset(int menuRow, const char* frameTitle, int preset)
{
    ChooseProcess(menuRow);
    HWND frame = WaitFrame(frameTitle);
    ASSERT_NE(frame, nullptr) << "no frame titled " << frameTitle;
    ASSERT_TRUE(ChoosePreset(frame, preset));
    PressButton(frame, IDOK);
}

std::vector<int16_t> EditorSession::SavedSamples(const std::string& name)
{
    WaveData wave;
    SaveAs(Scratch(name));
    EXPECT_TRUE(ReadWave(Scratch(name), &wave)) << name;
    return wave.samples;
}

void EditorSession::Preview(HWND frame)
{
    HWND button = GetDlgItem(frame, kFramePreview);
    ASSERT_TRUE(gui::ClickAt(gui::CentreOf(button)));
    ASSERT_TRUE(gui::WaitUntil([&] { return gui::TextOf(button) == "&Stop"; }))
        << gui::TextOf(GetDlgItem(frame, kFrameStatus));
    // Stopped, or (when it ended first) started and left to end again.
    ASSERT_TRUE(gui::ClickAt(gui::CentreOf(button)));
    EXPECT_TRUE(gui::WaitUntil([&] { return gui::TextOf(button) == "&Preview"; }));
}
