#include "paragraphic_process.h"

#include "base/heap_block.h"
#include "abi/host_kernel.h"
#include "abi/host_user.h"
#include "paragraphic_dialog.h"
#include "paragraphic_module.h"
#include "paragraphic_presets.h"
#include "paragraphic_stream.h"
#include "response_view.h"
#include "glue/plugin_progress.h"
#include "glue/preset_dialog.h"
#include "base/x87_precision.h"

namespace {

constexpr int32_t kProgressFlagsOwnWindow = 0;

uint32_t PresetRequestFlags(const EditContext* context)
{
    return PRESET_REQUEST_FLAGS | ((context->callFlags & 1u) ? PRESET_REQUEST_MARKED_FLAG : 0u);
}

// The dialog with its bump table, which lives exactly as long as the dialog. Negative: cancelled.
int32_t RunDialog(EditContext* context, ParagraphicSettings* settings)
{
    gRaisedCosineTable = static_cast<int32_t*>(AllocHeapBlock(RAISED_COSINE_COUNT * sizeof(int32_t)));
    if (!gRaisedCosineTable)
        return PROCESS_FAILED;
    const ProcessModule& module = kParagraphicModule;
    const int32_t result = ShowPresetDialog(context, module.dialogTemplate, module.title, module.dialogPage,
                                            module.processId, module.core->payloadFormat, settings,
                                            sizeof(ParagraphicSettings), PresetRequestFlags(context));
    FreeHeapBlock(gRaisedCosineTable);
    gRaisedCosineTable = nullptr;
    return result;
}

}  // namespace

int32_t ODLAPI ParagraphicProcess(EditContext* context)
{
    const HostCallPrecision precision;
    ParagraphicSettings settings = ParagraphicDefaults();
    if (RunDialog(context, &settings) < 0)
        return PROCESS_FAILED;
    NormaliseParagraphic(nullptr, &settings);

    ProgressPrepare(nullptr, &gProgressRecord, 0, 0, kProgressFlagsOwnWindow);
    const int32_t result = ProcessParagraphicStream(context, &gProgressRecord, &settings, context->selStart,
                                                    context->selEnd - context->selStart + 1,
                                                    OdChannelSelectToMask(context->channelSelect), PARAGRAPHIC_TITLE);
    ProgressUnprepare(&gProgressRecord);
    // Every run that went as far as the stream tells the host so, cancelled or failed as well.
    if (result != PROCESS_NOTHING_CHANGED)
        context->resultFlags = PARAGRAPHIC_RESULT_FLAGS;
    return result;
}
