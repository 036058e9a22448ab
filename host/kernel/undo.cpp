// Undo: the host's answers, and real copies of the samples a process is about to change.
//
// A process opens an entry with two AddUndoOperation calls (operations 1 and 0), which the host
// only records, and then asks for the copy with its own operation code. The copy is made in
// chunks with a progress report after each, so that a long copy can be cancelled.
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "host_sound_internal.h"
#include "kernel_state.h"
#if defined(_WIN32)
#include "undo_question.h"
#endif

namespace {

using odl_kernel::State;

bool IsCopyRequest(const UndoRequest& request)
{
    return request.operation != 0 && request.operation != 1;
}

bool InsideSound(const OdHostSound& sound, int32_t first, int32_t count)
{
    return first >= 0 && count >= 0 &&
           static_cast<int64_t>(first) + count <= static_cast<int64_t>(sound.samples.Size());
}

int32_t ChunkCount(int32_t count, int32_t chunk)
{
    return count == 0 ? 1 : static_cast<int32_t>((static_cast<int64_t>(count) + chunk - 1) / chunk);
}

// Samples moved between two stores per step: what memory holds of a copy at any time.
constexpr size_t kStepSamples = size_t{1} << 19;

// Samples from..from+count-1 of `source` copied to `target` from `to`, a bounded step at a time.
bool CopyBetween(const odl_kernel::SampleStore& source, size_t from, odl_kernel::SampleStore& target, size_t to,
                 size_t count, std::vector<int16_t>& step)
{
    for (size_t done = 0; done < count;) {
        const size_t n = std::min(step.size(), count - done);
        if (!source.Read(from + done, n, step.data()) || !target.Write(to + done, n, step.data()))
            return false;
        done += n;
    }
    return true;
}

std::vector<int16_t>* StepBuffer(std::vector<int16_t>& step, size_t samples)
{
    try {
        step.resize(std::min(samples, kStepSamples));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return &step;
}

int32_t CopyFailure(const odl_kernel::SampleStore& copy)
{
    return copy.LastFailure() == odl_store::StoreFailure::NoRoom ? ODL_UNDO_NO_ROOM : ODL_UNDO_NO_MEMORY;
}

// Copies samples first..first+count-1, telling the callback the number of chunks (as the index
// of the last one, code 0) and then each finished chunk (code 1).
int32_t CopySamples(const OdHostSound& sound, int32_t first, int32_t count, UndoProgressCallback callback,
                    odl_kernel::SampleStore& copy)
{
    const int32_t chunk = State().undoChunkSamples;
    const int32_t chunks = ChunkCount(count, chunk);
    std::vector<int16_t> step;
    if (!copy.Resize(static_cast<size_t>(count)) || !StepBuffer(step, static_cast<size_t>(count)))
        return CopyFailure(copy);
    if (callback != nullptr)
        callback(0, chunks - 1);
    for (int32_t k = 0; k < chunks; ++k) {
        const int32_t begin = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(k) * chunk, count));
        const int32_t end = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(k + 1) * chunk, count));
        if (!CopyBetween(sound.samples, static_cast<size_t>(first) + begin, copy, static_cast<size_t>(begin),
                         static_cast<size_t>(end - begin), step))
            return CopyFailure(copy);
        if (callback != nullptr && callback(1, k) == 0)
            return ODL_UNDO_CANCELLED;
    }
    return 0;
}

int32_t MakeUndoEntry(EditContext* ctx, int32_t first, int32_t count, UndoProgressCallback callback)
{
    if (State().undoCopyFailure != 0)
        return State().undoCopyFailure;
    OdHostSound* sound = odl_kernel::FindSound(ctx);
    if (sound == nullptr)
        return ODL_UNDO_NO_SOUND;
    if (!InsideSound(*sound, first, count))
        return ODL_UNDO_BAD_RANGE;
    std::unique_ptr<odl_kernel::SampleStore> copy;
    try {
        copy = std::make_unique<odl_kernel::SampleStore>();
    } catch (const std::bad_alloc&) {
        return ODL_UNDO_NO_MEMORY;
    }
    const int32_t result = CopySamples(*sound, first, count, callback, *copy);
    if (result == 0)
        State().undoEntries.push_back(odl_kernel::UndoEntryRecord{sound, first, std::move(copy), ""});
    return result;
}

