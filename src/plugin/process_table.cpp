#include "process_table.h"

#include "graphic/graphic_process.h"
#include "paragraphic/paragraphic_process.h"
#include "parametric/parametric_process.h"
#include "resources/resource_ids.h"

namespace {

// Rows in table order: Parametric (icon 19, help 5000, id 268), Paragraphic (21, 5002, 267),
// Graphic (20, 5001, 266), each with menu group "EQ" and kind 100. A row is listed here once its
// process exists; until then the table is shorter and the descriptor counts only what is here.
const ProcessEntry kProcessTable[] = {
    {0, ParametricProcess, PROCESS_KIND, "EQ", "Parametric...", 19, IDS_HELP_PARAMETRIC, PARAMETRIC_PROCESS_ID,
     {0, 0, 0}},
    {0, ParagraphicProcess, PROCESS_KIND, "EQ", "Paragraphic...", 21, IDS_HELP_PARAGRAPHIC, PARAGRAPHIC_PROCESS_ID,
     {0, 0, 0}},
    {0, GraphicProcess, PROCESS_KIND, "EQ", "Graphic...", 20, IDS_HELP_GRAPHIC, GRAPHIC_PROCESS_ID, {0, 0, 0}},
};

}  // namespace

const ProcessEntry* ProcessTableRows()
{
    return kProcessTable;
}

uint32_t ProcessTableRowCount()
{
    return sizeof kProcessTable / sizeof kProcessTable[0];
}
