#include "process_table.h"

// Rows in table order: Parametric (icon 19, help 5000, id 268), Paragraphic (21, 5002, 267),
// Graphic (20, 5001, 266), each with menu group "EQ" and kind 100. A row is listed here once its
// process exists; until then the table is shorter and the descriptor counts only what is here.
const ProcessEntry* ProcessTableRows()
{
    return nullptr;
}

uint32_t ProcessTableRowCount()
{
    return 0;
}
