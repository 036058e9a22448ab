#include "edit_history.h"

#include <algorithm>

#include "odl_host_script.h"

namespace {

StepRange RangeOf(const OdUndoEntry& entry, int32_t channels)
{
    const int32_t firstFrame = entry.first / channels;
    const int32_t lastFrame = (entry.first + std::max(entry.count, 1) - 1) / channels;
    return StepRange{firstFrame, lastFrame - firstFrame + 1};
}

// The swap's report goes to the progress of the step being taken (the kernel's callback carries
// no pointer of its own).
WorkProgress* gSwapProgress = nullptr;
int32_t gSwapSteps = 1;

int32_t ODLAPI ReportSwap(int32_t code, int32_t n)
{
    if (code == 0)
        gSwapSteps = n + 1;
    else if (gSwapProgress != nullptr)
        gSwapProgress->Update(n + 1, gSwapSteps);
    return 1;
}

}  // namespace

void EditHistory::DropFrom(size_t first)
{
    for (size_t k = first; k < steps_.size(); ++k)
        OdScript_ReleaseUndo(steps_[k].entryIndex);
    steps_.resize(std::min(first, steps_.size()));
}

void EditHistory::Clear()
{
    DropFrom(0);
    done_ = 0;
    savedAt_ = 0;
}

void EditHistory::Record(int32_t entryIndex)
{
    // The steps undone go, and the saved sound with them when it lay among them.
    if (savedAt_ != kOutOfReach && savedAt_ > done_)
        savedAt_ = kOutOfReach;
    DropFrom(done_);
    steps_.push_back(Step{entryIndex});
    done_ = steps_.size();
}

std::string EditHistory::TextOf(const Step& step) const
{
    OdUndoEntry entry{};
    return OdScript_UndoEntryInfoAt(step.entryIndex, &entry) == 0 && entry.text ? entry.text : "";
}

std::string EditHistory::UndoText() const
{
    return CanUndo() ? TextOf(steps_[done_ - 1]) : "";
}

std::string EditHistory::RedoText() const
{
    return CanRedo() ? TextOf(steps_[done_]) : "";
}

StepResult EditHistory::Swap(const Step& step, OdHostSound* sound, StepRange* changed, WorkProgress* progress)
{
    OdUndoEntry entry{};
    if (OdScript_UndoEntryInfoAt(step.entryIndex, &entry) != 0 || entry.sound != sound)
        return StepResult::NothingToDo;
    gSwapProgress = progress;
    const int32_t swapped = OdScript_SwapUndoReporting(step.entryIndex, progress != nullptr ? ReportSwap : nullptr);
    gSwapProgress = nullptr;
    switch (swapped) {
    case 0:
        break;
    case -1:
        return StepResult::Failed;
    default:
        Clear();
        LoseSaved();
        return StepResult::Broken;
    }
    *changed = RangeOf(entry, OdHostSound_Channels(sound));
    return StepResult::Done;
}

StepResult EditHistory::Undo(OdHostSound* sound, StepRange* changed, WorkProgress* progress)
{
    if (!CanUndo())
        return StepResult::NothingToDo;
    const StepResult result = Swap(steps_[done_ - 1], sound, changed, progress);
    if (result == StepResult::Done)
        --done_;
    return result;
}

StepResult EditHistory::Redo(OdHostSound* sound, StepRange* changed, WorkProgress* progress)
{
    if (!CanRedo())
        return StepResult::NothingToDo;
    const StepResult result = Swap(steps_[done_], sound, changed, progress);
    if (result == StepResult::Done)
        ++done_;
    return result;
}
