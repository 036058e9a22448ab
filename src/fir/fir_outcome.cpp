#include "fir_outcome.h"

#include <windows.h>

#include "abi/host_kernel.h"
#include "abi/host_user.h"
#include "glue/plugin_module.h"
#include "glue/plugin_progress.h"

void LoadFirRefusalText(int32_t code, char* text)
{
    if (LoadStringA(PluginModule(), static_cast<UINT>(code), text, FIR_REFUSAL_TEXT_CAPACITY) <= 0)
        wsprintfA(text, FIR_UNDESIGNABLE_FORMAT, code);
}

void ReportFirRefusal(int32_t code)
{
    char text[FIR_REFUSAL_TEXT_CAPACITY];
    LoadFirRefusalText(code, text);
    OdMsgBox(nullptr, MB_ICONWARNING, text);
}

int32_t RunFirWithProgress(EditContext* context, SignalFormat format, FilterDesignSpec* spec, const char* title,
                           HWND owner, int32_t progressFlags)
{
    ProgressPrepare(owner, &gProgressRecord, 0, 0, progressFlags);
    const int32_t result = RunFirProcess(context, format, spec, title);
    ProgressUnprepare(&gProgressRecord);
    return result;
}
