#include "undo_question.h"

#include <stdint.h>
#include <stdlib.h>

#include <new>

#include "odl_host_script.h"

namespace odl_kernel {

namespace {

constexpr int32_t kRecordUndo = 0;
constexpr int32_t kWithoutUndo = 1;
constexpr int32_t kAbandon = 2;

const char kNoMemoryQuestion[] = "There is not enough memory to keep undo for this change. Go on without undo?";
const char kFailedQuestion[] = "Undo cannot be kept for this change. Go on without undo?";

// The bytes the host lets its undo copies take: ODL_UNDO_MEMORY when set (a person's setting,
// and the way a test makes a copy not fit), else as much as can be had.
int64_t UndoMemoryBudget()
{
    const char* setting = getenv("ODL_UNDO_MEMORY");
    return setting && *setting ? strtoll(setting, nullptr, 10) : -1;
}

bool CopyFits(int64_t heldBytes, int32_t samples)
{
    const int64_t bytes = static_cast<int64_t>(samples) * 2;
    const int64_t budget = UndoMemoryBudget();
    if ((budget >= 0 && heldBytes + bytes > budget) || static_cast<uint64_t>(bytes) > SIZE_MAX)
        return false;
    // Room in the address space now; the copy itself may still fail, which HandleUndoError hears.
    char* trial = new (std::nothrow) char[static_cast<size_t>(bytes > 0 ? bytes : 1)];
    delete[] trial;
    return trial != nullptr;
}

bool PersonSaysYes(EditContext* ctx, const char* question)
{
    HWND owner = ctx ? ctx->window : nullptr;
    const UINT flags = MB_YESNO | MB_ICONWARNING | (owner ? 0 : MB_TASKMODAL);
    return MessageBoxA(owner, question, "odlflt", flags) == IDYES;
}

}  // namespace

int32_t AskCheckUndo(EditContext* ctx, int64_t heldBytes, int32_t samples)
{
    if (CopyFits(heldBytes, samples))
        return kRecordUndo;
    return PersonSaysYes(ctx, kNoMemoryQuestion) ? kWithoutUndo : kAbandon;
}

int32_t AskHandleUndoError(EditContext* ctx, int32_t failure)
{
    if (failure == ODL_UNDO_CANCELLED)
        return kAbandon;
    const char* question = failure == ODL_UNDO_NO_MEMORY ? kNoMemoryQuestion : kFailedQuestion;
    return PersonSaysYes(ctx, question) ? kWithoutUndo : kAbandon;
}

}  // namespace odl_kernel