// Samples sound[at..at+n-1] and copy[from..from+n-1] change places, through `now` and `then`.
// On failure `intact` tells whether both hold again what they held before (a failed write is
// put right from the values still in memory).
bool SwapStep(odl_kernel::SampleStore& sound, size_t at, odl_kernel::SampleStore& copy, size_t from, size_t n,
              int16_t* now, int16_t* then, bool* intact)
{
    *intact = true;
    if (!sound.Read(at, n, now) || !copy.Read(from, n, then))
        return false;
    if (!sound.Write(at, n, then)) {
        *intact = sound.Write(at, n, now);
        return false;
    }
    if (!copy.Write(from, n, now)) {
        *intact = copy.Write(from, n, then) && sound.Write(at, n, now);
        return false;
    }
    return true;
}

// The entry's copy and the samples it covers change places, a bounded step at a time: no third
// copy of them is made. A step that fails has the steps before it swapped back (a swap is its
// own inverse), so that the sound and its copy are as they were: kSwapFailed. kSwapBroken when
// even that fails.
constexpr int32_t kSwapFailed = -1;
constexpr int32_t kSwapBroken = -2;

int32_t SwapWithSound(odl_kernel::UndoEntryRecord& record, UndoProgressCallback callback)
{
    odl_kernel::SampleStore& copy = *record.samples;
    odl_kernel::SampleStore& sound = record.sound->samples;
    std::vector<int16_t> now, then;
    if (!StepBuffer(now, copy.Size()) || !StepBuffer(then, copy.Size()))
        return kSwapFailed;
    const size_t first = static_cast<size_t>(record.first);
    const auto swapFrom = [&](size_t done, bool* intact) {
        const size_t n = std::min(now.size(), copy.Size() - done);
        return SwapStep(sound, first + done, copy, done, n, now.data(), then.data(), intact);
    };
    if (callback != nullptr)
        callback(0, static_cast<int32_t>((copy.Size() + now.size() - 1) / now.size()) - 1);
    bool intact = true;
    for (size_t done = 0; done < copy.Size(); done += now.size()) {
        if (swapFrom(done, &intact)) {
            if (callback != nullptr)
                callback(1, static_cast<int32_t>(done / now.size()));
            continue;
        }
        for (size_t back = 0; intact && back < done; back += now.size()) {
            if (!swapFrom(back, &intact))
                break;
        }
        return intact ? kSwapFailed : kSwapBroken;
    }
    return 0;
}

void Release(odl_kernel::UndoEntryRecord& record)
{
    record.sound = nullptr;
    record.samples->Clear();
}

#if defined(_WIN32)
// Bytes of the copies that can still be restored.
int64_t HeldUndoBytes()
{
    int64_t bytes = 0;
    for (const odl_kernel::UndoEntryRecord& entry : State().undoEntries) {
        if (entry.sound != nullptr)
            bytes += static_cast<int64_t>(entry.samples->Size()) * 2;
    }
    return bytes;
}
#endif

// The newest entry of the context's sound, which OdSetUndoText names.
odl_kernel::UndoEntryRecord* NewestEntryOf(const EditContext* ctx)
{
    const OdHostSound* sound = odl_kernel::FindSound(ctx);
    auto& entries = State().undoEntries;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (sound != nullptr && it->sound == sound)
            return &*it;
    }
    return nullptr;
}

}  // namespace

namespace odl_kernel {

void ForgetUndoEntries(const OdHostSound* sound)
{
    for (UndoEntryRecord& entry : State().undoEntries) {
        if (entry.sound == sound)
            Release(entry);
    }
}

}  // namespace odl_kernel

