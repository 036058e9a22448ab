#include "process_table.h"

#include <utility>

namespace {

// A module's row: its process, its menu entry under "EQ", its cell of the icon strip, its help
// string and the process id its preset dialog request carries.
constexpr ProcessEntry RowOf(const ProcessModule& module)
{
    return {0,
            module.run,
            PROCESS_KIND,
            "EQ",
            module.menuItem,
            module.iconIndex,
            module.helpString,
            module.processId,
            {0, 0, 0}};
}

template <size_t... Row>
constexpr ProcessTable TableOf(std::index_sequence<Row...>)
{
    return {{RowOf(*kProcessModules[Row])...}};
}

// Every module whole, and no two sharing a process id, a help string or a page.
constexpr bool ModulesAgree()
{
    for (size_t i = 0; i < PROCESS_MODULE_COUNT; ++i) {
        if (!IsWholeModule(*kProcessModules[i]))
            return false;
        for (size_t j = i + 1; j < PROCESS_MODULE_COUNT; ++j) {
            const ProcessModule& a = *kProcessModules[i];
            const ProcessModule& b = *kProcessModules[j];
            if (a.processId == b.processId || a.helpString == b.helpString || a.dialogTemplate == b.dialogTemplate)
                return false;
        }
    }
    return true;
}

static_assert(ModulesAgree(), "a process descriptor is not whole, or two share an id, a help string or a page");

}  // namespace

constexpr ProcessTable kProcessTable = TableOf(std::make_index_sequence<PROCESS_TABLE_ROWS>());
