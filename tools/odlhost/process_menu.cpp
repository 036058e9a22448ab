#include "process_menu.h"

#include <ctype.h>
#include <string.h>

namespace {

constexpr int kIconSize = 16;
constexpr uint32_t kMostRowsBelievable = 1000;
constexpr int kHelpCapacity = 512;

std::string LoadText(HMODULE module, UINT id)
{
    char text[kHelpCapacity] = {};
    const int length = LoadStringA(module, id, text, kHelpCapacity);
    return length > 0 ? std::string(text, static_cast<size_t>(length)) : std::string();
}

std::string MenuText(HMENU menu, int position)
{
    char text[128] = {};
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

std::string WithoutMnemonic(const std::string& text)
{
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

char MnemonicOf(const std::string& text)
{
    const size_t mark = text.find('&');
    return mark + 1 < text.size() ? static_cast<char>(toupper(static_cast<unsigned char>(text[mark + 1]))) : 0;
}

// The plug-in's names carry no mnemonics: each gets the first of its letters that no other
// entry of its menu uses yet ("EQ" beside "&Edit" becomes "E&Q").
std::string WithMnemonic(HMENU menu, const std::string& name)
{
    if (name.find('&') != std::string::npos)
        return name;
    std::string taken;
    for (int i = 0, count = GetMenuItemCount(menu); i < count; ++i)
        taken += MnemonicOf(MenuText(menu, i));
    for (size_t i = 0; i < name.size(); ++i) {
        const char letter = static_cast<char>(toupper(static_cast<unsigned char>(name[i])));
        if (isalnum(static_cast<unsigned char>(letter)) && taken.find(letter) == std::string::npos)
            return name.substr(0, i) + "&" + name.substr(i);
    }
    return name;
}

HMENU GroupMenu(HMENU bar, const char* group)
{
    for (int i = 0, count = GetMenuItemCount(bar); i < count; ++i) {
        if (WithoutMnemonic(MenuText(bar, i)) == group)
            return GetSubMenu(bar, i);
    }
    HMENU menu = CreatePopupMenu();
    AppendMenuA(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(menu), WithMnemonic(bar, group).c_str());
    return menu;
}

}  // namespace

PluginHost::~PluginHost()
{
    for (ProcessRow& row : rows_) {
        if (row.icon)
            DeleteObject(row.icon);
    }
    if (module_)
        FreeLibrary(module_);
}

bool PluginHost::Load(const std::string& path, std::string* problem)
{
    module_ = LoadLibraryA(path.c_str());
    if (!module_) {
        *problem = "The plug-in " + path + " cannot be loaded (error " + std::to_string(GetLastError()) + ").";
        return false;
    }
    entry_ = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module_, "OndrelPlugIn")));
    const intptr_t answer = entry_ ? entry_(PLUGIN_CODE_QUERY, 0, 0, 0) : 0;
    descriptor_ = answer == 0 || answer == PLUGIN_UNKNOWN_CODE_ANSWER
                      ? nullptr
                      : reinterpret_cast<const PluginDescriptor*>(answer);
    if (!descriptor_ || descriptor_->processCount > kMostRowsBelievable ||
        (descriptor_->processCount > 0 && !descriptor_->processes)) {
        *problem = path + " is not a filter plug-in: it gives no usable descriptor.";
        descriptor_ = nullptr;
        return false;
    }
    for (uint32_t i = 0; i < descriptor_->processCount; ++i) {
        const ProcessEntry& entry = descriptor_->processes[i];
        rows_.push_back(ProcessRow{&entry, kFirstProcessCommand + i, LoadText(module_, entry.helpString), nullptr});
    }
    CutIcons();
    return true;
}

// Each row's cell of the icon strip: 16 rows of pixels per cell from the top, the icon in the
// cell's left 16 columns.
void PluginHost::CutIcons()
{
    HBITMAP strip = static_cast<HBITMAP>(
        LoadImageA(module_, MAKEINTRESOURCEA(descriptor_->iconBitmap), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    if (!strip)
        return;
    BITMAP size = {};
    GetObjectA(strip, sizeof size, &size);
    HDC screen = GetDC(nullptr);
    HDC from = CreateCompatibleDC(screen);
    HDC to = CreateCompatibleDC(screen);
    HGDIOBJ oldFrom = SelectObject(from, strip);
    for (ProcessRow& row : rows_) {
        const int top = static_cast<int>(row.entry->iconIndex) * kIconSize;
        if (top + kIconSize > size.bmHeight)
            continue;
        row.icon = CreateCompatibleBitmap(screen, kIconSize, kIconSize);
        HGDIOBJ oldTo = SelectObject(to, row.icon);
        BitBlt(to, 0, 0, kIconSize, kIconSize, from, 0, top, SRCCOPY);
        SelectObject(to, oldTo);
    }
    SelectObject(from, oldFrom);
    DeleteDC(from);
    DeleteDC(to);
    ReleaseDC(nullptr, screen);
    DeleteObject(strip);
}

void PluginHost::AddMenus(HMENU bar)
{
    for (const ProcessRow& row : rows_) {
        const char* group = row.entry->menuGroup ? row.entry->menuGroup : "Process";
        HMENU menu = GroupMenu(bar, group);
        AppendMenuA(menu, MF_STRING, row.command,
                    WithMnemonic(menu, row.entry->menuItem ? row.entry->menuItem : "?").c_str());
        if (row.icon) {
            MENUITEMINFOA item = {};
            item.cbSize = sizeof item;
            item.fMask = MIIM_BITMAP;
            item.hbmpItem = row.icon;
            SetMenuItemInfoA(menu, row.command, FALSE, &item);
        }
    }
}

void PluginHost::MenuShown(EditContext* context)
{
    if (entry_)
        entry_(PLUGIN_CODE_MENU_OPEN, reinterpret_cast<intptr_t>(context), 0, 0);
}

void PluginHost::MenuGoing()
{
    if (entry_)
        entry_(PLUGIN_CODE_MENU_CLOSE, 0, 0, 0);
}

const ProcessRow* PluginHost::RowOfCommand(UINT command) const
{
    for (const ProcessRow& row : rows_) {
        if (row.command == command)
            return &row;
    }
    return nullptr;
}

std::string PluginPathBesideProgram()
{
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    const size_t slash = folder.find_last_of("\\/");
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
    return folder + "ODLFLT32.dll";
}