extern "C" {

int32_t ODLAPI CheckUndoOK(EditContext* ctx, int32_t samples)
{
    State().checkUndoCount += 1;
    State().lastCheckUndoSamples = samples;
#if defined(_WIN32)
    if (odl_kernel::MessagesWaitForPerson())
        return odl_kernel::AskCheckUndo(ctx, HeldUndoBytes(), samples);
#endif
    return State().checkUndoAnswer;
}

int32_t ODLAPI AddUndoOperation(EditContext* ctx, UndoRequest* request, int32_t first, UndoProgressCallback callback)
{
    OdUndoCall call{ctx, 0, 0, 0, first, callback != nullptr, 0};
    if (request != nullptr) {
        call.operation = request->operation;
        call.first = request->first;
        call.count = request->count;
        if (IsCopyRequest(*request)) {
            State().lastCopySamples = request->count;
            call.result = MakeUndoEntry(ctx, first, request->count, callback);
        }
    }
    State().undoCalls.push_back(call);
    return call.result;
}

int32_t ODLAPI HandleUndoError(EditContext* ctx, int32_t failure)
{
    State().handleUndoErrorCount += 1;
    State().lastUndoFailure = failure;
#if defined(_WIN32)
    if (odl_kernel::MessagesWaitForPerson())
        return odl_kernel::AskHandleUndoError(ctx, failure, State().lastCopySamples);
#endif
    return State().handleUndoErrorAnswer;
}

void ODLAPI OdSetUndoText(EditContext* ctx, const char* text)
{
    const char* name = text != nullptr ? text : "";
    State().undoTextCount += 1;
    State().undoText = name;
    if (odl_kernel::UndoEntryRecord* entry = NewestEntryOf(ctx))
        entry->text = name;
}

void OdScript_SetCheckUndoAnswer(int32_t answer)
{
    State().checkUndoAnswer = answer;
}

void OdScript_SetHandleUndoErrorAnswer(int32_t answer)
{
    State().handleUndoErrorAnswer = answer;
}

void OdScript_FailUndoCopy(int32_t code)
{
    State().undoCopyFailure = code;
}

void OdScript_FailStoreWrites(int32_t nth, int32_t failing)
{
    odl_store::FailWritesFrom(nth, failing);
}

void OdScript_SetUndoChunk(int32_t samples)
{
    State().undoChunkSamples = std::max(1, samples);
}

int32_t OdScript_CheckUndoCount(void)
{
    return State().checkUndoCount;
}

int32_t OdScript_LastCheckUndoSamples(void)
{
    return State().lastCheckUndoSamples;
}

int32_t OdScript_HandleUndoErrorCount(void)
{
    return State().handleUndoErrorCount;
}

int32_t OdScript_LastUndoFailure(void)
{
    return State().lastUndoFailure;
}

int32_t OdScript_UndoCallCount(void)
{
    return static_cast<int32_t>(State().undoCalls.size());
}

int32_t OdScript_UndoCallAt(int32_t index, OdUndoCall* call)
{
    if (index < 0 || index >= OdScript_UndoCallCount() || call == nullptr)
        return -1;
    *call = State().undoCalls[index];
    return 0;
}

int32_t OdScript_UndoTextCount(void)
{
    return State().undoTextCount;
}

const char* OdScript_UndoText(void)
{
    return State().undoText.c_str();
}

int32_t OdScript_UndoEntryCount(void)
{
    return static_cast<int32_t>(State().undoEntries.size());
}

int32_t OdScript_UndoEntryAt(int32_t index, OdUndoEntry* entry)
{
    if (index < 0 || index >= OdScript_UndoEntryCount() || entry == nullptr)
        return -1;
    const odl_kernel::UndoEntryRecord& record = State().undoEntries[index];
    *entry = OdUndoEntry{record.sound, record.first, static_cast<int32_t>(record.samples->Size()),
                         record.samples->Data(), record.text.c_str()};
    return 0;
}

int32_t OdScript_UndoEntryInfoAt(int32_t index, OdUndoEntry* entry)
{
    if (index < 0 || index >= OdScript_UndoEntryCount() || entry == nullptr)
        return -1;
    const odl_kernel::UndoEntryRecord& record = State().undoEntries[index];
    *entry = OdUndoEntry{record.sound, record.first, static_cast<int32_t>(record.samples->Size()), nullptr,
                         record.text.c_str()};
    return 0;
}

int32_t OdScript_RestoreUndo(int32_t index)
{
    if (index < 0 || index >= OdScript_UndoEntryCount())
        return -1;
    const odl_kernel::UndoEntryRecord& record = State().undoEntries[index];
    if (record.sound == nullptr)
        return -1;
    const size_t count = record.samples->Size();
    std::vector<int16_t> step;
    return StepBuffer(step, count) && CopyBetween(*record.samples, 0, record.sound->samples,
                                                  static_cast<size_t>(record.first), count, step)
               ? 0
               : -1;
}

int32_t OdScript_SwapUndo(int32_t index)
{
    return OdScript_SwapUndoReporting(index, nullptr);
}

int32_t OdScript_SwapUndoReporting(int32_t index, UndoProgressCallback callback)
{
    if (index < 0 || index >= OdScript_UndoEntryCount())
        return kSwapFailed;
    odl_kernel::UndoEntryRecord& record = State().undoEntries[index];
    return record.sound != nullptr ? SwapWithSound(record, callback) : kSwapFailed;
}

void OdScript_ReleaseUndo(int32_t index)
{
    if (index >= 0 && index < OdScript_UndoEntryCount())
        Release(State().undoEntries[index]);
}

}  // extern "C"
