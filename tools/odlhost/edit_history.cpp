#include "edit_history.h"

#include <algorithm>
#include <new>

#include "odl_host_script.h"

namespace {

StepRange RangeOf(const OdUndoEntry& entry, int32_t channels)
{
    const int32_t firstFrame = entry.first / channels;
    const int32_t lastFrame = (entry.first + std::max(entry.count, 1) - 1) / channels;
    return StepRange{firstFrame, lastFrame - firstFrame + 1};
}

}  // namespace

void EditHistory::Clear()
{
    steps_.clear();
    done_ = 0;
    savedAt_ = 0;
}

void EditHistory::Record(int32_t entryIndex)
{
    // The steps undone go, and the saved sound with them when it lay among them.
    if (savedAt_ != kOutOfReach && savedAt_ > done_)
        savedAt_ = kOutOfReach;
    steps_.resize(done_);
    steps_.push_back(Step{entryIndex, {}});
    done_ = steps_.size();
}

std::string EditHistory::TextOf(const Step& step) const
{
    OdUndoEntry entry{};
    return OdScript_UndoEntryAt(step.entryIndex, &entry) == 0 && entry.text ? entry.text : "";
}

std::string EditHistory::UndoText() const
{
    return CanUndo() ? TextOf(steps_[done_ - 1]) : "";
}

std::string EditHistory::RedoText() const
{
    return CanRedo() ? TextOf(steps_[done_]) : "";
}

StepResult EditHistory::Undo(OdHostSound* sound, StepRange* changed)
{
    if (!CanUndo())
        return StepResult::NothingToDo;
    Step& step = steps_[done_ - 1];
    OdUndoEntry entry{};
    if (OdScript_UndoEntryAt(step.entryIndex, &entry) != 0 || entry.sound != sound)
        return StepResult::NothingToDo;
    const int16_t* now = OdHostSound_Data(sound) + entry.first;
    try {
        step.redoSamples.assign(now, now + entry.count);
    } catch (const std::bad_alloc&) {
        return StepResult::NoMemory;
    }
    if (OdScript_RestoreUndo(step.entryIndex) != 0)
        return StepResult::NothingToDo;
    --done_;
    *changed = RangeOf(entry, OdHostSound_Channels(sound));
    return StepResult::Done;
}

StepResult EditHistory::Redo(OdHostSound* sound, StepRange* changed)
{
    if (!CanRedo())
        return StepResult::NothingToDo;
    Step& step = steps_[done_];
    OdUndoEntry entry{};
    if (OdScript_UndoEntryAt(step.entryIndex, &entry) != 0 || entry.sound != sound ||
        step.redoSamples.size() != static_cast<size_t>(entry.count))
        return StepResult::NothingToDo;
    std::copy(step.redoSamples.begin(), step.redoSamples.end(), OdHostSound_Data(sound) + entry.first);
    ++done_;
    *changed = RangeOf(entry, OdHostSound_Channels(sound));
    return StepResult::Done;
}
