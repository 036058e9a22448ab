// The stand-in host's scripts as every test and benchmark starts from them.
#pragma once

#include "odl_host_script.h"
#include "odl_ui_script.h"

// Every script back to its defaults, message boxes recorded without being echoed, and no
// progress bar drawn on the terminal.
inline void ResetHostScripts()
{
    OdScript_Reset();
    OdScript_SetMessageEcho(0);
    OdUiScript_Reset();
    OdUi_SetProgressBarMode(OD_PROGRESS_BAR_NEVER);
}
