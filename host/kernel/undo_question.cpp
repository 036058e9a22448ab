#include "undo_question.h"

#include <windows.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <new>
#include <string>

#include "host_sound_internal.h"
#include "kernel_state.h"
#include "odl_host_script.h"
#include "store_file.h"
#include "value_store.h"

namespace odl_kernel {

namespace {

constexpr int32_t kRecordUndo = 0;
constexpr int32_t kWithoutUndo = 1;
constexpr int32_t kAbandon = 2;

const char kFailedQuestion[] = "Undo cannot be kept for this change. Go on without undo?";

enum class Room { Fits, NoMemory, NoDisk };

// The bytes the host lets its undo copies take: ODL_UNDO_MEMORY when set (a person's setting,
// and the way a test makes a copy not fit), else as much as can be had.
int64_t UndoMemoryBudget()
{
    const char* setting = getenv("ODL_UNDO_MEMORY");
    return setting && *setting ? strtoll(setting, nullptr, 10) : -1;
}

// The bytes free in the folder of the store files, -1 when the system does not say.
int64_t FreeStoreBytes()
{
    ULARGE_INTEGER free = {};
    return GetDiskFreeSpaceExA(odl_store::StoreFolder(), &free, nullptr, nullptr) ? static_cast<int64_t>(free.QuadPart)
                                                                                  : -1;
}

bool FitsInMemory(int64_t bytes)
{
    if (static_cast<uint64_t>(bytes) > SIZE_MAX)
        return false;
    // Room in the address space now; the copy itself may still fail, which HandleUndoError hears.
    char* trial = new (std::nothrow) char[static_cast<size_t>(bytes > 0 ? bytes : 1)];
    delete[] trial;
    return trial != nullptr;
}

// A long copy goes to a store file, a short one stays in memory where memory has room for it.
Room RoomForCopy(int64_t heldBytes, int64_t bytes)
{
    const int64_t budget = UndoMemoryBudget();
    if (budget >= 0 && heldBytes + bytes > budget)
        return Room::NoMemory;
    if (bytes < static_cast<int64_t>(odl_store::DiskFromBytes()) && FitsInMemory(bytes))
        return Room::Fits;
    const int64_t free = FreeStoreBytes();
    return free < 0 || free >= bytes ? Room::Fits : Room::NoDisk;
}

// "45 KB", "529 MB": bytes in thousands or millions, rounded up.
std::string SizeText(int64_t bytes)
{
    char text[32];
    if (bytes < 1000000)
        snprintf(text, sizeof text, "%lld KB", static_cast<long long>((bytes + 999) / 1000));
    else
        snprintf(text, sizeof text, "%lld MB", static_cast<long long>((bytes + 999999) / 1000000));
    return text;
}

// "this change" or "this change to tones.wav", as the host named the context's sound.
std::string ChangeOf(const EditContext* ctx)
{
    const OdHostSound* sound = FindSound(ctx);
    return sound != nullptr && !sound->name.empty() ? "this change to " + sound->name : std::string("this change");
}

std::string Question(const EditContext* ctx, Room room, int64_t bytes)
{
    const std::string change = ChangeOf(ctx);
    if (room == Room::NoDisk) {
        const int64_t free = FreeStoreBytes();
        return "There is no room to keep undo for " + change + ": it needs " + SizeText(bytes) + " in " +
               odl_store::StoreFolder() + (free >= 0 ? ", which has " + SizeText(free) + " free" : std::string()) +
               ". Go on without undo?";
    }
    return "There is not enough memory to keep undo for " + change + ": it needs " + SizeText(bytes) +
           ". Go on without undo?";
}

bool PersonSaysYes(EditContext* ctx, const std::string& question)
{
    HWND owner = ctx ? ctx->window : nullptr;
    const UINT flags = MB_YESNO | MB_ICONWARNING | (owner ? 0 : MB_TASKMODAL);
    return MessageBoxA(owner, question.c_str(), State().messageTitle.c_str(), flags) == IDYES;
}

}  // namespace

int32_t AskCheckUndo(EditContext* ctx, int64_t heldBytes, int32_t samples)
{
    const int64_t bytes = static_cast<int64_t>(samples) * 2;
    const Room room = RoomForCopy(heldBytes, bytes);
    if (room == Room::Fits)
        return kRecordUndo;
    return PersonSaysYes(ctx, Question(ctx, room, bytes)) ? kWithoutUndo : kAbandon;
}

int32_t AskHandleUndoError(EditContext* ctx, int32_t failure, int32_t samples)
{
    if (failure == ODL_UNDO_CANCELLED)
        return kAbandon;
    const int64_t bytes = static_cast<int64_t>(samples) * 2;
    const std::string question = failure == ODL_UNDO_NO_MEMORY ? Question(ctx, Room::NoMemory, bytes)
                                 : failure == ODL_UNDO_NO_ROOM ? Question(ctx, Room::NoDisk, bytes)
                                                               : std::string(kFailedQuestion);
    return PersonSaysYes(ctx, question) ? kWithoutUndo : kAbandon;
}

}  // namespace odl_kernel
