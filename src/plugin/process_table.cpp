#include "process_table.h"

#include "graphic/graphic_process.h"
#include "paragraphic/paragraphic_process.h"
#include "parametric/parametric_process.h"
#include "resources/resource_ids.h"

// Each row names its process, its menu entry under "EQ", its cell of the icon strip, its help
// string and the process id its preset dialog request carries.
const ProcessEntry kProcessTable[PROCESS_TABLE_ROWS] = {
    {0,
     ParametricProcess,
     PROCESS_KIND,
     "EQ",
     "Parametric...",
     19,
     IDS_HELP_PARAMETRIC,
     PARAMETRIC_PROCESS_ID,
     {0, 0, 0}},
    {0,
     ParagraphicProcess,
     PROCESS_KIND,
     "EQ",
     "Paragraphic...",
     21,
     IDS_HELP_PARAGRAPHIC,
     PARAGRAPHIC_PROCESS_ID,
     {0, 0, 0}},
    {0, GraphicProcess, PROCESS_KIND, "EQ", "Graphic...", 20, IDS_HELP_GRAPHIC, GRAPHIC_PROCESS_ID, {0, 0, 0}},
};
