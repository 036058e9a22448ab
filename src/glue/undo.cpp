#include "undo.h"

#include "abi/host_kernel.h"
#include "abi/host_user.h"

namespace {

ProgressRecord* gUndoProgressSlot = nullptr;

const char kCreatingUndoTitle[] = "Creating Undo";

enum { UNDO_FIRST_CALL = 1, UNDO_SECOND_CALL = 0 };

}  // namespace

ProgressRecord* UndoProgressSlot()
{
    return gUndoProgressSlot;
}

int32_t PrepareUndo(ProgressRecord* progress, const char* title, EditContext* context, int32_t first, int32_t count,
                    int32_t operation)
{
    const int32_t channels = static_cast<int32_t>(context->channelCount);
    const int32_t answer = CheckUndoOK(context, count * channels);
    if (answer == UNDO_GO_ON_WITHOUT)
        return 1;
    if (answer == UNDO_ABANDON)
        return 0;

    // The host opens its undo entry with the first two calls; their results are its own business.
    UndoRequest request{};
    request.operation = UNDO_FIRST_CALL;
    AddUndoOperation(context, &request, 0, nullptr);
    request.operation = UNDO_SECOND_CALL;
    AddUndoOperation(context, &request, 0, nullptr);

    request.operation = operation;
    request.first = first * channels;
    request.count = count * channels;
    ProgressInitEx(0, progress, kCreatingUndoTitle, 0);
    gUndoProgressSlot = progress;
    const int32_t result = AddUndoOperation(context, &request, first * channels, UndoProgress);
    gUndoProgressSlot = nullptr;
    ProgressEnd(progress);

    if (result < 0)
        return HandleUndoError(context, result) == UNDO_ABANDON ? 0 : 1;
    OdSetUndoText(context, title);
    return 1;
}

int32_t ODLAPI UndoProgress(int32_t code, int32_t n)
{
    ProgressRecord* progress = gUndoProgressSlot;
    switch (code) {
    case 0:
        ProgressInitEx(0, progress, nullptr, n + 1);
        return 1;
    case 1:
        return ProgressUpdateEx(progress, 0, progress->lastPosition + 1, 1) != 0 ? 1 : 0;
    default:
        return 1;
    }
}
