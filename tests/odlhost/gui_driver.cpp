#include "gui_driver.h"

#include <commctrl.h>
#include <stdio.h>

#include <atomic>

namespace gui {

namespace {

constexpr int kPollMs = 20;

// Where a Unix command leaves its exit status: Wine starts Unix programs, but gives no exit code
// for them.
std::string StatusFilePath()
{
    static std::atomic<int> counter{0};
    char path[MAX_PATH];
    snprintf(path, sizeof path, "/tmp/odlhost-unix-%s-%d.status", RunName().c_str(), counter++);
    return path;
}

// One argument of a Windows command line, as Wine splits it for a Unix program: in double quotes,
// a quote escaped by a backslash and the backslashes before a quote doubled.
std::string WindowsArgument(const std::string& text)
{
    std::string argument = "\"";
    size_t backslashes = 0;
    for (char c : text) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        argument.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        argument += c;
    }
    argument.append(2 * backslashes, '\\');
    return argument + "\"";
}

bool ReadStatus(const std::string& unixPath, int* status)
{
    FILE* file = fopen(("Z:" + unixPath).c_str(), "r");
    if (!file)
        return false;
    const bool read = fscanf(file, "%d", status) == 1;
    fclose(file);
    return read;
}

struct Search {
    DWORD process;
    std::string title;
    const char* className;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM data)
{
    Search& search = *reinterpret_cast<Search*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.process || !IsWindowVisible(window))
        return TRUE;
    if (search.className && ClassOf(window) != search.className)
        return TRUE;
    if (!search.title.empty() && TextOf(window) != search.title)
        return TRUE;
    search.found.push_back(window);
    return TRUE;
}

struct ChildSearch {
    const char* className;
    int id;
    HWND found;
};

BOOL CALLBACK FindChild(HWND child, LPARAM data)
{
    ChildSearch& search = *reinterpret_cast<ChildSearch*>(data);
    const bool match = search.className ? ClassOf(child) == search.className : GetDlgCtrlID(child) == search.id;
    if (!match)
        return TRUE;
    search.found = child;
    return FALSE;
}

BOOL CALLBACK CollectStaticText(HWND child, LPARAM data)
{
    std::string& text = *reinterpret_cast<std::string*>(data);
    if (ClassOf(child) == "Static" && !TextOf(child).empty())
        text += (text.empty() ? "" : "\n") + TextOf(child);
    return TRUE;
}

}  // namespace

std::string RunName()
{
    char session[MAX_PATH] = "";
    GetEnvironmentVariableA("ODL_X11_SESSION", session, sizeof session);
    return std::string(session) + (session[0] ? "-" : "") + std::to_string(GetCurrentProcessId());
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        if (condition())
            return true;
        if (static_cast<int>(GetTickCount() - start) > timeoutMs)
            return false;
        Sleep(kPollMs);
    }
}

std::string ShellQuote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

int RunUnix(const std::string& command, int timeoutMs)
{
    const std::string statusFile = StatusFilePath();
    const std::string script = "(" + command + ") >/dev/null 2>&1; echo $? > " + statusFile + ".part && mv " +
                               statusFile + ".part " + statusFile;
    std::string line = "/bin/sh -c " + WindowsArgument(script);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return -1;
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    int status = -1;
    if (!WaitUntil([&] { return ReadStatus(statusFile, &status); }, timeoutMs))
        return -1;
    DeleteFileA(("Z:" + statusFile).c_str());
    return status;
}

bool Xdo(const std::string& arguments)
{
    return RunUnix("xdotool " + arguments, 20000) == 0;
}

bool Keys(const std::string& keys)
{
    return Xdo("key --delay 40 " + keys);
}

bool Type(const std::string& text)
{
    return Xdo("type --delay 20 " + ShellQuote(text));
}

bool ClickAt(POINT screen, const std::string& modifiers)
{
    const std::string move = "mousemove " + std::to_string(screen.x) + " " + std::to_string(screen.y);
    if (modifiers.empty())
        return Xdo(move + " click 1");
    return Xdo(move + " keydown " + modifiers + " click 1 keyup " + modifiers);
}

bool DragBetween(POINT from, POINT to)
{
    // Two steps of motion while the button is down, as a hand makes them.
    const POINT middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
    auto at = [](POINT p) { return std::to_string(p.x) + " " + std::to_string(p.y); };
    return Xdo("mousemove " + at(from) + " mousedown 1 mousemove " + at(middle) + " mousemove " + at(to) +
               " mouseup 1");
}

std::string UnixPathOf(const std::string& windowsPath)
{
    std::string path = windowsPath;
    if (path.size() >= 2 && (path[0] == 'Z' || path[0] == 'z') && path[1] == ':')
        path = path.substr(2);
    for (char& c : path) {
        if (c == '\\')
            c = '/';
    }
    return path;
}

Program::~Program()
{
    Kill();
}

bool Program::Start(const std::string& exe, const std::string& arguments)
{
    std::string line = "\"" + exe + "\"" + (arguments.empty() ? "" : " " + arguments);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    return CreateProcessA(exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info_) !=
           FALSE;
}

void Program::Kill()
{
    if (!info_.hProcess)
        return;
    if (Running()) {
        TerminateProcess(info_.hProcess, 1);
        WaitForSingleObject(info_.hProcess, 10000);
    }
    CloseHandle(info_.hProcess);
    CloseHandle(info_.hThread);
    info_ = {};
}

