// Undo and redo over the host kernel's undo copies.
//
// A process that changes samples has the kernel copy them first (an undo entry). Undo writes that
// copy back through the kernel, keeping the samples it replaces as the step's redo copy; redo puts
// those back. A new process run drops the steps that were undone.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "odl_host_sound.h"

// The samples one step changed: frames first..first + frames - 1.
struct StepRange {
    int32_t firstFrame = 0;
    int32_t frames = 0;
};

enum class StepResult { Done, NothingToDo, NoMemory };

class EditHistory {
public:
    void clear();
    // A process made kernel undo entry `entryIndex`.
    void record(int32_t entryIndex);

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }
    // The undo text the plug-in set for the step undo or redo would take ("" when none).
    std::string undoText() const;
    std::string redoText() const;

    // Done with the range changed, or why nothing changed (no step, or no memory for the redo copy).
    StepResult undo(OdHostSound* sound, StepRange* changed);
    StepResult redo(OdHostSound* sound, StepRange* changed);

private:
    struct Step {
        int32_t entryIndex;
        std::vector<int16_t> redoSamples;
    };
    std::string textOf(const Step& step) const;

    std::vector<Step> steps_;
    size_t done_ = 0;
};
