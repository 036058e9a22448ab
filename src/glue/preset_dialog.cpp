#include "preset_dialog.h"

#include <string.h>

#include "abi/host_user.h"
#include "plugin_module.h"

void FillPresetDialogRequest(PresetDialogRequest* request, EditContext* context, uint32_t dialogId, const char* title,
                             DLGPROC dialogProc, uint32_t processId, const char* payloadFormat, void* payload,
                             uint32_t payloadSize, uint32_t flags)
{
    memset(request, 0, sizeof *request);
    request->structSize = PRESET_REQUEST_SIZE;
    request->flags = flags | ((context->callFlags & 1) ? uint32_t{PRESET_REQUEST_MARKED_FLAG} : 0u);
    request->module = PluginModule();
    request->dialogId = dialogId;
    request->dialogProc = dialogProc;
    request->context = context;
    request->payloadSize = payloadSize;
    request->payload = payload;
    request->payloadFormat = payloadFormat;
    request->storeKey = PRESET_STORE_KEY;
    request->title = title;
    request->processId = processId;
}

int32_t ShowPresetDialog(EditContext* context, uint32_t dialogId, const char* title, DLGPROC dialogProc,
                         uint32_t processId, const char* payloadFormat, void* payload, uint32_t payloadSize,
                         uint32_t flags)
{
    PresetDialogRequest request;
    FillPresetDialogRequest(&request, context, dialogId, title, dialogProc, processId, payloadFormat, payload,
                            payloadSize, flags);
    return PresetDialogBox(context->window, &request);
}