bool Program::Running() const
{
    return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

HWND Program::Window(const std::string& title, const char* className) const
{
    Search search{info_.dwProcessId, title, className, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found.empty() ? nullptr : search.found.front();
}

HWND Program::WaitWindow(const std::string& title, const char* className, int timeoutMs) const
{
    HWND found = nullptr;
    WaitUntil([&] { return (found = Window(title, className)) != nullptr; }, timeoutMs);
    return found;
}

std::vector<HWND> Program::WindowsOfClass(const char* className) const
{
    Search search{info_.dwProcessId, "", className, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

LRESULT Program::SendWithBuffer(HWND window, UINT message, WPARAM wParam, void* answer, SIZE_T bytes) const
{
    // Wine passes the pointer of such a message between processes as it is: the buffer lives in
    // the program's own memory.
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, info_.dwProcessId);
    if (!process)
        return 0;
    LRESULT result = 0;
    void* remote = VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT, PAGE_READWRITE);
    if (remote) {
        result = SendMessageA(window, message, wParam, reinterpret_cast<LPARAM>(remote));
        ReadProcessMemory(process, remote, answer, bytes, nullptr);
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return result;
}

std::string Program::StatusText(HWND status, int part) const
{
    char text[1024] = {};
    SendWithBuffer(status, SB_GETTEXTA, part, text, sizeof text - 1);
    return text;
}

std::vector<int> Program::StatusPartEdges(HWND status) const
{
    int edges[64] = {};
    const LRESULT parts = SendWithBuffer(status, SB_GETPARTS, 64, edges, sizeof edges);
    return std::vector<int>(edges, edges + (parts > 0 && parts <= 64 ? parts : 0));
}

std::string TextOf(HWND window)
{
    char text[1024] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ChosenRowText(HWND combo)
{
    const LRESULT row = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    // Between processes Wine hands the row over as UTF-16, whichever way it is asked for.
    wchar_t wide[512] = {};
    if (row < 0 || SendMessageW(combo, CB_GETLBTEXTLEN, row, 0) >= 512)
        return "";
    SendMessageW(combo, CB_GETLBTEXT, row, reinterpret_cast<LPARAM>(wide));
    char text[1024] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    return text;
}

std::string ClassOf(HWND window)
{
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

HWND ChildOfClass(HWND parent, const char* className)
{
    ChildSearch search{className, 0, nullptr};
    EnumChildWindows(parent, FindChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND ChildWithId(HWND parent, int id)
{
    ChildSearch search{nullptr, id, nullptr};
    EnumChildWindows(parent, FindChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string MessageBoxText(HWND box)
{
    std::string text;
    EnumChildWindows(box, CollectStaticText, reinterpret_cast<LPARAM>(&text));
    return text;
}

bool CaptureWindow(HWND window, const std::string& unixPath)
{
    // A window that has just been made may still be moved and sized: its place must hold first.
    RECT box = {}, before = {};
    int steady = 0;
    if (!WaitUntil([&] {
            if (!GetWindowRect(window, &box))
                return false;
            steady = EqualRect(&box, &before) ? steady + 1 : 0;
            before = box;
            return steady >= 3;
        }))
        return false;
    const std::string crop = std::to_string(box.right - box.left) + "x" + std::to_string(box.bottom - box.top) + "+" +
                             std::to_string(box.left) + "+" + std::to_string(box.top);
    // Wine paints and hands the picture to the X server a little later: the picture is taken
    // once two grabs in a row agree.
    const std::string grab = "import -window root -crop " + crop + " +repage ppm:";
    const std::string first = ShellQuote(unixPath + ".a.ppm"), second = ShellQuote(unixPath + ".b.ppm");
    const std::string script = grab + first + " && for i in $(seq 100); do " + grab + second + " && cmp -s " + first +
                               " " + second + " && break; mv " + second + " " + first + "; sleep 0.05; done && " +
                               "convert " + first + " -strip -depth 8 " + ShellQuote(unixPath) + "; status=$?; rm -f " +
                               first + " " + second + "; exit $status";
    return RunUnix(script) == 0;
}

bool ReadPpm(const std::string& path, Picture* picture)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return false;
    int maximum = 0;
    const bool header = fscanf(file, "P6 %d %d %d", &picture->width, &picture->height, &maximum) == 3 &&
                        maximum == 255 && fgetc(file) != EOF;
    std::vector<uint8_t> bytes(static_cast<size_t>(picture->width) * picture->height * 3);
    const bool body = header && fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    fclose(file);
    if (!body)
        return false;
    picture->pixels.resize(bytes.size() / 3);
    for (size_t i = 0; i < picture->pixels.size(); ++i)
        picture->pixels[i] = (bytes[3 * i] << 16) | (bytes[3 * i + 1] << 8) | bytes[3 * i + 2];
    return true;
}

POINT ScreenPoint(HWND window, int x, int y)
{
    POINT point{x, y};
    ClientToScreen(window, &point);
    return point;
}

POINT CentreOf(HWND window)
{
    RECT box;
    GetWindowRect(window, &box);
    return POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
}

POINT CloseBoxOf(HWND window)
{
    RECT box;
    GetWindowRect(window, &box);
    POINT client{0, 0};
    ClientToScreen(window, &client);
    // Along the middle of the caption, where the window itself says its close box is.
    const int y = (box.top + (client.x - box.left) + client.y) / 2;
    int first = -1, last = -1;
    for (int x = box.left; x < box.right; ++x) {
        if (SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return first < 0 ? POINT{-1, -1} : POINT{(first + last) / 2, y};
}

}  // namespace gui
