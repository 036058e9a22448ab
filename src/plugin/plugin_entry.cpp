// The export OndrelPlugIn, the descriptor it hands out, and the menu handle it keeps.
#include "abi/plugin_descriptor.h"
#include "process_table.h"

namespace {

// Read-only and constant-initialised: the host may read it at any time after query 100.
const PluginDescriptor kDescriptor = {
    PLUGIN_DESCRIPTOR_SIZE, 0, {'O', 'F', 'L', 'T'}, PLUGIN_VERSION,     PLUGIN_VERSION,     {0, 0},
    PLUGIN_ICON_BITMAP,     0, PLUGIN_NAME_STRING,   PROCESS_TABLE_ROWS, kProcessTable.rows,
};

HMENU gHeldMenu = nullptr;

// The host's menu is left as it is: the hook only receives the menu and whether it opens.
void MenuHook(HMENU menu, int opening) {}

// The host window is the second 32-bit word of the record arg points to: the same position as
// `window` in the EditContext, so the context's own layout reads it in both builds.
HWND HostWindowOf(intptr_t arg)
{
    return reinterpret_cast<const EditContext*>(arg)->window;
}

}  // namespace

const PluginDescriptor* PluginDescriptorRecord()
{
    return &kDescriptor;
}

HMENU HeldMenuHandle()
{
    return gHeldMenu;
}

extern "C" intptr_t ODLAPI OndrelPlugIn(int32_t code, intptr_t arg, intptr_t third, intptr_t fourth)
{
    switch (code) {
    case PLUGIN_CODE_IDLE:
        return 0;
    case PLUGIN_CODE_MENU_OPEN:
    case PLUGIN_CODE_MENU_OPEN_AGAIN:
        if (arg) {
            gHeldMenu = GetMenu(HostWindowOf(arg));
            MenuHook(gHeldMenu, 1);
        }
        return 0;
    case PLUGIN_CODE_MENU_CLOSE:
    case PLUGIN_CODE_MENU_CLOSE_AGAIN:
        if (gHeldMenu)
            MenuHook(gHeldMenu, 0);
        return 0;
    case PLUGIN_CODE_QUERY:
        return reinterpret_cast<intptr_t>(&kDescriptor);
    default:
        return PLUGIN_UNKNOWN_CODE_ANSWER;
    }
}
