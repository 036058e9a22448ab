// The plug-in as the editor loads it: the library, its export, the descriptor of query 100 and a
// menu built from the process table (a pop-up per menu group, an item per row with its icon cell
// from the descriptor's bitmap strip and its help string).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "abi/edit_context.h"
#include "abi/plugin_descriptor.h"

enum { kFirstProcessCommand = 2000 };

struct ProcessRow {
    const ProcessEntry* entry = nullptr;
    UINT command = 0;
    std::string help;
    HBITMAP icon = nullptr;
};

class PluginHost {
public:
    PluginHost() = default;
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    // Loads the library and asks it for its descriptor (code 100). False with the reason.
    bool Load(const std::string& path, std::string* problem);
    // Appends the menu groups to the menu bar, in table order.
    void AddMenus(HMENU bar);
    // Code 4 once the window shows the menu, code 5 before the menu goes.
    void MenuShown(EditContext* context);
    void MenuGoing();

    const ProcessRow* RowOfCommand(UINT command) const;
    const std::vector<ProcessRow>& Rows() const { return rows_; }

private:
    using Entry = intptr_t(ODLAPI*)(int32_t code, intptr_t arg, intptr_t third, intptr_t fourth);
    void CutIcons();

    HMODULE module_ = nullptr;
    Entry entry_ = nullptr;
    const PluginDescriptor* descriptor_ = nullptr;
    std::vector<ProcessRow> rows_;
};

// The plug-in library beside the program.
std::string PluginPathBesideProgram();
