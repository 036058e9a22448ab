#include "odl_ui_script.h"
#include "preset_script.h"
#include "progress_log.h"
#include "ui_interaction.h"

extern "C" ODLUSR_API void ODLAPI OdUiScript_Reset(void)
{
    ResetProgressLog();
    ResetPresetScript();
    HandUiToScript();
}
