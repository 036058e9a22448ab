// Undo and redo over the host kernel's undo copies.
//
// A process that changes samples has the kernel copy them first (an undo entry, on disk once it
// is long). Undo swaps that copy with the samples it covers, so that the copy then holds what redo
// swaps back: one copy per step, and no third one made on the way. A new process run drops the
// steps that were undone, and their copies go with them, as every copy goes when the history is
// cleared.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "odl_host_sound.h"
#include "work_progress.h"

// The samples one step changed: frames first..first + frames - 1.
struct StepRange {
    int32_t firstFrame = 0;
    int32_t frames = 0;
};

// Failed: the copy and the sound could not be swapped (the disk failed part way) and are as they
// were. Broken: the disk failed putting them back too, and the sound is partly swapped; no step
// can be taken any more (the history is cleared).
enum class StepResult { Done, NothingToDo, Failed, Broken };

class EditHistory {
public:
    void Clear();
    // A process made kernel undo entry `entryIndex`.
    void Record(int32_t entryIndex);

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }
    // The undo text the plug-in set for the step undo or redo would take ("" when none).
    std::string UndoText() const;
    std::string RedoText() const;

    // The sound as it is now is the one saved; whether undo and redo have brought it back there.
    // A change that made no step leaves the saved sound out of reach.
    void MarkSaved() { savedAt_ = done_; }
    void LoseSaved() { savedAt_ = kOutOfReach; }
    bool AtSaved() const { return savedAt_ == done_; }

    // Done with the range changed, or why it is not; `progress` (when given) is told how far the
    // swap has got, which cannot be stopped.
    StepResult Undo(OdHostSound* sound, StepRange* changed, WorkProgress* progress = nullptr);
    StepResult Redo(OdHostSound* sound, StepRange* changed, WorkProgress* progress = nullptr);

private:
    struct Step {
        int32_t entryIndex;
    };
    std::string TextOf(const Step& step) const;
    StepResult Swap(const Step& step, OdHostSound* sound, StepRange* changed, WorkProgress* progress);
    // The steps from `first` on go, with their copies.
    void DropFrom(size_t first);

    static constexpr size_t kOutOfReach = static_cast<size_t>(-1);

    std::vector<Step> steps_;
    size_t done_ = 0;
    size_t savedAt_ = 0;  // the number of steps done when the sound was saved
};
